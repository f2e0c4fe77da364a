#pragma once
// Geometry on the GPU: one interleaved vertex buffer, one index buffer and the vertex array
// that describes them. Used for the copy of each dm::Mesh (kept in the mesh's renderer slot)
// and for the merged static batches.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace dm {

class Mesh;

// Attribute locations shared by every mesh shader.
enum VertexAttribute : unsigned { kAttribPosition = 0, kAttribNormal = 1, kAttribUv = 2, kAttribColor = 3 };

struct GpuVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  std::uint8_t color[4] = {255, 255, 255, 255};
};

class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Replaces the contents; false without GL.
  bool Upload(const std::vector<GpuVertex>& vertices, const std::vector<std::uint32_t>& indices);
  // True when it holds data made in the current context.
  bool IsCurrent() const;
  // Binds the vertex array and draws `count` indices from `start`.
  void Draw(std::uint32_t start, std::uint32_t count) const;
  void DrawAll() const { Draw(0, indexCount_); }
  std::uint32_t indexCount() const { return indexCount_; }
  void Release();

 private:
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  std::uint64_t generation_ = 0;
  std::uint32_t indexCount_ = 0;
};

// The GPU copy of `mesh`, uploaded or refreshed when its data changed; null without GL or
// for a malformed mesh (logged once per version).
const GpuMesh* GpuMeshOf(const Mesh& mesh);

// Appends the mesh's vertices moved by `transform` (normals by its inverse transpose);
// missing uvs are zero and missing colours white. Returns the index of the first vertex.
std::uint32_t AppendVertices(const Mesh& mesh, const glm::mat4& transform, std::vector<GpuVertex>& out);

}  // namespace dm
