#pragma once
// Making tweens of any value, and acting on running tweens by target or id.
//
//   float alpha = 1.0f;
//   Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.3f)
//       .SetTarget(image).SetLink(image);   // Kill(image) finds it; it dies with image
//
// Widgets wrap these for fades and colours: set the widget as target (so Kill by target
// finds the tween) and link the tween to it (so it stops when the widget is destroyed).
#include <functional>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Tween.h"

namespace dm::Tweens {

Tween To(std::function<float()> getter, std::function<void(const float&)> setter, float endValue, float duration);
Tween To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter, const glm::vec2& endValue,
         float duration);
Tween To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, const glm::vec3& endValue,
         float duration);
// Also colours (dm::Color is a glm::vec4).
Tween To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter, const glm::vec4& endValue,
         float duration);
// A rotation to Euler angles in degrees, reached as `mode` says.
Tween ToRotation(std::function<glm::quat()> getter, std::function<void(const glm::quat&)> setter,
                 const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
// A rotation to a quaternion, the short way.
Tween ToQuaternion(std::function<glm::quat()> getter, std::function<void(const glm::quat&)> setter,
                   const glm::quat& endValue, float duration);

// A value that belongs to nothing, handed to `onValue` on every step (count-ups, sweeps).
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
// Calls `callback` after `delay` seconds, by default of real time.
Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

dm::Sequence Sequence();

// Kill every tween (not inside a sequence) of this target / id; with `complete` they
// jump to their end first. Return how many were killed.
int Kill(const void* target, bool complete = false);
int KillById(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const void* target, bool alsoCheckIfPlaying = false);
int PlayingCount();
int ActiveCount();

}  // namespace dm::Tweens
