#pragma once
// Brings the answers of platform services (HTTP requests, the real-time match client) onto
// the game thread: each frame, in EarlyUpdate, it delivers whatever has arrived. The game
// never sees a callback on another thread.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/platform/Http.h"

namespace dm {

class PlatformSystem : public RuntimeSystem {
 public:
  PlatformSystem() = default;
  // Drops undelivered answers and abandons requests still running.
  ~PlatformSystem() override;

  // The runtime's platform system, added to Runtime::Get() when it has none.
  static PlatformSystem* Get();

  void EarlyUpdate() override;

  // Runs `task` on the game thread at the start of the next frame. Safe from any thread.
  void RunOnGameThread(std::function<void()> task);
  // Calls `callback` on the game thread once `request` has its answer.
  void Track(std::shared_ptr<PendingHttp> request, Http::Callback callback);
  // Requests whose answer is not delivered yet.
  int pendingRequests() const { return static_cast<int>(requests_.size()); }

 private:
  struct Pending {
    std::shared_ptr<PendingHttp> request;
    Http::Callback callback;
  };
  std::vector<Pending> requests_;
  std::mutex tasksMutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace dm
