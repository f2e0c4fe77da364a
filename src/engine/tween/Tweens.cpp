/*
 * Builds the tweens that callers ask for and forwards kills and queries to the system. Each
 * factory creates a core and passes it through StartTween, which registers it at once and returns
 * the handle. The system does not step a tween until its PostLateUpdate, so settings chained
 * directly onto the handle are in place before the first step. Kills and queries use
 * TweenSystem::Find, so asking never creates a system: without one they return 0 or false.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenStart.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweeners.h"

namespace dm::Tweens {

// The getter is not called here but in the tweener's Startup, so the tween begins from the value
// at that moment.
Tween To(std::function<float()> getter, std::function<void(const float&)> setter, float endValue, float duration) {
  return detail::StartTween(
      std::make_shared<detail::ValueTweener<float>>(std::move(getter), std::move(setter), endValue, duration));
}

Tween To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter, const glm::vec2& endValue,
         float duration) {
  return detail::StartTween(
      std::make_shared<detail::ValueTweener<glm::vec2>>(std::move(getter), std::move(setter), endValue, duration));
}

Tween To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, const glm::vec3& endValue,
         float duration) {
  return detail::StartTween(
      std::make_shared<detail::ValueTweener<glm::vec3>>(std::move(getter), std::move(setter), endValue, duration));
}

Tween To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter, const glm::vec4& endValue,
         float duration) {
  return detail::StartTween(
      std::make_shared<detail::ValueTweener<glm::vec4>>(std::move(getter), std::move(setter), endValue, duration));
}

Tween ToRotation(std::function<glm::quat()> getter, std::function<void(const glm::quat&)> setter,
                 const glm::vec3& endEuler, float duration, RotateMode mode) {
  return detail::StartTween(std::make_shared<detail::RotationTweener>(std::move(getter), std::move(setter), endEuler,
                                                                      duration, mode));
}

Tween ToQuaternion(std::function<glm::quat()> getter, std::function<void(const glm::quat&)> setter,
                   const glm::quat& endValue, float duration) {
  return detail::StartTween(
      std::make_shared<detail::QuaternionTweener>(std::move(getter), std::move(setter), endValue, duration));
}

Tween Float(float from, float to, float duration, std::function<void(float)> onValue) {
  // The start value is captured and served through the getter, so ValueTweener works out the
  // change as `to - from`.
  return To([from] { return from; },
            [onValue = std::move(onValue)](const float& v) {
              if (onValue) onValue(v);
            },
            to, duration);
}

Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  // A tween of zero length with neither getter nor setter: it writes nothing, so the delay
  // supplies all the waiting and completion makes the call.
  return detail::StartTween(std::make_shared<detail::ValueTweener<float>>(nullptr, nullptr, 0.0f, 0.0f))
      .SetDelay(delay)
      .SetUpdate(ignoreTimeScale)
      .OnComplete(std::move(callback));
}

// The return type needs its `dm::` because this function's own name hides the class inside the
// namespace.
dm::Sequence Sequence() {
  // StartTween returns a plain Tween, so its core is taken out and wrapped again in the sequence
  // handle; both refer to the same object.
  return dm::Sequence(detail::StartTween(std::make_shared<detail::SequenceCore>()).core());
}

int Kill(const void* target, bool complete) {
  // A tween inside a sequence is skipped by the system and not counted; it has to be ended through
  // its sequence.
  TweenSystem* s = TweenSystem::Find();
  return s == nullptr ? 0 : s->Kill(target, complete);
}

int KillById(std::string_view id, bool complete) {
  TweenSystem* s = TweenSystem::Find();
  return s == nullptr ? 0 : s->KillById(id, complete);
}

int KillAll(bool complete) {
  TweenSystem* s = TweenSystem::Find();
  return s == nullptr ? 0 : s->KillAll(complete);
}

bool IsTweening(const void* target, bool alsoCheckIfPlaying) {
  // A null target gives false, as the system refuses it before searching.
  const TweenSystem* s = TweenSystem::Find();
  return s != nullptr && s->IsTweening(target, alsoCheckIfPlaying);
}

int PlayingCount() {
  const TweenSystem* s = TweenSystem::Find();
  return s == nullptr ? 0 : s->PlayingCount();
}

int ActiveCount() {
  const TweenSystem* s = TweenSystem::Find();
  return s == nullptr ? 0 : s->ActiveCount();
}

}  // namespace dm::Tweens
