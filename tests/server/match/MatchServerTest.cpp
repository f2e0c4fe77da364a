// The match server and the game's client over real loopback ENet: pairing, room order,
// relay, leave and disconnect notices, refusals and time-outs.
#include <gtest/gtest.h>

#include "server/match/MatchTestKit.h"

namespace dm::match {
namespace {

using test::LogLines;
using test::Player;
using test::PumpUntil;

// Keeps the order of the participants, so comparing the result also checks who leads the room.
std::vector<std::string> Ids(const std::vector<Participant>& participants) {
  std::vector<std::string> ids;
  for (const Participant& p : participants) ids.push_back(p.id);
  return ids;
}

// One host, and three hosts (newcomers redirected, rooms across host threads).
class MatchServerTest : public ::testing::TestWithParam<int> {
 protected:
  // Runs before each test with the host count from the suite's parameter, so every test gets a
  // fresh server and log.
  void SetUp() override {
    ServerOptions options = test::TestServerOptions(log_, GetParam());
    // Short enough for the vanished player to be noticed well inside the 6 seconds its test waits.
    options.peerTimeoutMs = 1500;
    std::string error;
    ASSERT_TRUE(server_.Start(options, &error)) << error;
    port_ = server_.Port();
  }

  // Declared before server_ and so destroyed after it: the log outlives the server that writes to
  // it.
  LogLines log_;
  MatchServer server_;
  uint16_t port_ = 0;
};

// The order of queueing decides the order of participants, and both sides must hold the same list
// rather than each putting itself first.
TEST_P(MatchServerTest, FirstToQueueLeadsTheRoomOnBothSides) {
  Player a(port_, "Ana"), b(port_, "Ben"), c(port_, "Cy"), d(port_, "Di");
  ASSERT_TRUE(test::PairUp(a, b));
  // Reversing c and d against their declaration shows that the queue sets the order, not the order
  // in which the players were made.
  ASSERT_TRUE(test::PairUp(d, c));  // d queues first this time

  EXPECT_NE(a.client->Self().id, b.client->Self().id);
  const std::vector<std::string> ab = {a.client->Self().id, b.client->Self().id};
  EXPECT_EQ(Ids(a.client->Participants()), ab);
  EXPECT_EQ(Ids(b.client->Participants()), ab);
  EXPECT_EQ(a.client->Participants()[1].displayName, "Ben");
  EXPECT_EQ(b.client->Participants()[0].displayName, "Ana");
  const std::vector<std::string> dc = {d.client->Self().id, c.client->Self().id};
  EXPECT_EQ(Ids(c.client->Participants()), dc);
  EXPECT_EQ(Ids(d.client->Participants()), dc);

  // Each side hears of the room as: progress, the other's id, then connected.
  for (Player* p : {&a, &b}) {
    EXPECT_EQ(p->Count(EventType::ServerConnected), 1);
    ASSERT_GE(p->Count(EventType::RoomSetupProgress), 1);
    const Event* peers = p->Last(EventType::PeersConnected);
    ASSERT_NE(peers, nullptr);
    // PeersConnected names only the opponent, never the player itself, while Participants() lists
    // both.
    EXPECT_EQ(peers->ids, (std::vector<std::string>{p == &a ? b.client->Self().id : a.client->Self().id}));
    EXPECT_EQ(p->events.back().type, EventType::RoomConnected);
  }
  EXPECT_EQ(server_.GetStats().rooms, 2u);
  EXPECT_TRUE(log_.Contains("opened: " + a.client->Self().id + " \"Ana\" and " + b.client->Self().id + " \"Ben\""));
}

TEST_P(MatchServerTest, RelayArrivesInOrderOnlyAtTheOtherParticipant) {
  Player a(port_, "Ana"), b(port_, "Ben"), c(port_, "Cy"), d(port_, "Di");
  ASSERT_TRUE(test::PairUp(a, b));
  ASSERT_TRUE(test::PairUp(c, d));
  // The client itself turns down an empty payload and one byte too many. Neither may reach the
  // server, or the relay count at the end would exceed 120.
  EXPECT_FALSE(a.client->SendReliable({}));
  EXPECT_FALSE(a.client->SendReliable(std::vector<uint8_t>(kMaxRelayPayloadBytes + 1, 3)));

  constexpr int kMessages = 60;  // within the burst a player may send at once
  for (int i = 0; i < kMessages; ++i) {
    // The index travels as two bytes behind a 3, so message 59 is {3, 0, 59} and a lost, repeated
    // or swapped message shows up below.
    std::vector<uint8_t> data = {3, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
    if (i == 7) data.assign(kMaxRelayPayloadBytes, 9);  // the largest legal message goes through
    ASSERT_TRUE(a.client->SendReliable(data));
    ASSERT_TRUE(b.client->SendReliable({6}));
  }
  ASSERT_TRUE(PumpUntil({&a, &b, &c, &d}, [&] {
    return b.Count(EventType::Message) == kMessages && a.Count(EventType::Message) == kMessages;
  }));
  // Counts messages only, not other events, so i is the index the sender gave to the message
  // expected next.
  int i = 0;
  for (const Event& e : b.events) {
    if (e.type != EventType::Message) continue;
    EXPECT_EQ(e.senderId, a.client->Self().id);
    if (i == 7) {
      EXPECT_EQ(e.data.size(), kMaxRelayPayloadBytes);
    } else {
      EXPECT_EQ(e.data, (std::vector<uint8_t>{3, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)}));
    }
    ++i;
  }
  // c and d were pumped along with the others, so a message sent to the wrong room would have been
  // recorded here.
  EXPECT_EQ(c.Count(EventType::Message) + d.Count(EventType::Message), 0);
  EXPECT_EQ(server_.GetStats().messagesRelayed, 2u * kMessages);
}

// Event counts add up over the whole test, because the same players are reused. That is why later
// steps wait for the second PeersDisconnected and the third RoomConnected.
TEST_P(MatchServerTest, LeavingDisconnectingAndVanishingAreEachTold) {
  Player a(port_, "Ana"), b(port_, "Ben");
  ASSERT_TRUE(test::PairUp(a, b));
  const std::string aId = a.client->Self().id;
  a.client->LeaveRoom();
  // A player who leaves on request is reported as ParticipantLeft; the dropped connections further
  // down are reported as PeersDisconnected.
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.Count(EventType::LeftRoom) == 1 && b.Count(EventType::ParticipantLeft) == 1; }));
  EXPECT_EQ(b.Last(EventType::ParticipantLeft)->ids, std::vector<std::string>{aId});
  EXPECT_TRUE(a.client->Participants().empty());
  EXPECT_FALSE(b.client->SendReliable({3}));  // alone in a finished room
  EXPECT_TRUE(log_.Contains("closed: " + aId + " left"));

  // Both can match again; this time one side disconnects politely.
  ASSERT_TRUE(test::PairUp(b, a));
  // b is passed first to PairUp this time, so it leads.
  EXPECT_EQ(a.client->Participants()[0].id, b.client->Self().id);
  const std::string bId = b.client->Self().id;
  b.client->Disconnect();
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Count(EventType::PeersDisconnected) == 1; }));
  EXPECT_EQ(a.Last(EventType::PeersDisconnected)->ids, std::vector<std::string>{bId});

  // A raw player that vanishes without a word (a killed game) is noticed at the peer time-out.
  test::RawPeers raw;
  const int ghost = test::OpenWelcomed(raw, port_, "ghost");
  ASSERT_GE(ghost, 0);
  raw.Send(ghost, test::QuickMatchBytes());
  // Waiting for the progress message makes sure the ghost is in the queue before a asks, which the
  // check on Participants()[0] relies on.
  ASSERT_TRUE(raw.PumpUntil([&] { return raw[ghost].received.size() >= 2; }, test::kPatienceMs));  // welcome, progress
  a.client->QuickMatch(1, 1, 1);
  // The raw peer has to be serviced inside this loop too; otherwise its side of ENet would stand
  // still and it could neither receive nor acknowledge anything.
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Count(EventType::RoomConnected) == 3 && raw[ghost].received.size() >= 4; },
                        3000, [&] { raw.Service(); }));
  ASSERT_EQ(a.client->Participants().size(), 2u);
  const std::string ghostId = a.client->Participants()[0].id;  // it queued first
  EXPECT_NE(ghostId, a.client->Self().id);
  raw.Vanish(ghost);
  // Nothing announces the loss, so the wait must cover the 1500 ms peer time-out plus some slack.
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Count(EventType::PeersDisconnected) == 2; }, 6000));
  EXPECT_EQ(a.Last(EventType::PeersDisconnected)->ids, std::vector<std::string>{ghostId});
  // The room is gone although a is still connected: one lost player ends it.
  EXPECT_EQ(server_.GetStats().rooms, 0u);
}

// Each test runs once per host count, with names ending in 1Hosts and 3Hosts.
INSTANTIATE_TEST_SUITE_P(Hosts, MatchServerTest, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Hosts"; });

TEST(MatchServerRefusals, OtherVersionsUnsupportedMatchesAndLonelyTicketsAreRefusedWithAReason) {
  LogLines log;
  ServerOptions options = test::TestServerOptions(log);
  // Lets the ticket nobody answers run out quickly.
  options.ticketTimeoutMs = 300;
  MatchServer server;
  std::string error;
  ASSERT_TRUE(server.Start(options, &error)) << error;

  test::RawPeers raw;
  const int old = raw.Open(server.Port());
  ASSERT_TRUE(raw.WaitConnected());
  raw.Send(old, Encode(HelloMessage("old-install", "Old", kProtocolVersion + 1)));
  ASSERT_TRUE(raw.PumpUntil([&] { return raw[old].closed; }, test::kPatienceMs)) << raw[old].received.size() << " messages";
  // The refusal is the only message, so no welcome went out before the connection closed.
  ASSERT_EQ(raw[old].received.size(), 1u);
  ServerMessage refused;
  ASSERT_TRUE(Decode(raw[old].received[0].data(), raw[old].received[0].size(), refused));
  EXPECT_EQ(refused.type, ServerType::Refused);
  // The 2 is kProtocolVersion + 1 written out, so this text has to change whenever the protocol
  // version does.
  EXPECT_NE(refused.text.find("protocol version 2 is not supported"), std::string::npos) << refused.text;

  Player a(server.Port(), "Ana");
  a.client->QuickMatch(1, 2, 1);  // more than one opponent: not offered
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Count(EventType::RoomConnectFailed) == 1; }));
  a.client->QuickMatch(1, 1, 1);  // nobody comes
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Count(EventType::RoomConnectFailed) == 2; }));
  EXPECT_EQ(a.Last(EventType::RoomConnectFailed)->text, "no opponent found in time");
  // Unlike a wrong version, a failed match request costs the player only the request; the
  // connection stays usable.
  EXPECT_TRUE(a.client->IsConnected());
  // The expired ticket must have left the queue, or a later player could be paired with it.
  EXPECT_EQ(server.GetStats().waiting, 0u);

  // Nobody at the address: the connect fails within its time-out.
  server.Stop();
  server.Stop();  // idempotent
  // When options.port is 0 the real port is known only from the running server, so it is taken
  // from a, which was built with it.
  Player lonely(options.port == 0 ? a.client->Options().port : options.port, "Lonely", 300);
  lonely.client->Connect();
  ASSERT_TRUE(PumpUntil({&lonely}, [&] { return lonely.Count(EventType::ConnectFailed) == 1; }, test::kPatienceMs));
  EXPECT_FALSE(lonely.client->IsConnected());
}

// Far more packets arrive at once than one turn of the host handles: none may be lost
// at the turn's end. Every Leave is answered by a LeftRoom, so each one is counted.
TEST(MatchServerBurst, EveryMessageOfABurstIsHandled) {
  LogLines log;
  MatchServer server;
  std::string error;
  ASSERT_TRUE(server.Start(test::TestServerOptions(log), &error)) << error;
  test::RawPeers raw;
  // 40 connections with 150 messages each put 6000 messages in front of the host.
  constexpr int kConnections = 40;
  constexpr int kLeaves = 150;  // within a player's burst allowance
  std::vector<int> connections;
  for (int i = 0; i < kConnections; ++i) {
    connections.push_back(test::OpenWelcomed(raw, server.Port(), "burst" + std::to_string(i)));
    ASSERT_GE(connections.back(), 0);
  }
  const std::vector<uint8_t> leave = {static_cast<uint8_t>(ClientType::Leave)};
  // Everything is sent before the first pump, so the packets pile up instead of being answered one
  // by one.
  for (int c : connections) {
    for (int n = 0; n < kLeaves; ++n) raw.Send(c, leave);
  }
  auto answered = [&] {
    for (int c : connections) {
      // One welcome and 150 answers make 151 messages per connection.
      if (raw[c].received.size() < 1u + kLeaves) return false;
    }
    return true;
  };
  // Does not end the test on failure, so the loop below can still show which connections fell
  // short or were closed.
  EXPECT_TRUE(raw.PumpUntil(answered, 5000));
  for (int c : connections) {
    EXPECT_FALSE(raw[c].closed);
    EXPECT_EQ(raw[c].received.size(), 1u + kLeaves);  // the welcome and every answer
  }
}

TEST(MatchServerStop, StoppingClosesEveryRoomAndTellsThePlayers) {
  LogLines log;
  MatchServer server;
  std::string error;
  ASSERT_TRUE(server.Start(test::TestServerOptions(log, 2), &error)) << error;
  Player a(server.Port(), "Ana"), b(server.Port(), "Ben");
  ASSERT_TRUE(test::PairUp(a, b));
  // The players are not pumped until Stop() has returned, so they learn of the end only from what
  // the server sent while stopping.
  server.Stop();
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
    return a.Count(EventType::ConnectionLost) == 1 && b.Count(EventType::ConnectionLost) == 1;
  }));
  EXPECT_TRUE(log.Contains("closed: server stopping"));
  EXPECT_TRUE(a.client->Participants().empty());
  EXPECT_FALSE(server.Running());
  std::string again;
  // A stopped server can be started again on the same object, here with different options.
  EXPECT_TRUE(server.Start(test::TestServerOptions(log), &again)) << again;
}

}  // namespace
}  // namespace dm::match
