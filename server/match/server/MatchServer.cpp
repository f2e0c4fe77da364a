/*
 * Runs the life cycle of the match server around one shared state object, whose presence is what
 * marks the server as running. Start builds the queue, the room directory and the hosts in a local
 * object and publishes it only when everything has succeeded, so a failed start leaves the server
 * stopped. Stop takes the same parts down in reverse order. One mutex serializes these calls with
 * the queries, so a query made during a start or stop waits for it to finish.
 */
#include "match/server/MatchServer.h"

#include <mutex>

#include <algorithm>

#include "match/server/HostWorker.h"
#include "match/server/RedisMatchQueue.h"

namespace dm::match {
namespace {

// ENet's initialization is global to the process, so all servers in it share this one call.
void InitializeEnetOnce() {
  static std::once_flag once;
  std::call_once(once, [] { enet_initialize(); });
}

}  // namespace

struct MatchServer::Impl {
  std::mutex mutex;  // Start and Stop
  std::unique_ptr<ServerShared> shared;
  uint16_t port = 0;
};

MatchServer::MatchServer() : impl_(std::make_unique<Impl>()) {}

MatchServer::~MatchServer() { Stop(); }

bool MatchServer::Start(const ServerOptions& options, std::string* error) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->shared) {
    if (error) *error = "the match server already runs";
    return false;
  }
  if (options.hosts < 1 || options.hosts > 64) {
    if (error) *error = "hosts must be 1 to 64";
    return false;
  }
  // The last host listens on port + hosts - 1: from port 65530, six hosts end at 65535 and fit,
  // while seven are refused.
  if (options.port != 0 && static_cast<int>(options.port) + options.hosts - 1 > 65535) {
    if (error) *error = "not enough ports above " + std::to_string(options.port);
    return false;
  }
  InitializeEnetOnce();
  auto shared = std::make_unique<ServerShared>();
  shared->options = options;
  if (options.redis.empty()) {
    shared->queue = std::make_unique<LocalMatchQueue>();
  } else {
    RedisQueueOptions cluster;
    if (!ParseHostPort(options.redis, &cluster.host, &cluster.port)) {
      if (error) *error = "redis address must be HOST:PORT, not " + options.redis;
      return false;
    }
    if (!ParseHostPort(options.advertise, &cluster.advertiseHost, &cluster.advertisePort)) {
      if (error) *error = "a cluster node needs --advertise HOST:PORT (where players reach it)";
      return false;
    }
    // The lower bounds override smaller settings: a ticket lifetime of 50 ms becomes 300.
    cluster.ticketTtlMs = std::max(options.clusterTicketTtlMs, 300);
    cluster.holdMs = std::max(options.clusterHoldMs, 100);
    // A raw pointer is enough: moving the unique_ptr into impl_ later leaves the object at the
    // same address, and Stop destroys the queue before it.
    ServerShared* log = shared.get();
    cluster.log = [log](const std::string& line) { log->Log(line); };
    auto queue = std::make_unique<RedisMatchQueue>(cluster);
    if (!queue->Start(error)) return false;
    shared->Log("match node " + options.advertise + " joined the cluster at redis " + options.redis);
    shared->queue = std::move(queue);
  }
  shared->rooms = std::make_unique<LocalRoomDirectory>();
  for (int i = 0; i < options.hosts; ++i) {
    auto worker = std::make_unique<HostWorker>(*shared, i);
    const uint16_t port = options.port == 0 ? 0 : static_cast<uint16_t>(options.port + i);
    if (!worker->Bind(options.bind, port, error)) return false;
    shared->workers.push_back(std::move(worker));
  }
  impl_->port = shared->workers.front()->Port();
  std::string ports;
  for (const auto& worker : shared->workers) ports += (ports.empty() ? "" : ",") + std::to_string(worker->Port());
  shared->Log("match server listening on " + options.bind + ":" + std::to_string(impl_->port) + " (hosts " +
              std::to_string(options.hosts) + ", ports " + ports + ", at most " + std::to_string(options.maxRooms) +
              " rooms)");
  // Threads start only once every host is bound and in the vector, so no thread sees the list
  // while it still grows.
  for (auto& worker : shared->workers) worker->StartThread();
  impl_->shared = std::move(shared);
  return true;
}

void MatchServer::Stop() {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->shared) return;
  // Every host is told to stop before the first join, so they wind down side by side rather than
  // one after another.
  for (auto& worker : impl_->shared->workers) worker->RequestStop();
  for (auto& worker : impl_->shared->workers) worker->Join();
  impl_->shared->Log("match server stopped");
  // Workers go first because they hold a reference to the shared state, including the queue and
  // rooms.
  impl_->shared->workers.clear();
  impl_->shared->queue.reset();  // a cluster node takes its tickets out of the shared queue
  impl_->shared.reset();
  impl_->port = 0;
}

bool MatchServer::Running() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->shared != nullptr;
}

uint16_t MatchServer::Port() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->port;
}

Stats MatchServer::GetStats() const {
  std::lock_guard lock(impl_->mutex);
  Stats stats;
  const ServerShared* shared = impl_->shared.get();
  // A stopped server reports all zeros.
  if (shared == nullptr) return stats;
  stats.rooms = shared->rooms->Count();
  stats.waiting = shared->queue->Waiting();
  // The hosts keep running while these counters are read one by one, so the figures may not belong
  // to exactly the same moment.
  for (const auto& worker : shared->workers) stats.peers += static_cast<uint64_t>(worker->PeerCount());
  stats.roomsOpened = shared->roomsOpened.load();
  stats.messagesRelayed = shared->messagesRelayed.load();
  stats.bytesRelayed = shared->bytesRelayed.load();
  stats.peersDropped = shared->peersDropped.load();
  stats.strayRelays = shared->strayRelays.load();
  return stats;
}

}  // namespace dm::match
