/*
 * Keeps vertex and index data on the GPU and draws from it until the source changes. GpuMeshOf
 * finds the copy held by a mesh and, if the mesh version or GL context has changed, converts the
 * vertices with AppendVertices and hands them to Upload. GL names are tied to the device
 * generation they were made in; under another generation the copy counts as not current and Draw
 * does nothing.
 */
#include "engine/render/GpuMesh.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/resources/Mesh.h"

namespace dm {
namespace {

// What a Mesh carries in its renderer slot.
struct MeshGpuData {
  GpuMesh gpu;
  std::uint64_t version = 0;
  std::uint64_t rejectedVersion = 0;  // a malformed version, reported once
};

// Rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps the cast within a byte.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

GpuMesh::~GpuMesh() { Release(); }

// Names from an earlier context are forgotten without deleting, since the same numbers may now
// belong to other objects.
void GpuMesh::Release() {
  if (GraphicsDevice::IsCurrent(generation_)) {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (ibo_ != 0) glDeleteBuffers(1, &ibo_);
  }
  vao_ = vbo_ = ibo_ = 0;
  indexCount_ = 0;
}

bool GpuMesh::IsCurrent() const { return vao_ != 0 && GraphicsDevice::IsCurrent(generation_); }

bool GpuMesh::Upload(const std::vector<GpuVertex>& vertices, const std::vector<std::uint32_t>& indices) {
  if (!GraphicsDevice::IsAvailable()) return false;
  if (!IsCurrent()) {
    vao_ = vbo_ = ibo_ = 0;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    generation_ = GraphicsDevice::generation();
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index buffer binding is stored in the vertex array, unlike GL_ARRAY_BUFFER, so the
    // refresh branch below rebinds only the vertex buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(kAttribColor);
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
  } else {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  indexCount_ = static_cast<std::uint32_t>(indices.size());
  return true;
}

void GpuMesh::Draw(std::uint32_t start, std::uint32_t count) const {
  if (!IsCurrent() || count == 0 || start >= indexCount_) return;
  // The test above ensures start < indexCount_, so this cannot wrap: with 300 indices, start 290
  // and count 30 draw 10.
  count = std::min(count, indexCount_ - start);
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(start) * sizeof(std::uint32_t)));
}

std::uint32_t AppendVertices(const Mesh& mesh, const glm::mat4& transform, std::vector<GpuVertex>& out) {
  const std::uint32_t first = static_cast<std::uint32_t>(out.size());
  const auto& positions = mesh.positions();
  const auto& normals = mesh.normals();
  const auto& uvs = mesh.uvs();
  const auto& colors = mesh.colors();
  const bool identity = transform == glm::mat4(1.0f);
  const glm::mat3 normalMatrix = identity ? glm::mat3(1.0f) : glm::inverseTranspose(glm::mat3(transform));
  out.resize(out.size() + positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    GpuVertex& v = out[first + i];
    v.position = identity ? positions[i] : glm::vec3(transform * glm::vec4(positions[i], 1.0f));
    if (i < normals.size()) {
      const glm::vec3 n = identity ? normals[i] : normalMatrix * normals[i];
      const float len = glm::length(n);
      // A normal of nearly zero length has no usable direction and could divide to NaN, so it
      // becomes straight up.
      v.normal = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    if (i < uvs.size()) v.uv = uvs[i];
    if (i < colors.size()) {
      for (int c = 0; c < 4; ++c) v.color[c] = ToByte(colors[i][c]);
    }
  }
  return first;
}

const GpuMesh* GpuMeshOf(const Mesh& mesh) {
  if (!GraphicsDevice::IsAvailable()) return nullptr;
  std::shared_ptr<void>& slot = mesh.rendererData();
  // The slot is untyped, so the cast below relies on nothing but MeshGpuData being stored there.
  // make_shared keeps the right destructor, which releases the GL objects when the last owner lets
  // go.
  if (!slot) slot = std::make_shared<MeshGpuData>();
  auto* data = static_cast<MeshGpuData*>(slot.get());
  if (data->gpu.IsCurrent() && data->version == mesh.version()) return &data->gpu;
  // rejectedVersion starts at 0, so version 0 is exempt; otherwise a new mesh would be refused
  // before being checked.
  if (data->rejectedVersion == mesh.version() && mesh.version() != 0) return nullptr;
  std::string problem;
  if (!mesh.IsValid(&problem)) {
    Log::Error("Mesh cannot be drawn: " + problem);
    data->rejectedVersion = mesh.version();
    return nullptr;
  }
  std::vector<GpuVertex> vertices;
  vertices.reserve(mesh.positions().size());
  AppendVertices(mesh, glm::mat4(1.0f), vertices);
  if (!data->gpu.Upload(vertices, mesh.indices())) return nullptr;
  // Recorded only after a successful upload, so a failed one is tried again on the next call.
  data->version = mesh.version();
  return &data->gpu;
}

}  // namespace dm
