#pragma once
// Every open room of the server: its id and participants in room order. Behind an
// interface so a cluster of match nodes can keep one directory in a shared store.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "match/protocol/MatchProtocol.h"

namespace dm::match {

class RoomDirectory {
 public:
  virtual ~RoomDirectory() = default;
  // A new room's id (never 0), or 0 when `maxRooms` rooms are already open.
  virtual uint32_t Open(const std::vector<Participant>& participants, std::size_t maxRooms) = 0;
  // True for the call that closed the room; false when it was closed already.
  virtual bool Close(uint32_t roomId) = 0;
  virtual std::size_t Count() const = 0;
};

class LocalRoomDirectory final : public RoomDirectory {
 public:
  uint32_t Open(const std::vector<Participant>& participants, std::size_t maxRooms) override;
  bool Close(uint32_t roomId) override;
  std::size_t Count() const override;

 private:
  mutable std::mutex mutex_;
  uint32_t nextId_ = 1;
  std::unordered_map<uint32_t, std::vector<Participant>> rooms_;
};

}  // namespace dm::match
