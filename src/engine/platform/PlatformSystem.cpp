#include "engine/platform/PlatformSystem.h"

#include "engine/core/Runtime.h"
#include "engine/services/RealTimeMultiplayerClient.h"

namespace dm {

PlatformSystem::~PlatformSystem() {
  if (requests_.empty()) return;
  for (Pending& p : requests_) p.request->Abandon("the game is shutting down");
  requests_.clear();
  // Abandoned workers close their sockets at once; give them a moment so none outlives us.
  Http::WaitForAbandoned(1.0f);
}

PlatformSystem* PlatformSystem::Get() {
  Runtime& runtime = Runtime::Get();
  if (auto* existing = runtime.GetSystem<PlatformSystem>()) return existing;
  return runtime.AddSystem<PlatformSystem>();
}

void PlatformSystem::RunOnGameThread(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(tasksMutex_);
  tasks_.push_back(std::move(task));
}

void PlatformSystem::Track(std::shared_ptr<PendingHttp> request, Http::Callback callback) {
  requests_.push_back({std::move(request), std::move(callback)});
}

void PlatformSystem::EarlyUpdate() {
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks.swap(tasks_);
  }
  for (auto& task : tasks) {
    if (task) task();
  }

  // Callbacks may start new requests; those are looked at from the next frame on.
  std::vector<std::pair<Http::Callback, HttpResponse>> ready;
  for (size_t i = 0; i < requests_.size();) {
    HttpResponse response;
    if (requests_[i].request->Poll(response)) {
      ready.emplace_back(std::move(requests_[i].callback), std::move(response));
      requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (auto& [callback, response] : ready) {
    if (callback) callback(response);
  }

  // The match client's news reaches its room listener here, on the game thread.
  if (RealTimeMultiplayerClient* match = RealTimeMultiplayerClient::Current()) match->Service();
}

}  // namespace dm
