/*
 * Produces a fading rotation for a shaking camera: Start sets the strength and restarts the clock,
 * Step returns the current turn and advances it, and At computes a turn from time and strength
 * alone.
 */
#include "game/vehicle/CameraShake.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

namespace dm::game {

void CameraShake::Start(float strength) {
  strength = std::clamp(strength, 0.0f, 1.0f);
  // A weaker shake must not cut short a stronger one. Halfway through a shake of strength 1 this
  // is 0.5, so 0.4 is ignored and 0.6 restarts the clock.
  const float running = active() ? strength_ * (1.0f - elapsed_ / kSeconds) : 0.0f;
  if (strength < running) return;
  strength_ = strength;
  elapsed_ = 0.0f;
}

glm::quat CameraShake::Step(float seconds) {
  if (!active()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::quat turn = At(elapsed_, strength_);
  // Negative time is dropped, so the clock cannot run backwards.
  elapsed_ += std::max(0.0f, seconds);
  return turn;
}

glm::quat CameraShake::At(float seconds, float strength) {
  if (seconds < 0.0f || seconds >= kSeconds || strength <= 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Falls off as the square of the time left, so it starts hard and settles softly.
  const float left = 1.0f - seconds / kSeconds;
  // Halfway through, the amplitude is a quarter of its start.
  const float amplitude = glm::radians(kMaxDegrees) * std::min(strength, 1.0f) * left * left;
  constexpr float kTwoPi = 6.2831853f;
  const float pitch = amplitude * std::sin(kTwoPi * 23.0f * seconds);
  const float yaw = amplitude * std::sin(kTwoPi * 17.0f * seconds + 1.3f);
  const float roll = 0.5f * amplitude * std::sin(kTwoPi * 29.0f * seconds + 2.1f);
  return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)) * glm::angleAxis(pitch, glm::vec3(1.0f, 0.0f, 0.0f)) *
         glm::angleAxis(roll, glm::vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace dm::game
