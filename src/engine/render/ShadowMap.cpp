/*
 * Owns a depth-only framebuffer and works out the matrix that casters are drawn with. Ensure has
 * to succeed before BeginCasting, and should also precede Aim so that the snapping uses the real
 * resolution. Aim stores lightViewProjection_, which samplingMatrix remaps for lookups. The GL
 * names belong to the context recorded in generation_, so Release and Ensure check it before
 * relying on them.
 */
#include "engine/render/ShadowMap.h"

#include <cmath>

#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"

namespace dm {
namespace {
// How far above the focus the sun's camera sits, and how deep it sees.
constexpr float kLightBackOff = 120.0f;
constexpr float kLightDepth = 240.0f;
}  // namespace

ShadowMap::~ShadowMap() { Release(); }

// Names are deleted only in the context that made them, since in a newer one the same numbers
// could belong to other objects. The fields are zeroed either way.
void ShadowMap::Release() {
  if (GraphicsDevice::IsCurrent(generation_)) {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (depthTexture_ != 0) glDeleteTextures(1, &depthTexture_);
  }
  framebuffer_ = 0;
  depthTexture_ = 0;
  resolution_ = 0;
}

bool ShadowMap::Ensure(int resolution) {
  if (!GraphicsDevice::IsAvailable()) return false;
  if (framebuffer_ != 0 && GraphicsDevice::IsCurrent(generation_) && resolution == resolution_) return true;
  if (!GraphicsDevice::IsCurrent(generation_)) {
    framebuffer_ = 0;
    depthTexture_ = 0;
  }
  Release();
  generation_ = GraphicsDevice::generation();
  resolution_ = resolution;

  glGenTextures(1, &depthTexture_);
  glBindTexture(GL_TEXTURE_2D, depthTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A shadow sampler now returns the outcome of the comparison, passing where the reference depth
  // is at or below the stored one, instead of the depth itself.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
  // There is no colour attachment, so colour drawing and reading are switched off; older desktop
  // GL calls the framebuffer incomplete otherwise.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("ShadowMap: depth framebuffer incomplete (status " + std::to_string(status) + "); shadows off");
    // Zeroes the names, so the next Ensure tries again from scratch.
    Release();
    return false;
  }
  return true;
}

void ShadowMap::Aim(const glm::vec3& focus, const glm::vec3& lightDirection, float areaSize) {
  glm::vec3 dir = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
  // For a nearly vertical light the Y axis would be almost parallel to dir and give lookAt no
  // usable side axis, so Z takes over.
  const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const float half = areaSize * 0.5f;
  const int res = resolution_ > 0 ? resolution_ : 1024;
  texelWorldSize_ = areaSize / static_cast<float>(res);

  // Snap the focus to the texel grid in the light's own frame.
  glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), dir, up);
  // With areaSize 64 and 1024 texels a texel is 0.0625 units: x = 3.10 is 49.6 texels, floored to
  // 49, giving 3.0625.
  glm::vec3 inLight = glm::vec3(view * glm::vec4(focus, 1.0f));
  inLight.x = std::floor(inLight.x / texelWorldSize_) * texelWorldSize_;
  inLight.y = std::floor(inLight.y / texelWorldSize_) * texelWorldSize_;
  const glm::vec3 snapped = glm::vec3(glm::inverse(view) * glm::vec4(inLight, 1.0f));

  // Backing off 120 in a range of 240 puts the focus at mid depth, leaving 120 units on either
  // side of it for casters and receivers.
  const glm::vec3 eye = snapped - dir * kLightBackOff;
  view = glm::lookAtLH(eye, snapped, up);
  const glm::mat4 projection = glm::orthoLH_NO(-half, half, -half, half, 0.0f, kLightDepth);
  lightViewProjection_ = projection * view;
}

glm::mat4 ShadowMap::samplingMatrix() const {
  // The scale applies first, then the shift: -1 becomes -0.5 + 0.5 = 0, and 1 becomes 1.
  const glm::mat4 toUnit = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  return toUnit * lightViewProjection_;
}

void ShadowMap::BeginCasting() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, resolution_, resolution_);
  // glClear obeys the depth mask, so a mask left off by earlier drawing would keep the old depths.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace dm
