/*
 * Turns calls on small handles into changes on a shared TweenCore. Copies of a handle hold the
 * same shared_ptr, so a change made through one shows in the others. Setters write the core's
 * fields and return the handle for chaining, while controls first pass Controllable and then call
 * the core's own methods. Sequence edits go through AsSequence to SequenceCore, which keeps the
 * timeline. Queries still read the core of a killed tween, and fall back to zero, false or null
 * when the handle has no core.
 */
#include "engine/tween/Tween.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/PathTweener.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenCore.h"

namespace dm {
namespace {

// An empty function becomes a null Callback, so passing nullptr to OnStart and the like clears the
// callback instead of storing a std::function that would throw when called.
detail::Callback MakeCallback(std::function<void()> f) {
  if (!f) return nullptr;
  return std::make_shared<const std::function<void()>>(std::move(f));
}

void WarnNested(const char* what) {
  Log::Warning(std::string("Tween.") + what + ": the tween is inside a sequence; the sequence controls it");
}

}  // namespace

// An empty handle or a killed tween is refused silently; a nested one is refused with a log line
// that names the control, because moving it alone would put it out of step with its sequence.
template <class Self>
bool TweenHandle<Self>::Controllable(const char* what) const {
  if (!core_ || !core_->active) return false;
  if (core_->nested) {
    WarnNested(what);
    return false;
  }
  return true;
}

template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease) {
  // Resets overshoot and period to their defaults too, so values from an earlier SetEase call do
  // not linger.
  return SetEase(ease, kDefaultEaseOvershoot, 0.0f);
}

template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (core_ && core_->active) {
    core_->ease = ease;
    core_->overshoot = overshootOrAmplitude;
    core_->period = period;
    // A custom curve set earlier is dropped, so the last SetEase call is the one that counts.
    core_->curve.reset();
  }
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetEase(EaseCurve curve) {
  if (core_ && core_->active) {
    if (curve) {
      core_->curve = std::make_shared<const EaseCurve>(std::move(curve));
    } else {
      // An empty curve removes the custom one and leaves the named ease, overshoot and period as
      // they were.
      core_->curve.reset();
    }
  }
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
  if (!core_ || !core_->active) return self();
  if (core_->nested) {
    WarnNested("SetDelay");
  } else if (core_->delayComplete) {
    // A delay still running can be changed; once it is over, a new value is refused.
    Log::Warning("Tween.SetDelay: the delay is already over");
  } else {
    core_->delay = seconds > 0.0f ? seconds : 0.0f;
  }
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLoops(int loops, LoopType type) {
  if (!core_ || !core_->active) return self();
  if (core_->nested) {
    WarnNested("SetLoops");
    return self();
  }
  // Stores 0 as 1 and any negative count as -1, so -5 becomes -1 while 3 stays 3. The core then
  // has a single value that means endless.
  core_->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
  core_->loopType = type;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetRelative(bool relative) {
  // Ignored without a log line once start-up has run, since the start values have been read by
  // then.
  if (core_ && core_->active && !core_->startupDone) core_->relative = relative;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetUpdate(bool isIndependentUpdate) {
  if (core_ && core_->active) core_->independentUpdate = isIndependentUpdate;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetAutoKill(bool autoKill) {
  if (core_ && core_->active && !core_->nested) core_->autoKill = autoKill;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetId(std::string id) {
  if (core_ && core_->active) core_->id = std::move(id);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetTarget(const void* target) {
  // Kept as a bare address that neither owns the object nor notices its end; SetLink is what ties
  // the tween to an object's life.
  if (core_ && core_->active) core_->target = target;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLink(Object* owner) {
  if (!core_ || !core_->active) return self();
  if (owner == nullptr) {
    Log::Warning("Tween.SetLink: no object given");
    return self();
  }
  // An expired weak_from_this means no shared_ptr owns the object, so a link could not tell when
  // it is destroyed.
  if (owner->weak_from_this().expired()) {
    Log::Warning("Tween.SetLink: the object is not owned by the runtime, so its end cannot be seen");
    return self();
  }
  const Ref<Object> link(owner);
  // The sequences around the tween stop with it as well.
  for (std::shared_ptr<detail::TweenCore> t = core_; t; t = t->parent.lock()) t->AddLink(link);
  return self();
}

// Each event has one slot: a second call replaces the earlier callback, here and in the other
// On... setters.
template <class Self>
Self& TweenHandle<Self>::OnStart(std::function<void()> callback) {
  if (core_ && core_->active) core_->onStart = MakeCallback(std::move(callback));
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnPlay(std::function<void()> callback) {
  if (core_ && core_->active) core_->onPlay = MakeCallback(std::move(callback));
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnUpdate(std::function<void()> callback) {
  if (core_ && core_->active) core_->onUpdate = MakeCallback(std::move(callback));
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnStepComplete(std::function<void()> callback) {
  if (core_ && core_->active) core_->onStepComplete = MakeCallback(std::move(callback));
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnComplete(std::function<void()> callback) {
  if (core_ && core_->active) core_->onComplete = MakeCallback(std::move(callback));
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnKill(std::function<void()> callback) {
  if (core_ && core_->active) core_->onKill = MakeCallback(std::move(callback));
  return self();
}

// Controls are const because they change the shared core, not the handle itself.
template <class Self>
void TweenHandle<Self>::Play() const {
  if (Controllable("Play")) core_->Play();
}

template <class Self>
void TweenHandle<Self>::Pause() const {
  if (Controllable("Pause")) core_->Pause();
}

template <class Self>
void TweenHandle<Self>::TogglePause() const {
  if (!Controllable("TogglePause")) return;
  if (core_->playing) {
    core_->Pause();
  } else {
    core_->Play();
  }
}

template <class Self>
void TweenHandle<Self>::PlayForward() const {
  if (Controllable("PlayForward")) core_->PlayForward();
}

template <class Self>
void TweenHandle<Self>::PlayBackwards() const {
  if (Controllable("PlayBackwards")) core_->PlayBackwards();
}

template <class Self>
void TweenHandle<Self>::Restart(bool includeDelay) const {
  if (Controllable("Restart")) core_->Restart(includeDelay);
}

template <class Self>
void TweenHandle<Self>::Rewind(bool includeDelay) const {
  if (Controllable("Rewind")) core_->Rewind(includeDelay);
}

template <class Self>
void TweenHandle<Self>::Complete(bool withCallbacks) const {
  if (Controllable("Complete")) core_->Complete(withCallbacks);
}

template <class Self>
void TweenHandle<Self>::Goto(float time, bool andPlay) const {
  if (Controllable("Goto")) core_->GotoAndMaybePlay(time, andPlay);
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) const {
  if (!Controllable("Kill")) return;
  // Callbacks run by Complete or Kill may reassign or destroy this handle; the local copy keeps
  // the core alive until both calls return.
  const auto keep = core_;
  if (complete) keep->Complete(false);
  keep->Kill(true);
}

template <class Self>
bool TweenHandle<Self>::IsActive() const {
  return core_ && core_->active;
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
  return core_ && core_->IsPlaying();
}

template <class Self>
bool TweenHandle<Self>::IsComplete() const {
  return core_ && core_->complete;
}

template <class Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
  return core_ ? core_->Elapsed(includeLoops) : 0.0f;
}

template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
  if (!core_) return 0.0f;
  // Without loops this is the length of a single loop, so a 0.5 s tween with 4 loops gives 0.5.
  return includeLoops ? core_->FullDuration() : core_->duration;
}

template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
  return core_ ? core_->CompletedLoops() : 0;
}

template <class Self>
int TweenHandle<Self>::Loops() const {
  return core_ ? core_->loops : 0;
}

template <class Self>
const void* TweenHandle<Self>::target() const {
  return core_ ? core_->target : nullptr;
}

template <class Self>
RoutineWaitAwaiter TweenHandle<Self>::WaitForCompletion() const {
  // The lambda holds its own shared_ptr, so the wait does not depend on this handle living on. An
  // empty handle satisfies the condition at once, a paused tween keeps the routine waiting, and an
  // endless one releases it only when killed.
  std::shared_ptr<detail::TweenCore> core = core_;
  return WaitUntil([core] { return !core || !core->active || core->complete; });
}

// The template bodies live in this source file and the header declares these two instantiations
// extern, so another handle type needs its own line here or it will not link.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

// Shares the sequence's core rather than copying it, so both handles steer the same timeline.
Tween::Tween(const Sequence& sequence) : TweenHandle(sequence.core()) {}

// Works only between creation and start-up of a path tween; other cases log and change nothing. A
// negative look-ahead is stored as 0.
Tween& Tween::SetLookAt(float lookAhead) {
  if (!core_ || !core_->active) return *this;
  auto* path = dynamic_cast<detail::PathTweener*>(core_.get());
  if (path == nullptr) {
    Log::Warning("Tween.SetLookAt: only path tweens can face along their way");
  } else if (core_->startupDone) {
    Log::Warning("Tween.SetLookAt: the path tween has already started");
  } else {
    path->SetLookAhead(lookAhead < 0.0f ? 0.0f : lookAhead);
  }
  return *this;
}

Tween& Tween::SetPathClosed(bool closed) {
  if (!core_ || !core_->active) return *this;
  auto* path = dynamic_cast<detail::PathTweener*>(core_.get());
  if (path == nullptr) {
    Log::Warning("Tween.SetPathClosed: only path tweens have a path");
  } else if (core_->startupDone) {
    Log::Warning("Tween.SetPathClosed: the path tween has already started");
  } else {
    path->SetClosed(closed);
  }
  return *this;
}

// A core of another kind leaves the handle empty. AsSequence relies on this check for its
// unchecked cast; a null core is accepted silently as an empty handle.
Sequence::Sequence(std::shared_ptr<detail::TweenCore> core) {
  if (core && !core->IsSequence()) {
    Log::Error("Sequence: the handle was given a tween that is not a sequence");
    return;
  }
  core_ = std::move(core);
}

namespace {

// The static_cast is valid only because the Sequence constructor turns away cores that are not
// sequences. Null for an empty or killed sequence makes the edits below do nothing.
detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& core) {
  if (!core || !core->active) return nullptr;
  return static_cast<detail::SequenceCore*>(core.get());
}

}  // namespace

// Hands over the tween's shared core, so the caller's handle keeps pointing at the same tween
// after it joins the sequence.
Sequence& Sequence::Append(const Tween& tween) {
  if (auto* s = AsSequence(core_)) s->Append(tween.core());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto* s = AsSequence(core_)) s->Join(tween.core());
  return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
  if (auto* s = AsSequence(core_)) s->Insert(atTime, tween.core());
  return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
  if (auto* s = AsSequence(core_)) s->Prepend(tween.core());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = AsSequence(core_)) s->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = AsSequence(core_)) s->PrependInterval(seconds);
  return *this;
}

// An empty function reaches the sequence as a null Callback, as it does in InsertCallback and
// PrependCallback.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* s = AsSequence(core_)) s->AppendCallback(MakeCallback(std::move(callback)));
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
  if (auto* s = AsSequence(core_)) s->InsertCallback(atTime, MakeCallback(std::move(callback)));
  return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
  if (auto* s = AsSequence(core_)) s->PrependCallback(MakeCallback(std::move(callback)));
  return *this;
}

}  // namespace dm
