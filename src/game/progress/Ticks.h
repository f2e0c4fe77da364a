#pragma once
// Local wall-clock time as ticks: 100 ns intervals since 0001-01-01 00:00 of the local
// calendar, with no time-zone mark.
#include <cstdint>

namespace dm::game {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksAt1970 = 621'355'968'000'000'000;

// Now, in local wall-clock ticks. Tests may replace the clock.
std::int64_t LocalNowTicks();
void SetClockForTests(std::int64_t (*clock)());

}  // namespace dm::game
