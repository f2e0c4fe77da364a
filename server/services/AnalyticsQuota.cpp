#include "services/AnalyticsQuota.h"

#include <algorithm>

namespace dm::services {

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kMinute = 60;
// The window of all installs together; no install id is empty.
const char* const kEveryone = "";

int SecondsLeft(std::int64_t start, std::int64_t length, std::int64_t now) {
  return static_cast<int>(std::max<std::int64_t>(1, start + length - now));
}

// Starts the scope's window afresh when the one stored is older, then adds the batch only
// if it fits: false when it does not (or a statement failed, then `failed` is set).
bool AddToWindow(SqlSession& s, const std::string& scope, std::int64_t start, std::int64_t events, std::int64_t bytes,
                 std::int64_t maxEvents, std::int64_t maxBytes, bool& failed) {
  const SqlResult roll = s.Run(
      "INSERT INTO analytics_windows (scope, started_at, events, bytes) VALUES (?, ?, 0, 0) "
      "ON CONFLICT (scope) DO UPDATE SET started_at = excluded.started_at, events = 0, bytes = 0 "
      "WHERE analytics_windows.started_at < excluded.started_at",
      {scope, start});
  const SqlResult add = s.Run(
      "UPDATE analytics_windows SET events = events + ?, bytes = bytes + ? "
      "WHERE scope = ? AND events + ? <= ? AND bytes + ? <= ? RETURNING events",
      {events, bytes, scope, events, maxEvents, bytes, maxBytes});
  failed = !roll.ok || !add.ok;
  return add.HasRow();
}

}  // namespace

AnalyticsQuota::Answer AnalyticsQuota::Take(const std::string& uuid, std::int64_t events, std::int64_t bytes,
                                            std::int64_t now) {
  const std::int64_t minute = now - now % kMinute;
  const std::int64_t hour = now - now % kHour;
  Answer answer;
  bool failed = false;
  db_.Transaction([&](SqlSession& s) {
    answer = Answer{};  // a transaction run again after a lost connection starts afresh
    if (!AddToWindow(s, kEveryone, minute, events, bytes, config_.globalEventsPerMinute, config_.globalBytesPerMinute,
                     failed)) {
      if (!failed) answer = {Verdict::ServerOverQuota, SecondsLeft(minute, kMinute, now)};
      return false;
    }
    if (!AddToWindow(s, uuid, hour, events, bytes, config_.installEventsPerHour, config_.installBytesPerHour,
                     failed)) {
      // Rolled back: the everyone-window keeps nothing of a refused batch.
      if (!failed) answer = {Verdict::InstallOverQuota, SecondsLeft(hour, kHour, now)};
      return false;
    }
    return true;
  });
  bool forget = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (now - lastForget_ >= kHour) {
      lastForget_ = now;
      forget = true;
    }
  }
  // Windows of hours gone by count nothing any more.
  if (forget) db_.Run("DELETE FROM analytics_windows WHERE started_at < ?", {hour - kHour});
  return answer;
}

}  // namespace dm::services
