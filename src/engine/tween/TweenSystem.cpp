/*
 * Keeps the list of running tweens for the current runtime and steps them once a frame. Add only
 * appends, PostLateUpdate advances the entries and then Compact drops those that are inactive or
 * nested. Killing never erases from the list, so the counting and matching methods have to skip
 * such entries themselves until the next Compact.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace dm {

TweenSystem* TweenSystem::Get() {
  Runtime* rt = Runtime::Current();
  if (rt == nullptr) return nullptr;
  if (auto* s = rt->GetSystem<TweenSystem>()) return s;
  return rt->AddSystem<TweenSystem>();
}

TweenSystem* TweenSystem::Find() {
  Runtime* rt = Runtime::Current();
  return rt == nullptr ? nullptr : rt->GetSystem<TweenSystem>();
}

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

void TweenSystem::PostLateUpdate() {
  const float gameDelta = Time::deltaTime();
  const float realDelta = Time::unscaledDeltaTime();
  // Tweens made by callbacks during this pass start next frame. The list only grows
  // during the pass, so the pointers stay owned by it.
  const size_t count = tweens_.size();
  // Goes by index because a callback may append and make the vector reallocate, which would
  // invalidate iterators. Erasing waits until after the loop for the same reason: it would shift
  // the indices.
  for (size_t i = 0; i < count; ++i) {
    detail::TweenCore* t = tweens_[i].get();
    if (!t->active || t->nested) continue;
    t->Update(t->independentUpdate ? realDelta : gameDelta);
  }
  Compact();
}

void TweenSystem::Compact() {
  std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& t) { return !t->active || t->nested; });
}

template <class Match>
int TweenSystem::KillWhere(const Match& match, bool complete) {
  // Callbacks may start new tweens (they survive) or kill others; work on a copy.
  const std::vector<std::shared_ptr<detail::TweenCore>> snapshot = tweens_;
  int killed = 0;
  for (const auto& t : snapshot) {
    // Tested again for each entry, since a callback from an earlier one may have ended or nested
    // this tween after the copy was made. The copy's shared pointers keep the tween alive through
    // its own callbacks.
    if (!t->active || t->nested || !match(*t)) continue;
    // Completing has to come before the kill, so that the tween can still reach its end values.
    if (complete) t->Complete(false);
    t->Kill(true);
    ++killed;
  }
  return killed;
}

int TweenSystem::Kill(const void* target, bool complete) {
  // Without this check, null would match the tweens whose own target is null.
  if (target == nullptr) return 0;
  return KillWhere([target](const detail::TweenCore& t) { return t.target == target; }, complete);
}

int TweenSystem::KillById(std::string_view id, bool complete) {
  return KillWhere([id](const detail::TweenCore& t) { return t.id == id; }, complete);
}

int TweenSystem::KillAll(bool complete) {
  return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

bool TweenSystem::IsTweening(const void* target, bool alsoCheckIfPlaying) const {
  if (target == nullptr) return false;
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<detail::TweenCore>& t) {
    return t->active && !t->nested && t->target == target && (!alsoCheckIfPlaying || t->IsPlaying());
  });
}

int TweenSystem::PlayingCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<detail::TweenCore>& t) {
    return !t->nested && t->IsPlaying();
  }));
}

int TweenSystem::ActiveCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<detail::TweenCore>& t) {
    return t->active && !t->nested;
  }));
}

}  // namespace dm
