/*
 * Draws all particle systems from one shared vertex buffer. EnsureResources must succeed first in
 * the current context, then Build gathers the visible particles as quads with one range per
 * system, and Draw issues one call per range that the camera's layer mask admits. The vertices
 * hold no camera data, so one Build can serve several cameras. Ranges keep raw texture pointers,
 * so Build must run again before drawing if a system's texture may have gone.
 */
#include "engine/render/ParticleBatch.h"

#include <algorithm>
#include <cstddef>

#include <epoxy/gl.h>

#include "engine/core/GameObject.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace dm {
namespace {

// The field types must agree with the attribute pointers in EnsureResources, which take their
// offsets and stride from this struct.
struct ParticleVertex {
  glm::vec3 center{0.0f};
  glm::vec3 cornerSize{0.0f};  // corner x, y in -1..1, then the size
  std::uint8_t color[4] = {255, 255, 255, 255};
};

// Adding 0.5 rounds to nearest, so 0.5 becomes 128; the clamp keeps the result within a byte.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

ParticleBatch::~ParticleBatch() {
  // Names from an older context are not deleted, because the same numbers may belong to other
  // objects in the new one.
  if (GraphicsDevice::IsCurrent(generation_)) {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (ibo_ != 0) glDeleteBuffers(1, &ibo_);
  }
}

bool ParticleBatch::EnsureResources() {
  if (GraphicsDevice::IsCurrent(generation_) && shader_) return true;
  generation_ = GraphicsDevice::generation();
  // Old names are dropped without a delete. They are made again only after the shader succeeds, so
  // a failed attempt leaves none behind and the next call retries.
  vao_ = vbo_ = ibo_ = 0;
  indexCapacity_ = 0;
  shader_ = Shader::Create("Particle", shaders::kParticleVertex, shaders::kParticleFragment);
  if (!shader_) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers its index buffer, so this bind must come while vao_ is bound; Build
  // and Draw then bind only the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(ParticleVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ParticleVertex, center)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ParticleVertex, cornerSize)));
  glEnableVertexAttribArray(3);
  // GL_TRUE scales the bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

int ParticleBatch::Build() {
  // Cleared before the early return below, so Draw does nothing when no particle is visible.
  ranges_.clear();
  std::vector<ParticleVertex> vertices;
  std::uint32_t quads = 0;
  static const glm::vec2 kCorners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (ParticleSystem* ps : ParticleSystem::allSystems()) {
    if (ps->particleCount() == 0) continue;
    Range range;
    range.firstQuad = quads;
    range.layer = ps->gameObject()->layer();
    range.blend = ps->blend;
    range.texture = ps->texture.get();
    for (const Particle& p : ps->particles()) {
      const Color c = ps->ColorOf(p);
      const float size = ps->SizeOf(p);
      // Invisible particles take no quad, so a system may yield fewer quads than its particle
      // count, or no range at all.
      if (size <= 0.0f || c.a <= 0.0f) continue;
      for (const glm::vec2& corner : kCorners) {
        ParticleVertex v;
        v.center = p.position;
        v.cornerSize = glm::vec3(corner, size);
        for (int k = 0; k < 4; ++k) v.color[k] = ToByte(c[k]);
        vertices.push_back(v);
      }
      ++quads;
    }
    range.quadCount = quads - range.firstQuad;
    if (range.quadCount > 0) ranges_.push_back(range);
  }
  if (quads == 0) return 0;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ParticleVertex)), vertices.data(),
               GL_STREAM_DRAW);
  // Indices depend only on the quad number, so they are uploaded again only when the buffer must
  // grow. For 300 quads the capacity doubles from 256 to 512, giving 3072 indices.
  if (quads > indexCapacity_) {
    std::size_t capacity = std::max<std::size_t>(256, indexCapacity_);
    while (capacity < quads) capacity *= 2;
    std::vector<std::uint32_t> indices;
    indices.reserve(capacity * 6);
    for (std::uint32_t q = 0; q < capacity; ++q) {
      const std::uint32_t b = q * 4;
      // Two triangles share the diagonal from b to b + 2; quad 1 gives 4, 5, 6 and 4, 6, 7.
      indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    indexCapacity_ = capacity;
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return static_cast<int>(quads);
}

int ParticleBatch::Draw(const Camera& camera, int textureUnit) {
  // This also comes before shader_ is dereferenced, which needs an earlier successful
  // EnsureResources.
  if (ranges_.empty()) return 0;
  const RenderSettings& s = RenderSettings::Get();
  const Transform* t = camera.transform();
  Shader& shader = *shader_;
  shader.Use();
  Shader::Set(shader.Location("uViewProj"), camera.viewProjectionMatrix());
  Shader::Set(shader.Location("uCameraRight"), t->right());
  Shader::Set(shader.Location("uCameraUp"), t->up());
  Shader::Set(shader.Location("uCameraPos"), t->position());
  Shader::Set(shader.Location("uFogColor"), s.fogColor);
  Shader::Set(shader.Location("uFogParams"), glm::vec3(s.fogStartDistance, s.fogEndDistance, s.fog ? 1.0f : 0.0f));
  Shader::Set(shader.Location("uMainTex"), textureUnit);
  const int useTexture = shader.Location("uUseTexture");
  const int additive = shader.Location("uAdditive");

  // Soft dots over the scene: depth tested, not written, never culled.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0 + textureUnit);
  const unsigned white = Texture::White()->GetGlId();
  const std::uint32_t mask = camera.cullingMask;
  int draws = 0;
  for (const Range& range : ranges_) {
    // Shifting a 32-bit value by 32 or more is undefined, so the layer is checked first; a layer
    // outside 0 to 31 is not drawn.
    if (range.layer < 0 || range.layer >= 32 || (mask & (1u << range.layer)) == 0) continue;
    if (range.blend == ParticleBlend::Additive) {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
      // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
      // 0.5 = 1, where the colour factors would give 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    const unsigned texture = range.texture != nullptr ? range.texture->GetGlId() : 0;
    // The white texture keeps the sampler's unit filled when a system has no texture or its GL
    // name is 0.
    glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : white);
    Shader::Set(useTexture, texture != 0 ? 1.0f : 0.0f);
    Shader::Set(additive, range.blend == ParticleBlend::Additive ? 1.0f : 0.0f);
    // The offset is in bytes: a range starting at quad 3 begins at index 18, byte 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.firstQuad) * 6 * sizeof(std::uint32_t)));
    ++draws;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Depth writes must come back on, because glClear obeys this mask too. Culling stays off and
  // depth testing on, so later passes must set what they need.
  glDepthMask(GL_TRUE);
  return draws;
}

}  // namespace dm
