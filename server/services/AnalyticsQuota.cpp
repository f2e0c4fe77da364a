#include "services/AnalyticsQuota.h"

#include <algorithm>

namespace dm::services {

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kMinute = 60;

int SecondsLeft(std::int64_t start, std::int64_t length, std::int64_t now) {
  return static_cast<int>(std::max<std::int64_t>(1, start + length - now));
}

}  // namespace

void AnalyticsQuota::Roll(Window& w, std::int64_t length, std::int64_t now) {
  const std::int64_t windowStart = now - now % length;
  if (w.start != windowStart) w = Window{windowStart, 0, 0};
}

AnalyticsQuota::Answer AnalyticsQuota::Take(const std::string& uuid, std::int64_t events, std::int64_t bytes,
                                            std::int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  Roll(global_, kMinute, now);
  if (global_.events + events > config_.globalEventsPerMinute || global_.bytes + bytes > config_.globalBytesPerMinute) {
    return {Verdict::ServerOverQuota, SecondsLeft(global_.start, kMinute, now)};
  }
  auto it = installs_.find(uuid);
  if (it == installs_.end()) {
    if (installs_.size() >= config_.maxTrackedInstalls) {
      // Forget the installs whose hour is over; if all are current, new ones wait.
      const std::int64_t hourStart = now - now % kHour;
      for (auto i = installs_.begin(); i != installs_.end();) i = i->second.start < hourStart ? installs_.erase(i) : ++i;
      if (installs_.size() >= config_.maxTrackedInstalls) return {Verdict::ServerOverQuota, SecondsLeft(hourStart, kHour, now)};
    }
    it = installs_.emplace(uuid, Window{}).first;
  }
  Window& w = it->second;
  Roll(w, kHour, now);
  if (w.events + events > config_.installEventsPerHour || w.bytes + bytes > config_.installBytesPerHour) {
    return {Verdict::InstallOverQuota, SecondsLeft(w.start, kHour, now)};
  }
  w.events += events;
  w.bytes += bytes;
  global_.events += events;
  global_.bytes += bytes;
  return {};
}

}  // namespace dm::services
