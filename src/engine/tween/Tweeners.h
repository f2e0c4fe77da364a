#pragma once
// The tweens that move one value: read it through a getter when they start, write it
// through a setter on every step.
#include <functional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/TweenCore.h"

namespace dm::detail {

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(const T&)>;

// float, glm::vec2, glm::vec3, glm::vec4 (colours): start + change × eased fraction.
template <class T>
class ValueTweener final : public TweenCore {
 public:
  ValueTweener(Getter<T> getter, Setter<T> setter, const T& endValue, float seconds)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {
    duration = seconds;
  }

 protected:
  void Startup() override {
    start_ = getter_ ? getter_() : T{};
    change_ = relative ? end_ : end_ - start_;
  }
  void Apply(int, float, int toLoop, float toPos, GotoMode) override {
    if (!setter_) return;
    const float f = static_cast<float>(IncrementalLoops(toLoop)) + EasedFraction(toLoop, toPos);
    setter_(start_ + change_ * f);
  }
  void Release() override {
    getter_ = nullptr;
    setter_ = nullptr;
  }

 private:
  Getter<T> getter_;
  Setter<T> setter_;
  T end_{};
  T start_{};
  T change_{};
};

// A rotation given as Euler angles in degrees; the getter and setter use quaternions.
class RotationTweener final : public TweenCore {
 public:
  RotationTweener(Getter<glm::quat> getter, Setter<glm::quat> setter, const glm::vec3& endEuler, float seconds,
                  RotateMode mode);

 protected:
  void Startup() override;
  void Apply(int, float, int toLoop, float toPos, GotoMode) override;
  void Release() override;

 private:
  Getter<glm::quat> getter_;
  Setter<glm::quat> setter_;
  glm::vec3 end_{0.0f};
  RotateMode mode_ = RotateMode::Fast;
  glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 startEuler_{0.0f};
  glm::vec3 change_{0.0f};
};

// A rotation to a quaternion, the short way (spherical interpolation).
class QuaternionTweener final : public TweenCore {
 public:
  QuaternionTweener(Getter<glm::quat> getter, Setter<glm::quat> setter, const glm::quat& end, float seconds);

 protected:
  void Startup() override;
  void Apply(int, float, int toLoop, float toPos, GotoMode) override;
  void Release() override;

 private:
  Getter<glm::quat> getter_;
  Setter<glm::quat> setter_;
  glm::quat end_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat start_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat finish_{1.0f, 0.0f, 0.0f, 0.0f};
};

// Punches and shakes: offsets from the start value at evenly spaced keys (the first and
// last are zero, so the value ends where it began), blended linearly.
class VibrationTweener final : public TweenCore {
 public:
  enum class Kind { Punch, Shake };
  struct Shape {
    Kind kind = Kind::Punch;
    glm::vec3 strength{1.0f};  // the punch vector, or the shake's reach per axis
    int vibrato = 10;
    float elasticity = 1.0f;   // punch: how far the swings go back past the start (0..1)
    float randomness = 90.0f;  // shake: how much each new direction may turn, degrees
    bool fadeOut = true;       // shake: calms down towards the end
  };
  VibrationTweener(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const Shape& shape, float seconds);

 protected:
  void Startup() override;
  void Apply(int, float, int toLoop, float toPos, GotoMode) override;
  void Release() override;

 private:
  Getter<glm::vec3> getter_;
  Setter<glm::vec3> setter_;
  Shape shape_;
  glm::vec3 start_{0.0f};
  std::vector<glm::vec3> keys_;
};

}  // namespace dm::detail
