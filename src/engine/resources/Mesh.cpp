/*
 * Holds triangle geometry as parallel per-vertex arrays plus an index list that submeshes divide
 * into ranges. The setters replace one array each without checking it against the others, so
 * arrays may disagree while a mesh is being filled; IsValid tells whether they fit together.
 * Changes to the contents end in a new version number, by which users such as StaticBatcher notice
 * them. Bounds follow the positions through SetPositions, Append and Clear.
 */
#include "engine/resources/Mesh.h"

#include <atomic>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace dm {
namespace {

// One atomic counter serves all meshes, so no two meshes or states share a number, even when made
// on different threads.
std::uint64_t NextVersion() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

}  // namespace

Mesh::Mesh() : version_(NextVersion()) {}

// The copy takes a version of its own and does not take over rendererData_.
Mesh::Mesh(const Mesh& other)
    : positions_(other.positions_),
      normals_(other.normals_),
      uvs_(other.uvs_),
      colors_(other.colors_),
      indices_(other.indices_),
      subMeshes_(other.subMeshes_),
      bounds_(other.bounds_),
      version_(NextVersion()) {}

Mesh& Mesh::operator=(const Mesh& other) {
  // Self-assignment changes nothing, so it must not raise the version or drop rendererData_.
  if (this == &other) return *this;
  positions_ = other.positions_;
  normals_ = other.normals_;
  uvs_ = other.uvs_;
  colors_ = other.colors_;
  indices_ = other.indices_;
  subMeshes_ = other.subMeshes_;
  bounds_ = other.bounds_;
  version_ = NextVersion();
  rendererData_.reset();
  return *this;
}

void Mesh::Touch() { version_ = NextVersion(); }

// Without a submesh list the whole index list acts as submesh 0: 36 indices give {0, 36}. Any
// other index out of range yields a default SubMesh instead of failing.
SubMesh Mesh::GetSubMesh(int index) const {
  if (subMeshes_.empty()) {
    return index == 0 ? SubMesh{0, static_cast<std::uint32_t>(indices_.size())} : SubMesh{};
  }
  if (index < 0 || index >= static_cast<int>(subMeshes_.size())) return SubMesh{};
  return subMeshes_[index];
}

void Mesh::SetPositions(std::vector<glm::vec3> positions) {
  positions_ = std::move(positions);
  // RecalculateBounds does not touch the version itself, so Touch follows it.
  RecalculateBounds();
  Touch();
}
void Mesh::SetNormals(std::vector<glm::vec3> normals) {
  normals_ = std::move(normals);
  Touch();
}
void Mesh::SetUvs(std::vector<glm::vec2> uvs) {
  uvs_ = std::move(uvs);
  Touch();
}
void Mesh::SetColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  Touch();
}
void Mesh::SetIndices(std::vector<std::uint32_t> indices) {
  indices_ = std::move(indices);
  Touch();
}
void Mesh::SetSubMeshes(std::vector<SubMesh> subMeshes) {
  subMeshes_ = std::move(subMeshes);
  Touch();
}

void Mesh::Clear() {
  positions_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  indices_.clear();
  subMeshes_.clear();
  bounds_ = Bounds{};
  Touch();
}

// Adds each triangle's normal to its three corners and then normalises, so triangles sharing a
// vertex are shaded smoothly across it. Triangles with an index past the positions are skipped.
void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> sum(positions_.size(), glm::vec3(0.0f));
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) continue;
    // Unnormalised: longer for larger triangles, so big faces weigh more.
    const glm::vec3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    sum[a] += n;
    sum[b] += n;
    sum[c] += n;
  }
  for (glm::vec3& n : sum) {
    const float len = glm::length(n);
    // Vertices without a usable triangle, or whose normals cancel out, point up rather than being
    // divided by nearly zero.
    n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  normals_ = std::move(sum);
  Touch();
}

void Mesh::RecalculateBounds() {
  if (positions_.empty()) {
    bounds_ = Bounds{};
    return;
  }
  glm::vec3 lo(std::numeric_limits<float>::max());
  // lowest() is the most negative float; min() would be the smallest positive one and spoil boxes
  // lying below zero.
  glm::vec3 hi(std::numeric_limits<float>::lowest());
  for (const glm::vec3& p : positions_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Positions from x = 2 to x = 6 give centre 4 and extent 2, half the width.
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
}

// Adds a transformed copy of the other mesh's vertices and triangles behind the existing ones.
// Attributes that the other mesh lacks are filled in: normal up, uv zero, colour white before the
// tint.
void Mesh::Append(const Mesh& other, const glm::mat4& transform, const Color& tint) {
  const std::uint32_t base = static_cast<std::uint32_t>(positions_.size());
  const size_t count = other.positions_.size();
  const bool hadColors = !colors_.empty() || base == 0;
  // Existing vertices without colours turn white, so the new colours line up: 4 old and 3 new
  // vertices give 4 whites, then 3 tinted entries.
  if (!hadColors) colors_.assign(base, Colors::White);
  // Keep every per-vertex array as long as the positions.
  normals_.resize(base, glm::vec3(0.0f, 1.0f, 0.0f));
  uvs_.resize(base, glm::vec2(0.0f));

  const glm::mat3 linear(transform);
  // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
  // direction (1, 1, 0) becomes (0.5, 1, 0) before normalising.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  const bool mirrored = glm::determinant(linear) < 0.0f;
  positions_.reserve(base + count);
  normals_.reserve(base + count);
  uvs_.reserve(base + count);
  colors_.reserve(base + count);
  for (size_t i = 0; i < count; ++i) {
    positions_.push_back(glm::vec3(transform * glm::vec4(other.positions_[i], 1.0f)));
    const glm::vec3 n = i < other.normals_.size() ? normalMatrix * other.normals_[i] : glm::vec3(0.0f, 1.0f, 0.0f);
    const float len = glm::length(n);
    normals_.push_back(len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f));
    uvs_.push_back(i < other.uvs_.size() ? other.uvs_[i] : glm::vec2(0.0f));
    colors_.push_back((i < other.colors_.size() ? other.colors_[i] : Colors::White) * tint);
  }
  indices_.reserve(indices_.size() + other.indices_.size());
  for (size_t t = 0; t + 2 < other.indices_.size(); t += 3) {
    // A mirror turns clockwise into counter-clockwise; swap two corners to undo it.
    indices_.push_back(base + other.indices_[t]);
    // On base 4, triangle 0, 1, 2 becomes 4, 5, 6, or 4, 6, 5 when mirrored.
    indices_.push_back(base + other.indices_[mirrored ? t + 2 : t + 1]);
    indices_.push_back(base + other.indices_[mirrored ? t + 1 : t + 2]);
  }
  RecalculateBounds();
  Touch();
}

// Stops at the first problem found and describes it if `problem` is given; a valid mesh leaves
// that string as it was. Colours may be absent altogether, but normals and uvs may not.
bool Mesh::IsValid(std::string* problem) const {
  auto fail = [problem](std::string text) {
    if (problem != nullptr) *problem = std::move(text);
    return false;
  };
  const size_t n = positions_.size();
  if (normals_.size() != n) return fail("normals and positions differ in count");
  if (uvs_.size() != n) return fail("uvs and positions differ in count");
  if (!colors_.empty() && colors_.size() != n) return fail("colors and positions differ in count");
  if (indices_.size() % 3 != 0) return fail("index count is not a multiple of 3");
  for (std::uint32_t i : indices_) {
    if (i >= n) return fail("index " + std::to_string(i) + " is past the last vertex");
  }
  for (const SubMesh& s : subMeshes_) {
    // The sum is taken in 64 bits because in 32 bits a start of 4294967295 plus 2 would wrap to 1
    // and pass.
    if (static_cast<std::uint64_t>(s.indexStart) + s.indexCount > indices_.size()) {
      return fail("a submesh runs past the index list");
    }
  }
  return true;
}

}  // namespace dm
