#pragma once
// The largest values the economy keeps. Every counter of the progress record stays within
// these on load (a hand-edited or hostile save), on every reward and on every addition, so no
// sum can overflow a 32-bit field. They sit far beyond anything honest play reaches: a player
// earns a few hundred gold per stage.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace dm::game::economy {

// Gold, shield items and the running totals of matches won and challenge missions cleared.
inline constexpr std::int32_t kMaxGold = 999'999'999;
inline constexpr std::int32_t kMaxItems = 999'999;
inline constexpr std::int32_t kMaxScore = 999'999'999;
// The reward road and the store-review progress only ever hold small numbers: the road's
// points stay below one pass through its list (680) after every addition. The bound also
// bounds the rewards one addition can pay (the walk visits one entry per 60 to 100 points).
inline constexpr std::int32_t kMaxRewardScore = 100'000;
inline constexpr std::int32_t kMaxReviewCount = 1'000;
// The save counter stops short of the 32-bit end and then stays there: it never goes down.
inline constexpr std::int32_t kMaxSaveCount = 2'000'000'000;
// 9999-12-31 23:59:59.9999999 of the calendar the time reward counts in.
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
// One reward-code answer is refused above this much gold.
inline constexpr std::int32_t kMaxRewardGold = 100'000;

// value + add kept within [0, max], without overflowing on the way.
inline std::int32_t AddClamped(std::int32_t value, std::int64_t add, std::int32_t max) {
  const std::int64_t sum = static_cast<std::int64_t>(value) + std::clamp<std::int64_t>(add, -(std::int64_t{1} << 40),
                                                                                       std::int64_t{1} << 40);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, max));
}

}  // namespace dm::game::economy
