#pragma once
// The quick-match queue of a cluster of match nodes, kept in Redis so a player on any node
// meets the oldest waiting player on any node.
//
// In Redis: a sorted set of waiting tickets (score: a cluster-wide sequence, so oldest
// first) and, per ticket, a key naming its node's advertised address with a time-to-live.
// The node refreshes the keys of its own tickets; when a node dies its keys lapse and the
// next pairing sweeps its tickets out of the set. Pairing is one Lua script, so two nodes
// never take the same ticket. A room always opens on the node of the waiting player: a
// newcomer whose oldest opponent waits elsewhere is told to go there.
//
// Each node keeps its own tickets' players here too (which peer, which participant), since
// only the node that holds a connection can use them.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "match/server/MatchQueue.h"

struct redisContext;

namespace dm::match {

struct RedisQueueOptions {
  std::string host = "127.0.0.1";
  uint16_t port = 6379;
  std::string advertiseHost;  // where players reach this node
  uint16_t advertisePort = 0;
  int ticketTtlMs = 6000;     // refreshed every third of it
  int holdMs = 5000;          // a ticket is kept this long for the newcomer sent to its node
  std::function<void(const std::string&)> log;
};

class RedisMatchQueue final : public MatchQueue {
 public:
  explicit RedisMatchQueue(RedisQueueOptions options);
  ~RedisMatchQueue() override;
  RedisMatchQueue(const RedisMatchQueue&) = delete;
  RedisMatchQueue& operator=(const RedisMatchQueue&) = delete;

  // Connects, loads the pairing script and starts refreshing; false with `error` set.
  bool Start(std::string* error);

  Pairing PairOrEnqueue(const Ticket& newcomer) override;
  bool Cancel(uint64_t ticketId) override;
  std::vector<Ticket> Expire(int host, uint64_t queuedBeforeMs) override;
  // Tickets waiting in the whole cluster.
  std::size_t Waiting() const override;

 private:
  std::string Member(uint64_t ticketId) const;
  bool EnsureConnected();  // with mutex_ held
  void Forget(const std::string& member);  // with mutex_ held
  void RefreshLoop();
  void Log(const std::string& line) const;

  const RedisQueueOptions options_;
  const std::string node_;  // "host:port" as advertised
  const std::string memberPrefix_;  // of this process's tickets in the shared queue
  mutable std::mutex mutex_;
  redisContext* redis_ = nullptr;
  std::map<uint64_t, Ticket> mine_;  // this node's waiting tickets, by id
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stopping_ = false;
  std::thread refresher_;
};

// "HOST:PORT" into its parts; false when either is missing or the port is not 1-65535.
bool ParseHostPort(const std::string& text, std::string* host, uint16_t* port);

}  // namespace dm::match
