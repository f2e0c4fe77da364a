#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace dm::detail {
namespace {

// Loops passed one by one in a single frame (each sends its callbacks); beyond this,
// after a long stall, the earlier ones are skipped.
constexpr int kMaxLoopPassesPerUpdate = 64;

}  // namespace

bool SequenceCore::CanEdit(const char* what) const {
  if (!active) return false;
  if (startupDone) {
    Log::Error(std::string("Sequence.") + what + ": the sequence has already started and cannot change");
    return false;
  }
  if (nested) {
    Log::Error(std::string("Sequence.") + what + ": the sequence is inside another one and cannot change");
    return false;
  }
  return true;
}

bool SequenceCore::Adopt(const std::shared_ptr<TweenCore>& t, const char* what) {
  const std::string where = std::string("Sequence.") + what + ": ";
  if (!t) {
    Log::Error(where + "no tween given");
    return false;
  }
  if (t.get() == this) {
    Log::Error(where + "a sequence cannot hold itself");
    return false;
  }
  if (!t->active) {
    Log::Warning(where + "the tween was already killed");
    return false;
  }
  if (t->nested) {
    Log::Error(where + "the tween is already inside a sequence");
    return false;
  }
  if (t->startupDone) {
    Log::Error(where + "the tween has already started");
    return false;
  }
  if (t->loops < 0) {
    Log::Warning(where + "an endless tween inside a sequence plays once");
    t->loops = 1;
  }
  t->nested = true;
  t->parent = weak_from_this();
  t->playing = false;
  t->playPending = false;
  t->autoKill = false;
  t->delayComplete = true;
  // The whole sequence stops when an object that one of its tweens moves is gone.
  for (const Ref<Object>& link : t->links) AddLink(link);
  return true;
}

void SequenceCore::Place(float start, const std::shared_ptr<TweenCore>& t) {
  const float end = start + std::max(0.0f, t->duration) * static_cast<float>(t->loops);
  items_.push_back(Item{start, end, t, nullptr});
  lastInsertTime_ = start;
  duration = std::max(duration, end);
}

void SequenceCore::Insert(float atTime, const std::shared_ptr<TweenCore>& t) {
  if (!CanEdit("Insert") || !Adopt(t, "Insert")) return;
  const float start = std::max(0.0f, atTime) + std::max(0.0f, t->delay);
  t->delay = 0.0f;
  Place(start, t);
}

void SequenceCore::Append(const std::shared_ptr<TweenCore>& t) {
  if (!CanEdit("Append") || !Adopt(t, "Append")) return;
  const float start = duration + std::max(0.0f, t->delay);
  t->delay = 0.0f;
  Place(start, t);
}

void SequenceCore::Join(const std::shared_ptr<TweenCore>& t) {
  if (!CanEdit("Join") || !Adopt(t, "Join")) return;
  const float start = lastInsertTime_ + std::max(0.0f, t->delay);
  t->delay = 0.0f;
  Place(start, t);
}

void SequenceCore::Prepend(const std::shared_ptr<TweenCore>& t) {
  if (!CanEdit("Prepend") || !Adopt(t, "Prepend")) return;
  const float start = std::max(0.0f, t->delay);
  t->delay = 0.0f;
  const float length = start + std::max(0.0f, t->duration) * static_cast<float>(t->loops);
  Shift(length);
  duration += length;
  items_.push_back(Item{start, length, t, nullptr});
  lastInsertTime_ = start;
}

void SequenceCore::AppendInterval(float seconds) {
  if (!CanEdit("AppendInterval")) return;
  duration += std::max(0.0f, seconds);
}

void SequenceCore::PrependInterval(float seconds) {
  if (!CanEdit("PrependInterval")) return;
  const float s = std::max(0.0f, seconds);
  Shift(s);
  duration += s;
}

void SequenceCore::InsertCallback(float atTime, Callback callback) {
  if (!CanEdit("InsertCallback") || !callback) return;
  const float at = std::max(0.0f, atTime);
  items_.push_back(Item{at, at, nullptr, std::move(callback)});
  duration = std::max(duration, at);
}

void SequenceCore::AppendCallback(Callback callback) { InsertCallback(duration, std::move(callback)); }

void SequenceCore::PrependCallback(Callback callback) { InsertCallback(0.0f, std::move(callback)); }

void SequenceCore::Shift(float seconds) {
  for (Item& it : items_) {
    it.start += seconds;
    it.end += seconds;
  }
  lastInsertTime_ += seconds;
}

void SequenceCore::Startup() {
  // Children are visited in order of their start, so a later tween on the same value
  // reads its start after the earlier one has finished.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
  if (loopType == LoopType::Incremental) {
    Log::Warning("Sequence: incremental loops are played as restart loops");
    loopType = LoopType::Restart;
  }
}

float SequenceCore::TimelineAt(int loop, float pos) const {
  if (duration <= 0.0f) return 0.0f;
  return std::clamp(EasedFraction(loop, pos) * duration, 0.0f, duration);
}

void SequenceCore::Apply(int fromLoop, float /*fromPos*/, int toLoop, float toPos, GotoMode mode) {
  // In play, every loop boundary passed is played out, so its callbacks are sent and a
  // restart loop rewinds its children before the next loop. Jumps go straight there.
  if (mode == GotoMode::Update && toLoop != fromLoop) {
    const bool yoyo = loopType == LoopType::Yoyo;
    int k = fromLoop;
    if (std::abs(toLoop - k) > kMaxLoopPassesPerUpdate) {
      k = toLoop > k ? toLoop - kMaxLoopPassesPerUpdate : toLoop + kMaxLoopPassesPerUpdate;
    }
    while (k != toLoop) {
      if (toLoop > k) {
        RunTimeline(TimelineAt(k, duration), mode);
        if (!active) return;
        ++k;
        if (!yoyo) {
          RunTimeline(0.0f, GotoMode::Silent);
          atCycleStart_ = true;  // also when the loop was already at 0 (no length)
        }
      } else {
        RunTimeline(TimelineAt(k, 0.0f), mode);
        if (!active) return;
        --k;
        if (!yoyo) RunTimeline(duration, GotoMode::Silent);
      }
      if (!active) return;
    }
  }
  RunTimeline(TimelineAt(toLoop, toPos), mode);
}

void SequenceCore::RunTimeline(float to, GotoMode mode) {
  const float from = timeline_;
  const bool fireInserted = mode == GotoMode::Update || mode == GotoMode::JumpWithCallbacks;
  if (to >= from) {
    const bool includeStart = atCycleStart_;
    atCycleStart_ = false;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (!Continues()) return;
      const Item& it = items_[i];
      const float s = it.start;
      const float e = it.end;
      const bool atStartEdge = includeStart && s == from;
      if (it.callback) {
        if (fireInserted && ((s > from && s <= to) || atStartEdge)) {
          const Callback cb = it.callback;
          FireCallback(cb);
        }
        continue;
      }
      if (e < from || s > to) continue;
      if (e == from && !atStartEdge) continue;  // finished on an earlier pass
      const std::shared_ptr<TweenCore> child = it.tween;
      GotoChild(*child, to - s, true, false, mode);
    }
  } else {
    for (size_t i = items_.size(); i-- > 0;) {
      if (!Continues()) return;
      const Item& it = items_[i];
      const float s = it.start;
      const float e = it.end;
      if (it.callback) {
        if (fireInserted && s < from && s >= to) {
          const Callback cb = it.callback;
          FireCallback(cb);
        }
        continue;
      }
      if (s > from || e < to) continue;
      if (s == from && e > s) continue;  // already at its start
      if (!it.tween->startupDone) continue;  // never ran: nothing to undo
      const std::shared_ptr<TweenCore> child = it.tween;
      GotoChild(*child, to - s, false, to < s, mode);
    }
  }
  if (!active) return;
  timeline_ = to;
  // Rewound to the start (by a restart loop, Rewind or a sequence around this one):
  // what stands at 0 is due again when it plays forward.
  if (mode == GotoMode::Silent && to <= 0.0f && to < from) atCycleStart_ = true;
}

bool SequenceCore::Continues() {
  if (!active) return false;
  // A callback earlier in this pass may have destroyed an object the rest would move.
  if (!LinksAlive()) {
    Kill(false);
    return false;
  }
  return true;
}

void SequenceCore::GotoChild(TweenCore& child, float localTime, bool forward, bool beforeStart, GotoMode mode) {
  const float full = child.FullDuration();
  const bool done = forward ? localTime + kTimeEpsilon >= full
                            : (!beforeStart && full > 0.0f && localTime + kTimeEpsilon >= full);
  int loop = 0;
  float pos = 0.0f;
  if (done) {
    loop = child.loops - 1;
    pos = child.duration;
  } else if (child.duration > 0.0f && localTime > 0.0f) {
    loop = std::min(static_cast<int>(std::floor(localTime / child.duration)), child.loops - 1);
    pos = std::clamp(localTime - static_cast<float>(loop) * child.duration, 0.0f, child.duration);
  }
  child.Goto(loop, pos, done, mode);
}

void SequenceCore::KillChildren(bool fireOnKill) {
  // Copy first: a child's OnKill may let go of this sequence's last handle.
  const std::vector<Item> items = items_;
  for (const Item& it : items) {
    if (it.tween) it.tween->Kill(fireOnKill);
  }
}

}  // namespace dm::detail
