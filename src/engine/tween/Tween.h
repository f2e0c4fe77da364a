#pragma once
// Handles to tweens and sequences. A handle stays safe to use after its tween completed
// or was killed: controls then do nothing and IsActive() is false. Setters chain:
//
//   Tween t = DOLocalMove(tr, {0, 1, 0}, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//   Sequence s = Tweens::Sequence();
//   s.Append(DOScale(tr, 1.3f, 0.5f)).AppendInterval(0.2f).AppendCallback([] { ... });
//
// Defaults: ease OutQuad (sequences Linear), one loop, game time, killed on completion.
// A tween starts on its first update after its delay and reads its start value then.
// Settings that place a tween in time (delay, loops) must be made before it is added to
// a sequence; a sequence plays and controls the tweens inside it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace dm {

namespace detail {
class TweenCore;
}

class Tween;
class Sequence;

template <class Self>
class TweenHandle {
 public:
  // Settings.
  Self& SetEase(Ease ease);
  Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
  Self& SetEase(EaseCurve curve);
  Self& SetDelay(float seconds);
  // 0 means 1 loop; -1 (any negative) loops without end.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value.
  Self& SetRelative(bool relative = true);
  // true: runs on real (unscaled) time, so it plays while the game's time scale is 0.
  Self& SetUpdate(bool isIndependentUpdate);
  Self& SetAutoKill(bool autoKill = true);
  Self& SetId(std::string id);
  // What Tweens::Kill(target) and Tweens::IsTweening(target) look for.
  Self& SetTarget(const void* target);
  // The tween is dropped silently (no callbacks) once `owner` is destroyed.
  Self& SetLink(Object* owner);

  // Callbacks. Per update they come in this order: OnStart (the first time), OnPlay,
  // the values applied, OnUpdate, OnStepComplete (per loop ended), OnComplete, and, when
  // auto-killed, OnKill.
  Self& OnStart(std::function<void()> callback);
  Self& OnPlay(std::function<void()> callback);
  Self& OnUpdate(std::function<void()> callback);
  Self& OnStepComplete(std::function<void()> callback);
  Self& OnComplete(std::function<void()> callback);
  Self& OnKill(std::function<void()> callback);

  // Controls (of tweens not inside a sequence).
  void Play() const;
  void Pause() const;
  void TogglePause() const;
  void PlayForward() const;
  void PlayBackwards() const;
  void Restart(bool includeDelay = true) const;
  // Back to the start values, paused.
  void Rewind(bool includeDelay = true) const;
  // To the end values at once; endless tweens cannot complete. A sequence's inserted
  // callbacks are skipped unless `withCallbacks`.
  void Complete(bool withCallbacks = false) const;
  // To a time since the start (loops included), paused unless `andPlay`.
  void Goto(float time, bool andPlay = false) const;
  void Kill(bool complete = false) const;

  // Queries.
  bool IsActive() const;    // not killed
  bool IsPlaying() const;   // false when paused, complete or killed
  bool IsComplete() const;
  float Elapsed(bool includeLoops = true) const;
  float Duration(bool includeLoops = true) const;  // +infinity when endless
  int CompletedLoops() const;
  int Loops() const;
  const void* target() const;
  // co_await in a Routine: resumes once the tween has completed or been killed.
  RoutineWaitAwaiter WaitForCompletion() const;

  // True for a handle that points at a tween (alive or not); default handles point nowhere.
  explicit operator bool() const { return core_ != nullptr; }
  bool operator==(const TweenHandle& other) const { return core_ == other.core_; }
  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 protected:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  Self& self() { return static_cast<Self&>(*this); }
  // True when a control may act; logs when it is aimed at a tween inside a sequence.
  bool Controllable(const char* what) const;

  std::shared_ptr<detail::TweenCore> core_;
};

class Tween : public TweenHandle<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}
  // A sequence can stand wherever a tween can, e.g. inside another sequence.
  Tween(const Sequence& sequence);  // NOLINT(google-explicit-constructor)

  // Path tweens only, before they start: face along the path, looking `lookAhead` of its
  // length ahead (with the path's PathMode); close the path back to its start.
  Tween& SetLookAt(float lookAhead = 0.01f);
  Tween& SetPathClosed(bool closed = true);
};

class Sequence : public TweenHandle<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core);

  Sequence& Append(const Tween& tween);
  // Beside the tween placed last (same start).
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atTime, const Tween& tween);
  Sequence& Prepend(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atTime, std::function<void()> callback);
  Sequence& PrependCallback(std::function<void()> callback);
};

extern template class TweenHandle<Tween>;
extern template class TweenHandle<Sequence>;

}  // namespace dm
