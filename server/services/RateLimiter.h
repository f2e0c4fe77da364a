#pragma once
// Token buckets keyed by a caller (an account, an address): `burst` requests at once, then
// `perSecond` on average. The table is bounded; when full, idle buckets go first and, with
// none idle, a new caller is refused rather than the table grown.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace dm::services {

class RateLimiter {
 public:
  RateLimiter(double perSecond, double burst, size_t maxKeys = 100000)
      : perSecond_(perSecond), burst_(burst), maxKeys_(maxKeys) {}

  // True when `key` may make one more request at `nowSeconds` (takes it).
  bool Allow(const std::string& key, double nowSeconds);
  // 0 turns the limit off.
  bool enabled() const { return perSecond_ > 0; }

 private:
  struct Bucket {
    double tokens;
    double updated;
  };
  double perSecond_;
  double burst_;
  size_t maxKeys_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace dm::services
