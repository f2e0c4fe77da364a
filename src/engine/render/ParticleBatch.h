#pragma once
// All live particles of a frame in one vertex buffer, built once per frame and drawn by
// every camera as camera-facing quads (the vertex shader turns each corner toward the
// camera), one draw per system so each keeps its layer, blending and picture.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/ParticleSystem.h"

namespace dm {

class Camera;
class Shader;
class Texture;

class ParticleBatch {
 public:
  ParticleBatch() = default;
  ~ParticleBatch();
  ParticleBatch(const ParticleBatch&) = delete;
  ParticleBatch& operator=(const ParticleBatch&) = delete;

  // Needs a current context; false when the shader does not build.
  bool EnsureResources();
  // Gathers the particles of every playing system; returns the number of quads.
  int Build();
  // Draws what Build gathered for one camera (respecting its culling mask). Returns the
  // number of draw calls.
  int Draw(const Camera& camera, int textureUnit);

 private:
  struct Range {
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    int layer = 0;
    ParticleBlend blend = ParticleBlend::Alpha;
    Texture* texture = nullptr;
  };

  std::unique_ptr<Shader> shader_;
  std::uint64_t generation_ = 0;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  std::size_t indexCapacity_ = 0;  // quads the index buffer holds
  std::vector<Range> ranges_;
};

}  // namespace dm
