// Three draymarch-matchd processes sharing one queue in a real redis-server: players on
// different nodes pair across nodes and race; one node killed with SIGKILL ends only its
// own rooms (its players take the lost-connection path), the other rooms race on, and its
// waiting tickets lapse by their time-to-live, so nobody is sent to the dead node.
#include <gtest/gtest.h>

#include <array>

#include "server/match/MatchTestKit.h"
#include "server/match/cluster/ClusterTestKit.h"

namespace dm::match {
namespace {

using test::Player;
using test::PumpUntil;

constexpr int kTicketTtlSeconds = 1;
// Players on the node that is killed notice the silence sooner than the game's 10 s.
constexpr int kShortPeerTimeoutMs = 4000;

// Sends a numbered message from each racer of a room to the other; Check() holds while every
// message arrived once and in order.
struct RaceLog {
  RaceLog(Player& one, Player& two) : racers{&one, &two} {}
  void SendRound() {
    for (Player* p : racers) {
      if (p->client->SendReliable({static_cast<uint8_t>(sent)})) ++accepted;
    }
    ++sent;
  }
  bool AllArrived() const {
    for (Player* p : racers) {
      if (p->Count(EventType::Message) != sent) return false;
    }
    return true;
  }
  bool InOrder() const {
    for (Player* p : racers) {
      int expected = 0;
      for (const Event& e : p->events) {
        if (e.type != EventType::Message) continue;
        if (e.data != std::vector<uint8_t>{static_cast<uint8_t>(expected)}) return false;
        ++expected;
      }
    }
    return true;
  }
  std::array<Player*, 2> racers;
  int sent = 0;
  int accepted = 0;
};

TEST(MatchNodeKill, KillingANodeEndsOnlyItsRoomsAndItsWaitingTicketsLapse) {
  test::RedisProcess redis;
  ASSERT_TRUE(redis.Start()) << "redis-server did not come up";
  std::array<test::NodeProcess, 3> nodes;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    ASSERT_TRUE(nodes[i].Start(DM_MATCHD_BIN, redis.Address(), kTicketTtlSeconds, "node" + std::to_string(i)));
  }
  test::NodeProcess& doomed = nodes[0];

  // Ben and Di ask on node 1 after Ana (node 0) and Cy (node 2) wait: each is sent on.
  Player ana(doomed.Port(), "Ana", 1500, kShortPeerTimeoutMs), ben(nodes[1].Port(), "Ben", 1500, kShortPeerTimeoutMs);
  Player cy(nodes[2].Port(), "Cy"), di(nodes[1].Port(), "Di");
  ASSERT_TRUE(test::PairUp(ana, ben));
  ASSERT_TRUE(test::PairUp(cy, di));
  EXPECT_EQ(ben.client->Participants().front().displayName, "Ana");
  EXPECT_EQ(di.client->Participants().front().displayName, "Cy");
  std::vector<Player*> racers = {&ana, &ben, &cy, &di};
  for (Player* p : racers) EXPECT_EQ(p->Count(EventType::ServerConnected), 1) << "a redirect shows";

  RaceLog doomedRace(ana, ben), livingRace(cy, di);
  for (int round = 0; round < 3; ++round) {
    doomedRace.SendRound();
    livingRace.SendRound();
  }
  ASSERT_TRUE(PumpUntil(racers, [&] { return doomedRace.AllArrived() && livingRace.AllArrived(); }));

  // Eve waits on the doomed node: her ticket is the oldest in the shared queue.
  Player eve(doomed.Port(), "Eve", 1500, kShortPeerTimeoutMs);
  eve.client->QuickMatch(1, 1, 1);
  ASSERT_TRUE(PumpUntil({&eve}, [&] { return eve.Count(EventType::RoomSetupProgress) == 1; }));
  EXPECT_EQ(test::RedisNumber(redis.Port(), "ZCARD dm:match:queue"), 1);

  doomed.Kill();
  racers.push_back(&eve);
  // Cy and Di keep racing, a round every 100 ms, while the doomed node's players find out.
  auto nextRound = std::chrono::steady_clock::now();
  auto race = [&] {
    if (std::chrono::steady_clock::now() < nextRound) return;
    livingRace.SendRound();
    nextRound += std::chrono::milliseconds(100);
  };
  ASSERT_TRUE(PumpUntil(racers, [&] {
    return ana.Count(EventType::ConnectionLost) == 1 && ben.Count(EventType::ConnectionLost) == 1 &&
           eve.Count(EventType::ConnectionLost) == 1;
  }, test::kPatienceMs, race));
  EXPECT_GT(livingRace.sent, 10);
  ASSERT_TRUE(PumpUntil(racers, [&] { return livingRace.AllArrived(); }));
  EXPECT_EQ(livingRace.accepted, 2 * livingRace.sent);
  EXPECT_TRUE(livingRace.InOrder());
  for (Player* p : {&cy, &di}) {
    EXPECT_EQ(p->Count(EventType::ConnectionLost) + p->Count(EventType::PeersDisconnected) +
                  p->Count(EventType::ParticipantLeft),
              0)
        << p->client->Self().displayName;
  }

  // Eve's ticket lapsed with nobody refreshing it: Fay is not sent to the dead node but
  // waits, and Gus on another node meets her.
  ASSERT_TRUE(PumpUntil({}, [&] { return test::RedisNumber(redis.Port(), "KEYS dm:match:ticket:*") == 0; },
                        test::kPatienceMs, [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }));
  Player fay(nodes[1].Port(), "Fay"), gus(nodes[2].Port(), "Gus");
  ASSERT_TRUE(test::PairUp(fay, gus));
  EXPECT_EQ(gus.client->Participants().front().displayName, "Fay");
  EXPECT_EQ(fay.Count(EventType::ConnectFailed) + gus.Count(EventType::ConnectFailed), 0);
  EXPECT_EQ(test::RedisNumber(redis.Port(), "ZCARD dm:match:queue"), 0);
  EXPECT_NE(nodes[1].Log().find("room 1 opened: "), std::string::npos) << nodes[1].Log();
}

}  // namespace
}  // namespace dm::match
