/*
 * Decides whether one more request under a key may pass, refilling that key's bucket from the
 * elapsed time only when it is asked about. One mutex covers lookup, eviction and spending, so two
 * threads cannot spend the same token.
 */
#include "services/RateLimiter.h"

#include <algorithm>

namespace dm::services {

bool RateLimiter::Allow(const std::string& key, double nowSeconds) {
  if (!enabled()) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = buckets_.find(key);
  if (it == buckets_.end()) {
    if (buckets_.size() >= maxKeys_) {
      // A bucket that has filled up again says nothing a new one would not.
      for (auto b = buckets_.begin(); b != buckets_.end();) {
        const double refilled = b->second.tokens + (nowSeconds - b->second.updated) * perSecond_;
        b = refilled >= burst_ ? buckets_.erase(b) : std::next(b);
      }
      if (buckets_.size() >= maxKeys_) return false;
    }
    it = buckets_.emplace(key, Bucket{burst_, nowSeconds}).first;
  }
  Bucket& b = it->second;
  // With burst 5 and 2 per second, 1 token left 1.5 s ago becomes 4; after 10 s it stops at 5.
  b.tokens = std::min(burst_, b.tokens + std::max(0.0, nowSeconds - b.updated) * perSecond_);
  b.updated = nowSeconds;
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

}  // namespace dm::services
