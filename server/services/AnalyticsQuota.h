#pragma once
// How much analytics the server takes in: per install, events and bytes per hour; for
// everyone together, events and bytes per minute. Counted in fixed windows in memory
// (a restart forgives), which is all a flood needs: the stored total is bounded apart
// by the retention limit of ServicesDb.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace dm::services {

struct AnalyticsQuotaConfig {
  std::int64_t installEventsPerHour = 5000;
  std::int64_t installBytesPerHour = 2 * 1024 * 1024;
  std::int64_t globalEventsPerMinute = 20000;
  std::int64_t globalBytesPerMinute = 4 * 1024 * 1024;
  std::size_t maxTrackedInstalls = 100000;
};

class AnalyticsQuota {
 public:
  enum class Verdict { Take, InstallOverQuota, ServerOverQuota };
  struct Answer {
    Verdict verdict = Verdict::Take;
    int retryAfterSeconds = 0;  // when not Take: when the window that refused ends
  };

  explicit AnalyticsQuota(AnalyticsQuotaConfig config = {}) : config_(config) {}

  // Counts the batch when it fits both quotas; a refused batch counts nothing.
  Answer Take(const std::string& uuid, std::int64_t events, std::int64_t bytes, std::int64_t nowSeconds);

 private:
  struct Window {
    std::int64_t start = 0;
    std::int64_t events = 0;
    std::int64_t bytes = 0;
  };

  static void Roll(Window& window, std::int64_t length, std::int64_t now);

  AnalyticsQuotaConfig config_;
  std::mutex mutex_;
  Window global_;
  std::unordered_map<std::string, Window> installs_;
};

}  // namespace dm::services
