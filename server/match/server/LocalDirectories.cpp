// The in-process queue and room directory.
#include "match/server/MatchQueue.h"
#include "match/server/RoomDirectory.h"

namespace dm::match {

std::optional<Ticket> LocalMatchQueue::PairOrEnqueue(const Ticket& newcomer) {
  std::lock_guard lock(mutex_);
  // The lookup and the erase share one lock, which is what keeps a ticket from going to two
  // newcomers. When a pair is made, the newcomer is never stored, so it has nothing to cancel or
  // expire.
  if (!waiting_.empty()) {
    Ticket oldest = waiting_.begin()->second;
    waiting_.erase(waiting_.begin());
    return oldest;
  }
  waiting_.emplace(newcomer.id, newcomer);
  return std::nullopt;
}

bool LocalMatchQueue::Cancel(uint64_t ticketId) {
  std::lock_guard lock(mutex_);
  return waiting_.erase(ticketId) > 0;
}

std::vector<Ticket> LocalMatchQueue::Expire(int host, uint64_t queuedBeforeMs) {
  std::lock_guard lock(mutex_);
  std::vector<Ticket> expired;
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    // Tickets of all hosts share this map, so the scan covers every entry. The comparison is
    // strict: a ticket queued exactly at queuedBeforeMs stays.
    if (it->second.peer.host == host && it->second.queuedAtMs < queuedBeforeMs) {
      expired.push_back(it->second);
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
  return expired;
}

std::size_t LocalMatchQueue::Waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

uint32_t LocalRoomDirectory::Open(const std::vector<Participant>& participants, std::size_t maxRooms) {
  std::lock_guard lock(mutex_);
  // Zero means the directory is full, so no room may ever carry that id.
  if (rooms_.size() >= maxRooms) return 0;
  uint32_t id = nextId_;
  while (id == 0 || rooms_.count(id) != 0) ++id;  // wraps after four billion rooms
  // After id 4294967295 this wraps to 0, and the next call skips 0 and tries 1.
  nextId_ = id + 1;
  rooms_.emplace(id, participants);
  return id;
}

bool LocalRoomDirectory::Close(uint32_t roomId) {
  std::lock_guard lock(mutex_);
  return rooms_.erase(roomId) > 0;
}

std::size_t LocalRoomDirectory::Count() const {
  std::lock_guard lock(mutex_);
  return rooms_.size();
}

}  // namespace dm::match
