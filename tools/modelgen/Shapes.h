#pragma once
// Explicit geometry for the models: flat-shaded solids made of planar faces. Every face owns
// its vertices, so the normals the mesh loader computes from the triangles come out flat (the
// low-poly look), and every face is wound to face away from its solid (clockwise seen from
// outside, the engine's rule in Mesh.h).
//
// Index:
//   Shape            triangles with optional per-vertex uv and colour
//   LoftY            a solid through horizontal footprints (bus and car bodies)
//   Prism            a vertical prism of a plan polygon
//   SideProfile      a solid from a side outline (z, y), its width changing with height
//   Frustum          a vertical n-sided cone or cone stump
//   Gem              a faceted badge from a star-shaped outline (star, heart)
//   Icosahedron      a faceted ball (tree crowns, bushes)
//   FlatPolygon      a polygon lying on a level, facing up (paint on the ground)
//   Panel            a flat quad on a face (windows, decals)
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Color.h"

namespace dm::modelgen {

struct Shape {
  std::vector<glm::vec3> positions;
  std::vector<std::uint32_t> indices;
  std::vector<glm::vec2> uvs;  // empty, or one per vertex
  std::vector<Color> colors;   // empty, or one per vertex

  bool empty() const { return indices.empty(); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  // A planar polygon (convex, corners in order either way round) turned to face `outward`.
  // Repeated corners are dropped; fewer than three distinct corners add nothing.
  void AddFace(const std::vector<glm::vec3>& ring, const glm::vec3& outward);
  // A quad that may be bent: flat as one face when planar, else two triangles.
  void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
               const glm::vec3& outward);
  void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& outward);
  void Append(const Shape& other);
  void Translate(const glm::vec3& offset);
  // Gives every vertex this uv (the lamp texel of the bus materials) or colour.
  void FillUv(const glm::vec2& uv);
  void FillColor(const Color& color);
};

// One horizontal slice of a lofted body: a rectangle in plan with its four corners cut by
// `cutFront` / `cutRear` (an octagon), at height y.
struct Footprint {
  float y = 0.0f;
  float halfWidth = 1.0f;
  float zFront = 1.0f;
  float zRear = -1.0f;
  float cutFront = 0.0f;
  float cutRear = 0.0f;
};

// The solid through the footprints, bottom to top. Each footprint must enclose a convex solid
// with its neighbours (shrinking toward the top and the ends), as bodies do.
Shape LoftY(const std::vector<Footprint>& levels);
// The plan corners of a footprint in the order LoftY connects them.
std::vector<glm::vec2> FootprintCorners(const Footprint& f);
// The footprint at height y by linear blending of the two levels around it.
Footprint FootprintAt(const std::vector<Footprint>& levels, float y);

// A vertical prism of a convex plan polygon (x, z) from y0 to y1; a cap may be left off where
// another solid closes it (a skirt under the shell).
Shape Prism(const std::vector<glm::vec2>& planXZ, float y0, float y1, bool capBottom = true, bool capTop = true);
// A convex polygon cut to the part where dot(p, normal) <= limit.
std::vector<glm::vec2> ClipPolygon(const std::vector<glm::vec2>& polygon, const glm::vec2& normal, float limit);

// A solid from a convex side outline (z, y) whose half width runs linearly from halfWidth0
// at y0 to halfWidth1 at y1 (a car cabin narrowing toward the roof).
Shape SideProfile(const std::vector<glm::vec2>& outlineZY, float y0, float halfWidth0, float y1, float halfWidth1);

// A vertical n-sided cone stump from radius r0 at y0 to r1 at y1 (r1 = 0: a pointed cone).
Shape Frustum(int sides, float r0, float r1, float y0, float y1, float turnDegrees = 0.0f);

// A faceted badge facing -z and +z: the outline (x, y, star-shaped about `center`) is a rim
// of thickness `rim`; each side rises to a point `bulge` in front of the rim's face.
Shape Gem(const std::vector<glm::vec2>& outlineXY, const glm::vec2& center, float rim, float bulge);

// A faceted ball of the given radii.
Shape Icosahedron(const glm::vec3& center, const glm::vec3& radii);

// A box as explicit faces (for parts that need their own uvs, such as the lamps).
Shape BoxShape(const glm::vec3& center, const glm::vec3& size);

// A polygon lying at height y facing up (corners in plan, x and z).
Shape FlatPolygon(const std::vector<glm::vec2>& planXZ, float y);

// A flat quad through four corners in order, moved `lift` along its normal, facing `outward`.
Shape Panel(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
            const glm::vec3& outward, float lift);

}  // namespace dm::modelgen
