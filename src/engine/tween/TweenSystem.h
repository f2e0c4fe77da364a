#pragma once
// Runs every tween once per frame, after LateUpdate: game-time tweens by the scaled frame
// time, real-time ones (SetUpdate(true)) by the unscaled frame time.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/RuntimeSystem.h"

namespace dm {

namespace detail {
class TweenCore;
}

class TweenSystem : public RuntimeSystem {
 public:
  TweenSystem() = default;
  ~TweenSystem() override = default;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The system of the current runtime, added to it when absent; null with no runtime.
  static TweenSystem* Get();
  // The system of the current runtime if it has one; never adds it.
  static TweenSystem* Find();

  void PostLateUpdate() override;

  // Starts running a new tween (creating one does this).
  void Add(std::shared_ptr<detail::TweenCore> tween);

  // These act on tweens that are not inside a sequence; they return how many matched.
  int Kill(const void* target, bool complete);
  int KillById(std::string_view id, bool complete);
  int KillAll(bool complete);
  bool IsTweening(const void* target, bool alsoCheckIfPlaying) const;
  int PlayingCount() const;
  int ActiveCount() const;

 private:
  template <class Match>
  int KillWhere(const Match& match, bool complete);
  void Compact();

  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

}  // namespace dm
