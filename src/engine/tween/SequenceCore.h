#pragma once
// A timeline of tweens and callbacks that plays as one tween. Tweens get fixed places
// when added: Append at the current end, Join beside the last one placed, Insert at a
// given time (a tween's own delay moves it later). The sequence's ease (linear unless
// set) bends the whole timeline. Once it has started it can no longer be changed.
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace dm::detail {

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }
  bool IsSequence() const override { return true; }

  void Insert(float atTime, const std::shared_ptr<TweenCore>& tween);
  void Append(const std::shared_ptr<TweenCore>& tween);
  void Join(const std::shared_ptr<TweenCore>& tween);
  void Prepend(const std::shared_ptr<TweenCore>& tween);
  void AppendInterval(float seconds);
  void PrependInterval(float seconds);
  void InsertCallback(float atTime, Callback callback);
  void AppendCallback(Callback callback);
  void PrependCallback(Callback callback);

 protected:
  void Startup() override;
  void Apply(int fromLoop, float fromPos, int toLoop, float toPos, GotoMode mode) override;
  void OnRewound() override { atCycleStart_ = true; }
  void KillChildren(bool fireOnKill) override;
  void Release() override { items_.clear(); }

 private:
  struct Item {
    float start = 0.0f;
    float end = 0.0f;
    std::shared_ptr<TweenCore> tween;  // or
    Callback callback;                 // a zero-length call
  };

  bool CanEdit(const char* what) const;
  bool Adopt(const std::shared_ptr<TweenCore>& tween, const char* what);
  void Place(float start, const std::shared_ptr<TweenCore>& tween);
  void Shift(float seconds);
  float TimelineAt(int loop, float pos) const;
  // False once killed or once an object it moves is gone (then it kills itself).
  bool Continues();
  // Moves every child from where the timeline stands to `to`, in order of time.
  void RunTimeline(float to, GotoMode mode);
  void GotoChild(TweenCore& child, float localTime, bool forward, bool beforeStart, GotoMode mode);

  std::vector<Item> items_;
  float lastInsertTime_ = 0.0f;
  float timeline_ = 0.0f;
  // At the start of a loop that plays forward from 0: what stands at 0 is still due.
  bool atCycleStart_ = true;
};

}  // namespace dm::detail
