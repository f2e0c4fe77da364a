#pragma once
// The clock and state machine shared by every tween and sequence. Game code holds
// handles (Tween, Sequence in Tween.h); the handles point at one of these.
//
// Time model: `delay` seconds first, then `loops` loops of `duration` seconds each. The
// state is the loop being played (`loopIndex`, from 0) and the time within it
// (`position`); a finished tween stands at the end of its last loop with `complete` set.
// One jump to a new state (Goto) runs, in order: start-up (reads the start values, once),
// OnStart (first time), OnPlay, the values, OnUpdate, OnStepComplete per loop ended,
// OnComplete, and for auto-killed tweens OnKill.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace dm::detail {

// What a jump to a new state sends out.
enum class GotoMode {
  Update,             // normal play: every callback
  Jump,               // Complete/Goto: the tween's own callbacks, not a sequence's inserted ones
  JumpWithCallbacks,  // like Jump, and a sequence's inserted callbacks as well
  Silent,             // rewinds: values only
};

using Callback = std::shared_ptr<const std::function<void()>>;

// Float steps of 1/60 s add up a hair short of round figures; within this a loop counts
// as ended, so a 0.5 s tween ends on its 30th frame at 60 fps.
constexpr float kTimeEpsilon = 1e-5f;

class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  TweenCore() = default;
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  virtual bool IsSequence() const { return false; }

  // Advances a playing root tween by dt seconds of its own clock (scaled or real).
  void Update(float dt);
  // Puts the tween at `loop`/`pos` (`toComplete` at the very end) and applies it.
  void Goto(int loop, float pos, bool toComplete, GotoMode mode);
  // Goto by the time since the start, loops included and delay excluded.
  void GotoTime(float time, GotoMode mode);

  // Controls of root tweens (a sequence drives the tweens inside it).
  void Play();
  void Pause();
  void PlayForward();
  void PlayBackwards();
  void Restart(bool includeDelay);
  void Rewind(bool includeDelay);
  void Complete(bool withCallbacks);
  void GotoAndMaybePlay(float time, bool andPlay);
  // Stops it for good. `fireOnKill` is false when its owner object is already gone,
  // because the callback would most likely touch that object.
  void Kill(bool fireOnKill = true);

  bool LinksAlive() const;
  void AddLink(const Ref<Object>& link);
  bool IsPlaying() const;
  float FullDuration() const;  // +infinity when endless
  float Elapsed(bool includeLoops) const;
  int CompletedLoops() const;
  void FireCallback(const Callback& cb);

  // Settings.
  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultEaseOvershoot;
  float period = 0.0f;
  std::shared_ptr<const EaseCurve> curve;
  bool relative = false;
  bool independentUpdate = false;
  bool autoKill = true;
  std::string id;
  const void* target = nullptr;
  Callback onStart, onPlay, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  bool active = true;
  bool playing = true;      // tweens play as soon as they are made
  bool backwards = false;
  bool startupDone = false;
  bool startFired = false;
  bool playPending = true;  // OnPlay is due at the next update
  bool delayComplete = false;
  bool complete = false;
  float elapsedDelay = 0.0f;
  int loopIndex = 0;
  float position = 0.0f;
  bool nested = false;      // inside a sequence, which drives it
  std::weak_ptr<TweenCore> parent;
  std::vector<Ref<Object>> links;  // the tween dies with any of these

 protected:
  // Eased change fraction at a state, with yoyo loops mirrored.
  float EasedFraction(int loop, float pos) const;
  // Loops already added on top of the start value (incremental loops only).
  int IncrementalLoops(int loop) const { return loopType == LoopType::Incremental ? loop : 0; }

  // Reads the start values; runs once, before the first Apply.
  virtual void Startup() {}
  // Applies the state reached; `fromLoop`/`fromPos` is where it stood before.
  virtual void Apply(int fromLoop, float fromPos, int toLoop, float toPos, GotoMode mode) = 0;
  // After a rewind to the start.
  virtual void OnRewound() {}
  virtual void KillChildren(bool fireOnKill) {}
  // Drops getters, setters and children once killed, so their captures are freed.
  virtual void Release() {}

 private:
  void ClearCallbacks();
};

}  // namespace dm::detail
