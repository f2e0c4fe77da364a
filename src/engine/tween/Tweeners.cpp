/*
 * Implements the tweens for rotations and for punches and shakes. Startup reads the start value
 * and works out the change, target or keys; Apply then computes each value from those stored
 * results rather than from the previous step, so errors do not build up and a position can be
 * applied in any order. Startup therefore has to run before Apply. Release drops the getter and
 * setter, after which Apply returns without writing.
 */
#include "engine/tween/Tweeners.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/math/Euler.h"
#include "engine/math/MathUtil.h"

namespace dm::detail {

RotationTweener::RotationTweener(Getter<glm::quat> getter, Setter<glm::quat> setter, const glm::vec3& endEuler,
                                 float seconds, RotateMode mode)
    : getter_(std::move(getter)), setter_(std::move(setter)), end_(endEuler), mode_(mode) {
  duration = seconds;
}

void RotationTweener::Startup() {
  // Without a getter the rotation starts from identity.
  startRotation_ = getter_ ? getter_() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  startEuler_ = EulerFromQuat(startRotation_);
  switch (mode_) {
    case RotateMode::Fast:
      // Each angle turns the short way round: 350 to 10 is +20, not -340.
      change_ = relative ? end_
                         : glm::vec3(DeltaAngle(startEuler_.x, end_.x), DeltaAngle(startEuler_.y, end_.y),
                                     DeltaAngle(startEuler_.z, end_.z));
      break;
    case RotateMode::FastBeyond360:
      change_ = relative ? end_ : end_ - startEuler_;
      break;
    case RotateMode::WorldAxisAdd:
    case RotateMode::LocalAxisAdd:
      // These angles are an amount to turn by already, so `relative` makes no difference.
      change_ = end_;
      break;
  }
}

void RotationTweener::Apply(int, float, int toLoop, float toPos, GotoMode) {
  if (!setter_) return;
  // Whole loops add whole changes: with 2 from IncrementalLoops, an eased fraction of 0.5 and a
  // change of 90 degrees, the turn is 225.
  const float f = static_cast<float>(IncrementalLoops(toLoop)) + EasedFraction(toLoop, toPos);
  const glm::vec3 turned = change_ * f;
  switch (mode_) {
    case RotateMode::Fast:
    case RotateMode::FastBeyond360:
      setter_(QuatFromEuler(startEuler_ + turned));
      break;
    case RotateMode::LocalAxisAdd:
      // The order of the product picks the axes: a turn on the right is about the object's own
      // axes, one on the left about its parent's.
      setter_(startRotation_ * QuatFromEuler(turned));
      break;
    case RotateMode::WorldAxisAdd:
      setter_(QuatFromEuler(turned) * startRotation_);
      break;
  }
}

void RotationTweener::Release() {
  // Also frees whatever the two functions captured.
  getter_ = nullptr;
  setter_ = nullptr;
}

QuaternionTweener::QuaternionTweener(Getter<glm::quat> getter, Setter<glm::quat> setter, const glm::quat& end,
                                     float seconds)
    : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {
  duration = seconds;
}

void QuaternionTweener::Startup() {
  start_ = getter_ ? getter_() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // A relative end is multiplied on the right, so it turns about the axes of the start rotation.
  finish_ = relative ? start_ * end_ : end_;
}

void QuaternionTweener::Apply(int, float, int toLoop, float toPos, GotoMode) {
  if (!setter_) return;
  setter_(glm::normalize(glm::slerp(start_, finish_, EasedFraction(toLoop, toPos))));
}

void QuaternionTweener::Release() {
  getter_ = nullptr;
  setter_ = nullptr;
}

namespace {

// Picks points in a cube and keeps those inside the unit ball, so that directions towards the
// corners are not favoured. Very short vectors are refused because dividing by their length is
// imprecise; after 16 misses the x axis is used.
glm::vec3 RandomDirection() {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const glm::vec3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
    const float len = glm::length(v);
    if (len > 0.05f && len <= 1.0f) return v / len;
  }
  return {1.0f, 0.0f, 0.0f};
}

// Roughly the opposite of `previous`, turned by up to `randomness` degrees.
glm::vec3 NextShakeDirection(const glm::vec3& previous, float randomness) {
  // Expects a unit vector. `side` is perpendicular to `back`, so mixing them by cosine and sine
  // turns `back` by exactly `angle`. If the random direction is almost parallel to `back` there is
  // no usable side, and the plain opposite is returned.
  const glm::vec3 back = -previous;
  glm::vec3 side = glm::cross(back, RandomDirection());
  if (glm::length(side) < 1e-4f) return back;
  side = glm::normalize(side);
  const float angle = Random::Range(-randomness, randomness) * kDeg2Rad;
  return glm::normalize(back * std::cos(angle) + side * std::sin(angle));
}

}  // namespace

VibrationTweener::VibrationTweener(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const Shape& shape,
                                   float seconds)
    : getter_(std::move(getter)), setter_(std::move(setter)), shape_(shape) {
  duration = seconds;
}

void VibrationTweener::Startup() {
  start_ = getter_ ? getter_() : glm::vec3(0.0f);
  // Cleared so that another Startup builds the keys afresh instead of appending to the old ones.
  keys_.clear();
  keys_.emplace_back(0.0f);
  if (shape_.kind == Kind::Punch) {
    // Out by the punch, then ever smaller swings back and forth.
    const int swings = std::max(1, shape_.vibrato);
    const float elasticity = Clamp01(shape_.elasticity);
    for (int i = 1; i <= swings; ++i) {
      // With 4 swings and elasticity 0.5, the keys are 0, 1, -0.375, 0.5, -0.125 and 0 times the
      // strength.
      const float decay = 1.0f - static_cast<float>(i - 1) / static_cast<float>(swings);
      const float side = (i % 2 == 1) ? 1.0f : -elasticity;
      keys_.push_back(shape_.strength * (side * decay));
    }
  } else {
    // For a shake, vibrato counts per second, while a punch takes it as the total number of
    // swings: 10 over 0.5 seconds gives 5 shakes, which fade as 1, 0.8, 0.6, 0.4 and 0.2.
    const int shakes = std::max(2, static_cast<int>(std::lround(static_cast<float>(shape_.vibrato) * duration)));
    glm::vec3 dir = RandomDirection();
    for (int i = 1; i <= shakes; ++i) {
      const float fade = shape_.fadeOut ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(shakes) : 1.0f;
      keys_.push_back(dir * shape_.strength * fade);
      dir = NextShakeDirection(dir, std::clamp(shape_.randomness, 0.0f, 180.0f));
    }
  }
  keys_.emplace_back(0.0f);
}

void VibrationTweener::Apply(int, float, int toLoop, float toPos, GotoMode) {
  if (!setter_ || keys_.size() < 2) return;
  const float segments = static_cast<float>(keys_.size() - 1);
  // Clamped because an ease may overshoot, which would index outside the keys. With 6 keys, a
  // fraction of 0.5 gives 2.5, halfway between keys 2 and 3.
  const float at = Clamp01(EasedFraction(toLoop, toPos)) * segments;
  // At fraction 1 this stays on the last segment with `frac` 1, so the final zero key is reached
  // exactly.
  const size_t i = std::min(static_cast<size_t>(at), keys_.size() - 2);
  const float frac = at - static_cast<float>(i);
  setter_(start_ + keys_[i] + (keys_[i + 1] - keys_[i]) * frac);
}

void VibrationTweener::Release() {
  getter_ = nullptr;
  setter_ = nullptr;
}

}  // namespace dm::detail
