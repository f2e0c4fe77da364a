#pragma once
// How much analytics the server takes in: per install, events and bytes per hour; for
// everyone together, events and bytes per minute. Counted in fixed windows (aligned to the
// clock) kept in the database, so several servers sharing one database share the quotas
// too: an install sending to two servers behind a load balancer gets one hour's worth,
// not two. The stored total is bounded apart by the retention limit of ServicesDb.
#include <cstdint>
#include <mutex>
#include <string>

#include "services/SqlDatabase.h"

namespace dm::services {

struct AnalyticsQuotaConfig {
  std::int64_t installEventsPerHour = 5000;
  std::int64_t installBytesPerHour = 2 * 1024 * 1024;
  std::int64_t globalEventsPerMinute = 20000;
  std::int64_t globalBytesPerMinute = 4 * 1024 * 1024;
};

class AnalyticsQuota {
 public:
  enum class Verdict { Take, InstallOverQuota, ServerOverQuota };
  struct Answer {
    Verdict verdict = Verdict::Take;
    int retryAfterSeconds = 0;  // when not Take: when the window that refused ends
  };

  AnalyticsQuota(AnalyticsQuotaConfig config, SqlDatabase& db) : config_(config), db_(db) {}

  // Counts the batch when it fits both quotas; a refused batch counts nothing. A batch the
  // database cannot count is taken (storing it will fail and say so).
  Answer Take(const std::string& uuid, std::int64_t events, std::int64_t bytes, std::int64_t nowSeconds);

 private:
  AnalyticsQuotaConfig config_;
  SqlDatabase& db_;
  std::mutex mutex_;
  std::int64_t lastForget_ = 0;  // when the windows of past hours were last deleted
};

}  // namespace dm::services
