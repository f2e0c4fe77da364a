#pragma once
// The quick-match queue: waiting tickets in the order they came. Behind an interface so a
// cluster of match nodes can keep one queue in a shared store.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "match/protocol/MatchProtocol.h"
#include "match/server/PeerRef.h"

namespace dm::match {

struct Ticket {
  uint64_t id = 0;  // increasing: a lower id queued earlier
  PeerRef peer;
  Participant who;
  uint64_t queuedAtMs = 0;
};

class MatchQueue {
 public:
  virtual ~MatchQueue() = default;
  // Takes the oldest waiting ticket as the newcomer's opponent, or queues the newcomer when
  // nobody waits. Atomic: a ticket is never handed to two newcomers.
  virtual std::optional<Ticket> PairOrEnqueue(const Ticket& newcomer) = 0;
  // Withdraws a waiting ticket; false when it is no longer waiting (paired or expired).
  virtual bool Cancel(uint64_t ticketId) = 0;
  // Removes and returns the tickets of `host` queued before `queuedBeforeMs`.
  virtual std::vector<Ticket> Expire(int host, uint64_t queuedBeforeMs) = 0;
  virtual std::size_t Waiting() const = 0;
};

// The queue of one server process.
class LocalMatchQueue final : public MatchQueue {
 public:
  std::optional<Ticket> PairOrEnqueue(const Ticket& newcomer) override;
  bool Cancel(uint64_t ticketId) override;
  std::vector<Ticket> Expire(int host, uint64_t queuedBeforeMs) override;
  std::size_t Waiting() const override;

 private:
  mutable std::mutex mutex_;
  std::map<uint64_t, Ticket> waiting_;  // by id, so oldest first
};

}  // namespace dm::match
