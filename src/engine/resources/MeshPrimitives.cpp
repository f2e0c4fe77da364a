// The primitive builders. Every face is wound clockwise seen from its front (see Mesh.h);
// MeshTest checks that each triangle's cross product points out of the solid.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/math/MathUtil.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/ResourcePath.h"

namespace dm {
namespace {

struct Builder {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;

  std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
  // A rectangle around `center` seen from its front with `right` and `up` (half lengths):
  // corners bottom-left, top-left, top-right, bottom-right, which runs clockwise.
  void Rectangle(const glm::vec3& center, const glm::vec3& right, const glm::vec3& up, const glm::vec3& normal) {
    const std::uint32_t bl = Vertex(center - right - up, normal, {0, 0});
    const std::uint32_t tl = Vertex(center - right + up, normal, {0, 1});
    const std::uint32_t tr = Vertex(center + right + up, normal, {1, 1});
    const std::uint32_t br = Vertex(center + right - up, normal, {1, 0});
    Triangle(bl, tl, tr);
    Triangle(bl, tr, br);
  }
  Mesh Finish() {
    Mesh m;
    m.SetPositions(std::move(positions));
    m.SetNormals(std::move(normals));
    m.SetUvs(std::move(uvs));
    m.SetIndices(std::move(indices));
    return m;
  }
};

// Turns a y-axis shape onto another axis. Cyclic swaps of the coordinates are rotations,
// so they keep the winding.
glm::vec3 OntoAxis(const glm::vec3& v, Mesh::Axis axis) {
  switch (axis) {
    case Mesh::Axis::X: return {v.y, v.z, v.x};
    case Mesh::Axis::Z: return {v.z, v.x, v.y};
    default: return v;
  }
}

}  // namespace

Mesh Mesh::Box(const glm::vec3& size) {
  const glm::vec3 h = size * 0.5f;
  Builder b;
  // For each face: right and up as seen from outside, so that cross(right, up) = -normal.
  b.Rectangle({h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {1, 0, 0});
  b.Rectangle({-h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {-1, 0, 0});
  b.Rectangle({0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, 1, 0});
  b.Rectangle({0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, {0, -1, 0});
  b.Rectangle({0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
  b.Rectangle({0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
  return b.Finish();
}

Mesh Mesh::Cylinder(float radius, float height, int segments, Axis axis) {
  segments = std::clamp(segments, 3, 256);
  const float halfH = height * 0.5f;
  Builder b;
  auto ring = [&](int i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return glm::vec3(std::sin(a), 0.0f, std::cos(a));  // i = 0 at +z, turning toward +x
  };
  // Side: a seam column is repeated so the u coordinate can run 0..1.
  std::vector<std::uint32_t> bottom, top;
  for (int i = 0; i <= segments; ++i) {
    const glm::vec3 dir = ring(i);
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    bottom.push_back(b.Vertex(OntoAxis(dir * radius + glm::vec3(0, -halfH, 0), axis), OntoAxis(dir, axis), {u, 0}));
    top.push_back(b.Vertex(OntoAxis(dir * radius + glm::vec3(0, halfH, 0), axis), OntoAxis(dir, axis), {u, 1}));
  }
  for (int i = 0; i < segments; ++i) {
    b.Triangle(bottom[i + 1], top[i + 1], top[i]);
    b.Triangle(bottom[i + 1], top[i], bottom[i]);
  }
  // Caps.
  for (int capSide = -1; capSide <= 1; capSide += 2) {
    const glm::vec3 normal = OntoAxis({0, static_cast<float>(capSide), 0}, axis);
    const std::uint32_t center = b.Vertex(OntoAxis({0, halfH * capSide, 0}, axis), normal, {0.5f, 0.5f});
    std::vector<std::uint32_t> rim;
    for (int i = 0; i <= segments; ++i) {
      const glm::vec3 dir = ring(i);
      rim.push_back(b.Vertex(OntoAxis(dir * radius + glm::vec3(0, halfH * capSide, 0), axis), normal,
                             {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f}));
    }
    for (int i = 0; i < segments; ++i) {
      if (capSide > 0) {
        b.Triangle(center, rim[i], rim[i + 1]);
      } else {
        b.Triangle(center, rim[i + 1], rim[i]);
      }
    }
  }
  return b.Finish();
}

Mesh Mesh::Plane(float width, float depth) {
  Builder b;
  b.Rectangle({0, 0, 0}, {width * 0.5f, 0, 0}, {0, 0, depth * 0.5f}, {0, 1, 0});
  return b.Finish();
}

Mesh Mesh::Quad(float width, float height) {
  Builder b;
  b.Rectangle({0, 0, 0}, {width * 0.5f, 0, 0}, {0, height * 0.5f, 0}, {0, 0, -1});
  return b.Finish();
}

Mesh Mesh::Sphere(float radius, int rings, int segments) {
  rings = std::clamp(rings, 2, 128);
  segments = std::clamp(segments, 3, 256);
  Builder b;
  // Rows from the north pole (j = 0) to the south pole; columns turn from +z toward +x.
  for (int j = 0; j <= rings; ++j) {
    const float phi = kPi * static_cast<float>(j) / static_cast<float>(rings);
    for (int i = 0; i <= segments; ++i) {
      const float theta = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      const glm::vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
      b.Vertex(n * radius, n,
               {static_cast<float>(i) / static_cast<float>(segments), 1.0f - static_cast<float>(j) / static_cast<float>(rings)});
    }
  }
  const std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
  for (int j = 0; j < rings; ++j) {
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t a = j * row + i;  // upper left, seen from outside
      const std::uint32_t bb = a + 1;       // upper right
      const std::uint32_t d = a + row;      // lower left
      const std::uint32_t c = d + 1;        // lower right
      if (j > 0) b.Triangle(a, d, bb);            // the top row has no upper edge
      if (j < rings - 1) b.Triangle(bb, d, c);    // the bottom row has no lower edge
    }
  }
  return b.Finish();
}

std::shared_ptr<Mesh> Mesh::SharedPrimitive(std::string_view name) {
  static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> shared;
  const std::string key = ToLowerAscii(name);
  const auto it = shared.find(key);
  if (it != shared.end()) return it->second;
  std::shared_ptr<Mesh> mesh;
  if (key == "box" || key == "cube") {
    mesh = std::make_shared<Mesh>(Box());
  } else if (key == "cylinder") {
    mesh = std::make_shared<Mesh>(Cylinder());
  } else if (key == "plane") {
    mesh = std::make_shared<Mesh>(Plane());
  } else if (key == "sphere") {
    mesh = std::make_shared<Mesh>(Sphere());
  } else if (key == "quad") {
    mesh = std::make_shared<Mesh>(Quad());
  } else {
    return nullptr;
  }
  shared.emplace(key, mesh);
  return mesh;
}

}  // namespace dm
