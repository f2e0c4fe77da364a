/*
 * Runs the clock and the state changes of a tween. Update turns elapsed time into a loop index and
 * a position, and the seeking controls work out a target state directly; both end in Goto, which
 * stores the state, runs Startup once, calls the subclass's Apply and fires the callbacks.
 * Callbacks may kill the tween or drop its last handle, so Goto holds a reference and tests
 * `active` after each one. Kill is final: it clears `active`, and the other controls then return
 * early.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace dm::detail {
namespace {

// More loop ends than this in one frame only happen after a long stall; the callback
// is then sent this many times, not thousands.
constexpr int kMaxStepCallbacksPerUpdate = 100;

}  // namespace

void TweenCore::Update(float dt) {
  if (!active || nested) return;
  // Tested before `playing`, so a paused tween is also dropped once a linked object is gone.
  if (!LinksAlive()) {
    Kill(false);
    return;
  }
  if (!playing) return;
  // A tween stands still while its clock does (game-time tweens at time scale 0).
  if (!(dt > 0.0f)) return;
  if (!delayComplete) {
    elapsedDelay += dt;
    if (elapsedDelay + kTimeEpsilon < delay) return;
    // Time beyond the delay goes into the first loop: with a delay of 1.0, 0.9 already waited and
    // a dt of 0.3, the tween starts 0.2 s in.
    dt = std::max(0.0f, elapsedDelay - delay);
    elapsedDelay = delay;
    delayComplete = true;
  }
  if (loops < 0 && duration <= 0.0f) {
    Log::Warning("Tween: an endless tween of no length plays once");
    loops = 1;
  }

  int loop = loopIndex;
  float pos = position;
  bool done = false;
  const int lastLoop = loops < 0 ? -1 : loops - 1;
  if (!backwards) {
    if (complete) return;
    if (duration <= 0.0f) {
      loop = lastLoop;
      pos = 0.0f;
      done = true;
    } else {
      pos += dt;
      if (pos + kTimeEpsilon >= duration) {
        // Counts the loop ends passed in this step. With duration 0.5 and three loops, 0.4 plus a
        // dt of 0.2 gives 0.6, so one end is crossed and loop 1 stands at 0.1. The cap at the last
        // loop leaves any surplus in `pos`, which the test below reads as completion.
        double crossed = std::floor((static_cast<double>(pos) + kTimeEpsilon) / duration);
        if (lastLoop >= 0) crossed = std::min(crossed, static_cast<double>(lastLoop - loop));
        crossed = std::min(crossed, 1.0e6);
        loop += static_cast<int>(crossed);
        pos = static_cast<float>(pos - crossed * duration);
        if (lastLoop >= 0 && loop >= lastLoop && pos + kTimeEpsilon >= duration) {
          loop = lastLoop;
          pos = duration;
          done = true;
        }
        pos = std::max(pos, 0.0f);
      }
    }
  } else {
    pos -= dt;
    if (pos < 0.0f) {
      if (duration <= 0.0f) {
        loop = 0;
        pos = 0.0f;
      } else {
        // Borrows whole loops until the position is positive again: duration 0.5, loop 2 at 0.1
        // and a dt of 0.3 give -0.2, hence loop 1 at 0.3. The cap at `loop` stops at loop 0, where
        // a remaining negative position is clamped to 0.
        double crossed = std::ceil(-static_cast<double>(pos) / duration);
        crossed = std::min(crossed, static_cast<double>(loop));
        loop -= static_cast<int>(crossed);
        pos = static_cast<float>(pos + crossed * duration);
        if (pos < kTimeEpsilon && loop == 0) pos = 0.0f;
        pos = std::max(pos, 0.0f);
      }
    }
  }
  Goto(loop, pos, done, GotoMode::Update);
  // Played back to the start: it waits there, paused.
  if (active && backwards && loopIndex == 0 && position <= 0.0f) playing = false;
}

void TweenCore::Goto(int loop, float pos, bool toComplete, GotoMode mode) {
  if (!active) return;
  const auto keep = shared_from_this();  // a callback may drop the last handle
  // A handle may outlive the object it moves (Restart, Complete on a stale handle).
  // Tweens inside a sequence are covered by the sequence, which holds their links.
  if (!nested && !LinksAlive()) {
    Kill(false);
    return;
  }
  const int fromLoop = loopIndex;
  const float fromPos = position;
  const bool wasComplete = complete;
  // Stored before any callback runs, so a callback that queries its handle sees the new state.
  loopIndex = loop;
  position = pos;
  complete = toComplete;
  if (complete && !nested) playing = false;

  if (!startupDone) {
    startupDone = true;
    Startup();
    if (!active) return;
  }
  if (mode == GotoMode::Update) {
    if (!startFired) {
      startFired = true;
      FireCallback(onStart);
      if (!active) return;
    }
    if (playPending) {
      playPending = false;
      FireCallback(onPlay);
      if (!active) return;
    }
  }
  Apply(fromLoop, fromPos, loop, pos, mode);
  if (!active || mode == GotoMode::Silent) return;

  FireCallback(onUpdate);
  if (!active) return;
  // Going from loop 0 to completion in loop 2 counts three ends: two crossings and the final one.
  // Jumps send at most one, however many loops they skip.
  int steps = std::abs(loop - fromLoop) + ((complete && !wasComplete) ? 1 : 0);
  steps = std::min(steps, mode == GotoMode::Update ? kMaxStepCallbacksPerUpdate : 1);
  for (int i = 0; i < steps; ++i) {
    FireCallback(onStepComplete);
    if (!active) return;
  }
  if (complete && !wasComplete) {
    FireCallback(onComplete);
    if (!active) return;
    if (!nested && autoKill) Kill();
  }
}

void TweenCore::GotoTime(float time, GotoMode mode) {
  if (time <= 0.0f || (duration <= 0.0f && loops < 0)) {
    Goto(0, 0.0f, false, mode);
    return;
  }
  if (loops >= 0 && time + kTimeEpsilon >= FullDuration()) {
    Goto(loops - 1, duration, true, mode);
    return;
  }
  if (duration <= 0.0f) {
    Goto(0, 0.0f, false, mode);
    return;
  }
  // For time 1.2, duration 0.5 and three loops this gives loop 2 at 0.2.
  int loop = static_cast<int>(std::floor(time / duration));
  if (loops >= 0) loop = std::min(loop, loops - 1);
  const float pos = std::clamp(time - static_cast<float>(loop) * duration, 0.0f, duration);
  Goto(loop, pos, false, mode);
}

void TweenCore::Play() {
  if (!active || nested || playing) return;
  if (!backwards && complete) return;
  // Already at the start, so there is nothing to play back. A completed tween of no length also
  // stands at position 0, and the `!complete` test lets that one through.
  if (backwards && !complete && loopIndex == 0 && position <= 0.0f) return;
  playing = true;
  playPending = true;
}

void TweenCore::Pause() {
  if (!active || nested) return;
  playing = false;
}

void TweenCore::PlayForward() {
  if (!active || nested) return;
  if (backwards) {
    backwards = false;
    if (playing) return;
  }
  Play();
}

void TweenCore::PlayBackwards() {
  if (!active || nested) return;
  if (!backwards) {
    backwards = true;
    if (playing) {
      if (loopIndex == 0 && position <= 0.0f && !complete) playing = false;
      return;
    }
  }
  Play();
}

void TweenCore::Rewind(bool includeDelay) {
  if (!active || nested) return;
  playing = false;
  backwards = false;
  if (includeDelay) {
    elapsedDelay = 0.0f;
    delayComplete = false;
  }
  // Before start-up no values have been applied, so resetting the fields is enough; a Goto here
  // would run Startup and read the start values too early.
  if (startupDone) {
    Goto(0, 0.0f, false, GotoMode::Silent);
  } else {
    loopIndex = 0;
    position = 0.0f;
    complete = false;
  }
  OnRewound();
}

void TweenCore::Restart(bool includeDelay) {
  if (!active || nested) return;
  Rewind(includeDelay);
  playing = true;
  playPending = true;
}

void TweenCore::Complete(bool withCallbacks) {
  if (!active || nested || complete || loops < 0) return;
  // The jump counts the delay as over, so playing on from there does not wait for it.
  delayComplete = true;
  elapsedDelay = delay;
  backwards = false;
  Goto(loops - 1, duration, true, withCallbacks ? GotoMode::JumpWithCallbacks : GotoMode::Jump);
}

void TweenCore::GotoAndMaybePlay(float time, bool andPlay) {
  if (!active || nested) return;
  delayComplete = true;
  elapsedDelay = delay;
  const bool wasPlaying = playing;
  GotoTime(std::max(0.0f, time), GotoMode::Jump);
  if (!active) return;
  playing = andPlay && !complete;
  // OnPlay becomes due only when this call turns a paused tween into a playing one.
  if (playing && !wasPlaying) playPending = true;
}

void TweenCore::Kill(bool fireOnKill) {
  if (!active) return;
  const auto keep = shared_from_this();
  if (!LinksAlive()) fireOnKill = false;  // its owner is gone: no callbacks into it
  // Cleared before children and OnKill run, so a Kill from inside a callback returns at once.
  active = false;
  playing = false;
  KillChildren(fireOnKill);
  if (fireOnKill) FireCallback(onKill);
  ClearCallbacks();
  links.clear();
  Release();
}

bool TweenCore::LinksAlive() const {
  for (const Ref<Object>& link : links) {
    if (!link) return false;
  }
  return true;
}

void TweenCore::AddLink(const Ref<Object>& link) {
  for (const Ref<Object>& l : links) {
    if (l == link) return;
  }
  links.push_back(link);
}

bool TweenCore::IsPlaying() const {
  if (!active || complete) return false;
  if (nested) {
    // Controls leave a nested tween's own `playing` flag alone, so the answer comes from the
    // enclosing sequence.
    const auto p = parent.lock();
    return p && p->IsPlaying();
  }
  return playing;
}

float TweenCore::FullDuration() const {
  if (loops < 0) return std::numeric_limits<float>::infinity();
  return duration * static_cast<float>(loops);
}

float TweenCore::Elapsed(bool includeLoops) const {
  if (!includeLoops) return position;
  return static_cast<float>(loopIndex) * duration + position;
}

int TweenCore::CompletedLoops() const { return complete ? loops : loopIndex; }

// Exceptions stop here and are logged, so a failing callback does not cut short the rest of Goto.
void TweenCore::FireCallback(const Callback& cb) {
  if (!cb) return;
  const Callback keep = cb;  // the callback may replace or clear its own slot
  try {
    (*keep)();
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween callback failed: ") + e.what());
  } catch (...) {
    Log::Error("Tween callback failed");
  }
}

float TweenCore::EasedFraction(int loop, float pos) const {
  float t = 0.0f;
  if (duration > 0.0f) {
    t = std::clamp(pos / duration, 0.0f, 1.0f);
  } else {
    t = complete ? 1.0f : 0.0f;
  }
  // Odd yoyo loops are mirrored before easing: a quarter of the way through loop 1, `t` goes from
  // 0.25 to 0.75.
  if (loopType == LoopType::Yoyo && (loop % 2) == 1) t = 1.0f - t;
  if (curve) return (*curve)(t);
  return EvaluateEase(ease, t, overshoot, period);
}

// Frees what the callbacks captured; a captured handle to this tween would otherwise keep the core
// alive in a cycle.
void TweenCore::ClearCallbacks() {
  onStart.reset();
  onPlay.reset();
  onUpdate.reset();
  onStepComplete.reset();
  onComplete.reset();
  onKill.reset();
  curve.reset();
}

}  // namespace dm::detail
