// Match nodes sharing one queue in a real Redis: players on different nodes pair across
// nodes and relay, a stopped node ends only its own rooms, a dead node's tickets lapse, and
// a crowd asking at once on every node ends up in one room each.
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>

#include <array>
#include <map>
#include <optional>
#include <set>

#include "server/match/MatchTestKit.h"
#include "server/match/cluster/ClusterTestKit.h"

namespace dm::match {
namespace {

using test::LogLines;
using test::Player;
using test::PumpUntil;

class MatchClusterTest : public ::testing::Test {
 protected:
  static constexpr int kNodes = 3;

  void SetUp() override {
    ASSERT_TRUE(redis_.Start()) << "redis-server did not come up";
    for (int i = 0; i < kNodes; ++i) ASSERT_TRUE(StartNode(i));
  }

  bool StartNode(int i) {
    ServerOptions options = test::TestServerOptions(log_);
    options.port = matchload::FreeUdpPorts(1);
    options.redis = redis_.Address();
    options.advertise = "127.0.0.1:" + std::to_string(options.port);
    options.clusterTicketTtlMs = ticketTtlMs_;
    options.clusterHoldMs = holdMs_;
    std::string error;
    if (!nodes_[static_cast<std::size_t>(i)].Start(options, &error)) {
      ADD_FAILURE() << error;
      return false;
    }
    return true;
  }
  uint16_t PortOf(int i) const { return nodes_[static_cast<std::size_t>(i)].Port(); }

  int ticketTtlMs_ = 600;
  int holdMs_ = 5000;
  test::RedisProcess redis_;
  LogLines log_;
  std::array<MatchServer, kNodes> nodes_;
};

TEST_F(MatchClusterTest, PlayersOnDifferentNodesPairThereRelayAndOnlyTheStoppedNodesRoomsEnd) {
  Player a(PortOf(0), "Ana"), b(PortOf(1), "Ben"), c(PortOf(2), "Cy"), d(PortOf(1), "Di");
  ASSERT_TRUE(test::PairUp(a, b));  // b is sent on to a's node
  ASSERT_TRUE(test::PairUp(c, d));  // d is sent on to c's node
  for (Player* p : {&a, &b, &c, &d}) EXPECT_EQ(p->Count(EventType::ServerConnected), 1) << "a redirect shows";
  EXPECT_EQ(b.client->Participants().front().displayName, "Ana");
  EXPECT_EQ(d.client->Participants().front().displayName, "Cy");
  EXPECT_EQ(nodes_[0].GetStats().rooms, 1u);
  EXPECT_EQ(nodes_[1].GetStats().rooms, 0u);
  EXPECT_EQ(nodes_[2].GetStats().rooms, 1u);
  EXPECT_EQ(nodes_[1].GetStats().waiting, 0u);

  ASSERT_TRUE(a.client->SendReliable({1, 2}));
  ASSERT_TRUE(d.client->SendReliable({3}));
  ASSERT_TRUE(PumpUntil({&a, &b, &c, &d}, [&] {
    return b.Count(EventType::Message) == 1 && c.Count(EventType::Message) == 1;
  }));
  EXPECT_EQ(b.Last(EventType::Message)->data, (std::vector<uint8_t>{1, 2}));

  nodes_[0].Stop();
  ASSERT_TRUE(PumpUntil({&a, &b, &c, &d}, [&] {
    return a.Count(EventType::ConnectionLost) == 1 && b.Count(EventType::ConnectionLost) == 1;
  }));
  ASSERT_TRUE(c.client->SendReliable({4}));
  ASSERT_TRUE(PumpUntil({&a, &b, &c, &d}, [&] { return d.Count(EventType::Message) == 1; }));
  EXPECT_EQ(c.Count(EventType::ConnectionLost) + d.Count(EventType::ConnectionLost), 0);
  EXPECT_EQ(c.Count(EventType::PeersDisconnected) + d.Count(EventType::PeersDisconnected), 0);
}

TEST_F(MatchClusterTest, ADeadNodesTicketsLapseAndNobodyIsSentThere) {
  // A ticket as a node would leave it when it dies: nobody refreshes it any more.
  redisContext* r = redisConnect("127.0.0.1", redis_.Port());
  ASSERT_TRUE(r != nullptr && r->err == 0);
  freeReplyObject(redisCommand(r, "ZADD dm:match:queue 0 %s", "127.0.0.1:9#1#1"));
  freeReplyObject(redisCommand(r, "SET dm:match:ticket:%s %s PX 300", "127.0.0.1:9#1#1", "127.0.0.1:9"));
  redisFree(r);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));

  Player a(PortOf(1), "Ana"), b(PortOf(2), "Ben");
  ASSERT_TRUE(test::PairUp(a, b));
  EXPECT_EQ(a.Count(EventType::ConnectFailed) + b.Count(EventType::ConnectFailed), 0);
  EXPECT_EQ(nodes_[1].GetStats().rooms, 1u);
  EXPECT_EQ(nodes_[1].GetStats().waiting, 0u);

  // A live node's waiting ticket outlasts many TTLs: its node refreshes it.
  Player c(PortOf(2), "Cy"), d(PortOf(0), "Di");
  c.client->QuickMatch(1, 1, 1);
  ASSERT_TRUE(PumpUntil({&c}, [&] { return c.Count(EventType::RoomSetupProgress) == 1; }));
  PumpUntil({&c}, [] { return false; }, 2000);
  EXPECT_EQ(nodes_[0].GetStats().waiting, 1u);
  d.client->QuickMatch(1, 1, 1);
  ASSERT_TRUE(PumpUntil({&c, &d}, [&] {
    return c.Count(EventType::RoomConnected) == 1 && d.Count(EventType::RoomConnected) == 1;
  }));
  EXPECT_EQ(nodes_[2].GetStats().rooms, 1u);
}

TEST_F(MatchClusterTest, ATicketHeldForANewcomerWhoNeverArrivesGoesBackIntoTheQueue) {
  Player a(PortOf(0), "Ana");
  a.client->QuickMatch(1, 1, 1);
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Count(EventType::RoomSetupProgress) == 1; }));
  // As another node leaves it when it sends a newcomer on whose client then dies.
  redisContext* r = redisConnect("127.0.0.1", redis_.Port());
  ASSERT_TRUE(r != nullptr && r->err == 0);
  auto* oldest = static_cast<redisReply*>(redisCommand(r, "ZRANGE dm:match:queue 0 0"));
  ASSERT_TRUE(oldest != nullptr && oldest->type == REDIS_REPLY_ARRAY && oldest->elements == 1);
  const std::string member = oldest->element[0]->str;
  freeReplyObject(oldest);
  freeReplyObject(redisCommand(r, "ZREM dm:match:queue %s", member.c_str()));
  freeReplyObject(redisCommand(r, "SET dm:match:hold:ticket:%s gone PX 200", member.c_str()));
  redisFree(r);
  EXPECT_EQ(nodes_[1].GetStats().waiting, 0u);

  PumpUntil({&a}, [] { return false; }, 700);  // the hold lapses, the node refreshes
  EXPECT_EQ(nodes_[1].GetStats().waiting, 1u);
  Player b(PortOf(1), "Ben");
  b.client->QuickMatch(1, 1, 1);
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
    return a.Count(EventType::RoomConnected) == 1 && b.Count(EventType::RoomConnected) == 1;
  }));
  EXPECT_EQ(nodes_[0].GetStats().rooms, 1u);
}

TEST_F(MatchClusterTest, ACrowdAskingOnEveryNodeAtOnceEndsInOneRoomEach) {
  constexpr int kPlayers = 24;
  std::vector<std::unique_ptr<Player>> crowd;
  std::vector<Player*> all;
  for (int i = 0; i < kPlayers; ++i) {
    crowd.push_back(std::make_unique<Player>(PortOf(i % kNodes), "P" + std::to_string(i)));
    all.push_back(crowd.back().get());
  }
  for (Player* p : all) p->client->QuickMatch(1, 1, 1);
  ASSERT_TRUE(PumpUntil(all, [&] {
    for (Player* p : all) {
      if (p->Count(EventType::RoomConnected) != 1) return false;
    }
    return true;
  }, 8000));
  // Everyone is in exactly one room, and both sides of each room agree on who is in it.
  std::map<std::string, std::set<std::string>> rooms;  // the room as "first+second" -> who saw it
  for (Player* p : all) {
    const auto& them = p->client->Participants();
    ASSERT_EQ(them.size(), 2u);
    rooms[them[0].displayName + "+" + them[1].displayName].insert(p->client->Self().displayName);
  }
  EXPECT_EQ(rooms.size(), static_cast<std::size_t>(kPlayers / 2));
  for (const auto& [names, members] : rooms) EXPECT_EQ(members.size(), 2u) << names;
  uint64_t open = 0;
  for (const MatchServer& node : nodes_) open += node.GetStats().rooms;
  EXPECT_EQ(open, static_cast<uint64_t>(kPlayers / 2));
  EXPECT_EQ(nodes_[0].GetStats().waiting, 0u);
}

// Nodes that refresh their tickets rarely (not once within a test) and hold a ticket for a
// newcomer only briefly.
class MatchClusterLateNewcomerTest : public MatchClusterTest {
 protected:
  MatchClusterLateNewcomerTest() {
    ticketTtlMs_ = 60000;
    holdMs_ = 300;
  }
};

// The newcomer sent on is slow to arrive: the hold on its opponent lapsed, and that ticket's
// node has not put it back into the queue yet. It still meets that opponent instead of
// queueing beside it, where neither would ever be paired with the other.
TEST_F(MatchClusterLateNewcomerTest, ANewcomerArrivingAfterItsHoldLapsedStillMeetsItsOpponent) {
  Player a(PortOf(0), "Ana");
  a.client->QuickMatch(1, 1, 1);
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Count(EventType::RoomSetupProgress) == 1; }));

  test::RawPeers raw;
  auto find = [&](int connection, ServerType type) {
    for (const auto& bytes : raw[connection].received) {
      ServerMessage m;
      if (Decode(bytes.data(), bytes.size(), m) && m.type == type) return std::optional<ServerMessage>(m);
    }
    return std::optional<ServerMessage>();
  };
  const int asked = test::OpenWelcomed(raw, PortOf(1), "id-Ben");
  ASSERT_GE(asked, 0);
  raw.Send(asked, test::QuickMatchBytes());
  ASSERT_TRUE(raw.PumpUntil([&] { return find(asked, ServerType::Redirect).has_value(); }, test::kPatienceMs));
  EXPECT_EQ(find(asked, ServerType::Redirect)->port, PortOf(0));

  PumpUntil({&a}, [] { return false; }, 3 * holdMs_, [&] { raw.Service(); });
  const int arrived = test::OpenWelcomed(raw, PortOf(0), "id-Ben");
  ASSERT_GE(arrived, 0);
  raw.Send(arrived, test::QuickMatchBytes());
  ASSERT_TRUE(PumpUntil({&a}, [&] {
    return a.Count(EventType::RoomConnected) == 1 && find(arrived, ServerType::RoomConnected).has_value();
  }, test::kPatienceMs, [&] { raw.Service(); }));
  EXPECT_EQ(nodes_[0].GetStats().rooms, 1u);
  EXPECT_EQ(nodes_[0].GetStats().waiting, 0u);
}

}  // namespace
}  // namespace dm::match
