#pragma once
// CPU geometry of a model: what the renderer uploads and what mesh colliders are built from.
//
// Winding and normals (everything that makes or reads a Mesh relies on this):
// - The world frame is left-handed: x right, y up, z forward.
// - A triangle (a, b, c) is FRONT-facing when its corners run CLOCKWISE as seen by someone
//   looking at its front side. Equivalently, cross(b - a, c - a) points out of the front.
// - Normals point outward, to the front side. For closed primitives that is away from
//   the centre.
// - With glm's left-handed view and projection (lookAtLH, perspectiveLH_NO), a front face
//   stays clockwise on screen, so the renderer uses glFrontFace(GL_CW) and culls GL_BACK.
//
// Primitives are centred on the origin and fit the unit cube unless sized otherwise:
//   Box        size along x, y, z
//   Cylinder   radius and height along an axis (y by default), with caps
//   Sphere     radius
//   Plane      width (x) by depth (z) at y = 0, front side up (+y)
//   Quad       width (x) by height (y) at z = 0, front side toward -z (it faces a camera
//              that looks along +z)
// UVs run 0..1 across each face, v up.
//
// The ".mesh" model format (JSON; models our tools write) is a list of parts merged into
// one mesh with vertex colours:
//   {"parts": [
//     {"primitive": "box", "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [2, 1, 4],
//      "color": [1, 0.8, 0, 1]},
//     {"primitive": "cylinder", "axis": "x", "segments": 16, "position": [1, 0.5, 1.5],
//      "scale": [0.4, 1, 1], "color": "#202020"},
//     {"vertices": [[0,0,0], [0,1,0], [1,0,0]], "indices": [0, 1, 2],
//      "normals": [...optional...], "uvs": [...optional [u,v]...], "colors": [...optional RGBA...]}
//   ]}
// "rotation" is Euler degrees in the world's convention (z, then x, then y); "color" is RGBA
// 0..1 or "#RRGGBB(AA)" and tints the part's vertex colours. "submesh": n (default 0) groups
// parts for separate materials. "sphere" takes "rings", "cylinder" and "sphere" "segments".
// Explicit parts use the same winding as above; missing normals are computed. Bad parts
// are logged and skipped.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Color.h"

namespace dm {

// An axis-aligned box.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }
};

// A run of the index list drawn with one material.
struct SubMesh {
  std::uint32_t indexStart = 0;
  std::uint32_t indexCount = 0;
};

class Mesh {
 public:
  enum class Axis { X, Y, Z };

  Mesh();
  // A copy has its own renderer data (none until drawn).
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  Mesh(Mesh&&) noexcept = default;
  Mesh& operator=(Mesh&&) noexcept = default;

  // Builders (see the top of this file for sizes and facing).
  static Mesh Box(const glm::vec3& size = glm::vec3(1.0f));
  static Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24, Axis axis = Axis::Y);
  static Mesh Plane(float width = 1.0f, float depth = 1.0f);
  static Mesh Sphere(float radius = 0.5f, int rings = 12, int segments = 24);
  static Mesh Quad(float width = 1.0f, float height = 1.0f);
  // One shared instance per primitive name ("box", "cylinder", "plane", "sphere", "quad",
  // any case), unit sized; null for an unknown name. Shared: copy it before editing.
  static std::shared_ptr<Mesh> SharedPrimitive(std::string_view name);

  // Resource loading of ".mesh" files.
  static std::vector<std::string> FileExtensions() { return {"mesh"}; }
  static std::shared_ptr<Mesh> LoadFromFile(const std::string& file, const std::string& resourcePath);
  // The same from text; `where` names the source in log lines. Null when unreadable.
  static std::shared_ptr<Mesh> FromModelText(std::string_view text, const std::string& where);

  // Data. Positions, normals and uvs have one entry per vertex; colors are empty or one per
  // vertex; indices are triangles (three per triangle). Every setter changes version().
  const std::vector<glm::vec3>& positions() const { return positions_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<glm::vec2>& uvs() const { return uvs_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  // Empty: the whole index list is one submesh.
  const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
  int subMeshCount() const { return subMeshes_.empty() ? 1 : static_cast<int>(subMeshes_.size()); }
  SubMesh GetSubMesh(int index) const;

  void SetPositions(std::vector<glm::vec3> positions);  // also recomputes bounds
  void SetNormals(std::vector<glm::vec3> normals);
  void SetUvs(std::vector<glm::vec2> uvs);
  void SetColors(std::vector<Color> colors);
  void SetIndices(std::vector<std::uint32_t> indices);
  void SetSubMeshes(std::vector<SubMesh> subMeshes);
  void Clear();

  // Smooth normals from the triangles (area weighted), pointing to the front side.
  void RecalculateNormals();
  void RecalculateBounds();
  // Appends `other` moved by `transform`, its vertex colours (white when it has none)
  // multiplied by `tint`. A mirroring transform keeps the triangles front-facing.
  void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f), const Color& tint = Colors::White);

  const Bounds& bounds() const { return bounds_; }
  int vertexCount() const { return static_cast<int>(positions_.size()); }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  // Array sizes agree, every index is in range, submeshes lie inside the index list.
  bool IsValid(std::string* problem = nullptr) const;

  // Changes whenever the data changes (unique across meshes), so caches can tell.
  std::uint64_t version() const { return version_; }

  // Space for the renderer's GPU copy; released with the mesh.
  std::shared_ptr<void>& rendererData() const { return rendererData_; }

 private:
  void Touch();

  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<Color> colors_;
  std::vector<std::uint32_t> indices_;
  std::vector<SubMesh> subMeshes_;
  Bounds bounds_;
  std::uint64_t version_ = 0;
  mutable std::shared_ptr<void> rendererData_;
};

}  // namespace dm
