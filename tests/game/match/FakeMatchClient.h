#pragma once
// An in-memory real-time client: the test plays the match service and the opponent. What
// the game sends is recorded; what the service reports is queued and reaches the room
// listener only from Service(), once a frame, as with the real client.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/RealTimeMultiplayerClient.h"

namespace dm::game::testing {

struct FakeMatchService {
  bool signedIn = true;
  MatchParticipant self{"p-self", "Alice"};
  std::vector<MatchParticipant> participants;
  std::vector<std::vector<std::uint8_t>> sent;
  int quickGames = 0;
  int leaves = 0;
  RealTimeRoomListener* listener = nullptr;
  std::vector<std::function<void(RealTimeRoomListener&)>> pending;

  void Queue(std::function<void(RealTimeRoomListener&)> report) { pending.push_back(std::move(report)); }
  // The room forms with `opponent`, this player first in the room's order or second.
  void FormRoom(const MatchParticipant& opponent, bool selfFirst) {
    participants = selfFirst ? std::vector<MatchParticipant>{self, opponent}
                             : std::vector<MatchParticipant>{opponent, self};
    const std::string id = opponent.participantId;
    Queue([](RealTimeRoomListener& l) { l.OnRoomSetupProgress(20.0f); });
    Queue([id](RealTimeRoomListener& l) { l.OnPeersConnected({id}); });
    Queue([](RealTimeRoomListener& l) { l.OnRoomConnected(true); });
  }
  void FromOpponent(std::vector<std::uint8_t> data) {
    const std::string sender = participants.empty() ? "" : participants[0].participantId;
    Queue([data = std::move(data), sender](RealTimeRoomListener& l) { l.OnRealTimeMessageReceived(true, sender, data); });
  }
  // Messages of one type byte the game sent, in order.
  std::vector<std::vector<std::uint8_t>> SentOfType(std::uint8_t type) const {
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& m : sent) {
      if (!m.empty() && m[0] == type) out.push_back(m);
    }
    return out;
  }
};

class FakeMatchClient : public RealTimeMultiplayerClient {
 public:
  explicit FakeMatchClient(std::shared_ptr<FakeMatchService> service) : s_(std::move(service)) {}

  bool IsSignedIn() const override { return s_->signedIn; }
  void CreateQuickGame(int minOpponents, int maxOpponents, int variant, RealTimeRoomListener* listener) override {
    ++s_->quickGames;
    s_->listener = listener;
  }
  bool SendReliableMessageToAll(const std::vector<std::uint8_t>& data) override {
    if (s_->participants.empty()) return false;
    s_->sent.push_back(data);
    return true;
  }
  std::vector<MatchParticipant> GetConnectedParticipants() const override { return s_->participants; }
  MatchParticipant GetSelf() const override { return s_->self; }
  std::string LocalDisplayName() const override { return s_->self.displayName; }
  std::string LocalPlayerId() const override { return s_->self.participantId; }
  void LeaveRoom() override {
    ++s_->leaves;
    s_->participants.clear();
  }
  void Service() override {
    std::vector<std::function<void(RealTimeRoomListener&)>> reports;
    reports.swap(s_->pending);
    for (auto& report : reports) {
      if (s_->listener != nullptr) report(*s_->listener);
    }
  }

 private:
  std::shared_ptr<FakeMatchService> s_;
};

}  // namespace dm::game::testing
