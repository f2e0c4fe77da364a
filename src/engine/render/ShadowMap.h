#pragma once
// The depth picture of the sun's view over a square around what the main camera looks
// at; surfaces compare against it to darken what lies behind a moving caster.
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace dm {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Makes (or remakes at a new size) the depth texture and framebuffer; false without GL.
  bool Ensure(int resolution);
  // Sets the light's view and projection for a square of side `areaSize` centred on
  // `focus`, the light travelling along `lightDirection`. Snapped to whole texels so the
  // shadow edge does not crawl while the camera moves.
  void Aim(const glm::vec3& focus, const glm::vec3& lightDirection, float areaSize);

  // Binds the framebuffer, sets the viewport and clears depth.
  void BeginCasting() const;

  unsigned depthTexture() const { return depthTexture_; }
  int resolution() const { return resolution_; }
  const glm::mat4& lightViewProjection() const { return lightViewProjection_; }
  // World to shadow-map coordinates (0..1 in x, y and depth).
  glm::mat4 samplingMatrix() const;
  // One texel's size in world units.
  float texelWorldSize() const { return texelWorldSize_; }

 private:
  void Release();
  unsigned framebuffer_ = 0;
  unsigned depthTexture_ = 0;
  int resolution_ = 0;
  std::uint64_t generation_ = 0;
  glm::mat4 lightViewProjection_{1.0f};
  float texelWorldSize_ = 0.05f;
};

}  // namespace dm
