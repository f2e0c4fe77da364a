#include "game/progress/Ticks.h"

#include <chrono>
#include <ctime>

namespace dm::game {
namespace {
std::int64_t (*g_clock)() = nullptr;

std::int64_t SystemLocalTicks() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  // Seconds since 1970 as read off the local calendar (the UTC offset folded in).
  const std::int64_t localSeconds = static_cast<std::int64_t>(secs) + local.tm_gmtoff;
  const auto sub = duration_cast<microseconds>(now.time_since_epoch()).count() % 1'000'000;
  return kTicksAt1970 + localSeconds * kTicksPerSecond + sub * 10;
}
}  // namespace

std::int64_t LocalNowTicks() { return g_clock != nullptr ? g_clock() : SystemLocalTicks(); }

void SetClockForTests(std::int64_t (*clock)()) { g_clock = clock; }

}  // namespace dm::game
