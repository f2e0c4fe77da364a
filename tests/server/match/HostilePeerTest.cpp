// A hostile client throws every kind of bad input at the server while 100 rooms race:
// every bad connection is dropped (or, for relays from outside a room, heard by nobody),
// every room races on undisturbed, and the process does not grow.
#include <gtest/gtest.h>

#include <fstream>

#include "server/match/MatchTestKit.h"

namespace dm::match {
namespace {

using test::LogLines;
using test::Player;
using test::RawPeers;

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  }
  return 0;
}

uint32_t SequenceOf(const std::vector<uint8_t>& data) {
  return data.size() == 5 ? (uint32_t{data[1]} << 24 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 8 | data[4]) : 0;
}

// How much the whole process (server, 200 racers, the hostile client) may grow while the
// table is thrown at it. The address sanitizer keeps freed memory in quarantine.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMaxGrowthKiB = 512 * 1024;
#else
constexpr long kMaxGrowthKiB = 32 * 1024;
#endif

// What a row of the table expects of its connection.
enum class Outcome { Dropped, KeptAndHeardByNobody };

struct Row {
  std::string what;
  bool helloFirst = false;
  std::vector<std::vector<uint8_t>> send;
  Outcome outcome = Outcome::Dropped;
};

std::vector<Row> HostileRows() {
  std::vector<Row> rows;
  for (int type = 0; type < 256; ++type) {
    const uint8_t byte = static_cast<uint8_t>(type);
    rows.push_back({"type byte " + std::to_string(type) + " before hello", false, {{byte}}, Outcome::Dropped});
    const bool harmless = byte == static_cast<uint8_t>(ClientType::Leave) || byte == static_cast<uint8_t>(ClientType::KeepAlive);
    rows.push_back({"type byte " + std::to_string(type) + " alone after hello", true, {{byte}},
                    harmless ? Outcome::KeptAndHeardByNobody : Outcome::Dropped});
  }
  const std::vector<uint8_t> hello = Encode(HelloMessage("hostile", "Hal"));
  for (std::size_t n = 1; n < hello.size(); ++n) {
    rows.push_back({"hello cut to " + std::to_string(n) + " bytes", false,
                    {std::vector<uint8_t>(hello.begin(), hello.begin() + static_cast<std::ptrdiff_t>(n))}, Outcome::Dropped});
  }
  std::vector<uint8_t> longId = {0x01, 0, kProtocolVersion, 200};
  longId.resize(longId.size() + 200, 'x');
  longId.push_back(0);
  rows.push_back({"hello with a 200-byte player id", false, {longId}, Outcome::Dropped});
  std::vector<uint8_t> trailing = hello;
  trailing.push_back(0);
  rows.push_back({"hello with a trailing byte", false, {trailing}, Outcome::Dropped});
  rows.push_back({"a second hello", true, {hello}, Outcome::Dropped});
  rows.push_back({"quick match cut short", true, {{0x02, 1, 1}}, Outcome::Dropped});
  std::vector<uint8_t> bigRelay(1 + kMaxRelayPayloadBytes + 1, '{');
  bigRelay[0] = static_cast<uint8_t>(ClientType::Relay);
  rows.push_back({"relay one byte above the limit", true, {bigRelay}, Outcome::Dropped});
  std::vector<uint8_t> threeKiB(3000, 0x03);
  rows.push_back({"3,000-byte message", true, {threeKiB}, Outcome::Dropped});
  // Past what ENet hands on at all: discarded unread; the silent connection then times out.
  rows.push_back({"64 KiB message before hello", false, {std::vector<uint8_t>(64u << 10, 0x01)}, Outcome::Dropped});
  rows.push_back({"nothing at all", false, {}, Outcome::Dropped});
  rows.push_back({"flood of 500 keep-alives", true, std::vector<std::vector<uint8_t>>(500, {0x05}), Outcome::Dropped});
  rows.push_back({"flood of 500 quick-match requests", true,
                  std::vector<std::vector<uint8_t>>(500, test::QuickMatchBytes()), Outcome::Dropped});
  // Nobody can name a room: a relay from outside one reaches no player.
  std::vector<uint8_t> stray = {static_cast<uint8_t>(ClientType::Relay), 3, 0, 0, 0, 0};
  rows.push_back({"relays from a player in no room", true, std::vector<std::vector<uint8_t>>(5, stray),
                  Outcome::KeptAndHeardByNobody});
  rows.push_back({"relays after leaving", true, {{0x04}, stray, stray}, Outcome::KeptAndHeardByNobody});
  return rows;
}

TEST(HostilePeer, EveryBadInputDropsItsSenderWhileAHundredRoomsRaceOn) {
  LogLines log;
  ServerOptions options = test::TestServerOptions(log);
  options.helloTimeoutMs = 1000;
  MatchServer server;
  std::string error;
  ASSERT_TRUE(server.Start(options, &error)) << error;
  const uint16_t port = server.Port();

  constexpr int kRooms = 100;
  std::vector<std::unique_ptr<Player>> players;
  std::vector<Player*> all;
  for (int i = 0; i < 2 * kRooms; ++i) {
    players.push_back(std::make_unique<Player>(port, "racer" + std::to_string(i)));
    all.push_back(players.back().get());
  }
  for (int r = 0; r < kRooms; ++r) ASSERT_TRUE(test::PairUp(*players[2 * r], *players[2 * r + 1])) << "room " << r;
  ASSERT_EQ(server.GetStats().rooms, static_cast<uint64_t>(kRooms));

  // Every racer sends a numbered message every 50 ms (20 a second, five times the game's rate).
  uint32_t sequence = 0;
  auto lastSend = std::chrono::steady_clock::now();
  auto race = [&] {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastSend < std::chrono::milliseconds(50)) return;
    lastSend = now;
    ++sequence;
    for (Player* p : all) {
      p->client->SendReliable({3, static_cast<uint8_t>(sequence >> 24), static_cast<uint8_t>(sequence >> 16),
                               static_cast<uint8_t>(sequence >> 8), static_cast<uint8_t>(sequence)});
    }
  };
  test::PumpUntil(all, [] { return false; }, 300, race);
  const long residentBefore = ResidentKiB();

  const std::vector<Row> rows = HostileRows();
  RawPeers rawBefore(512), rawAfter(512);
  std::vector<std::pair<RawPeers*, int>> connectionOf;
  for (const Row& row : rows) {
    if (row.helloFirst) {
      const int c = test::OpenWelcomed(rawAfter, port, "hostile");
      ASSERT_GE(c, 0) << row.what;
      connectionOf.emplace_back(&rawAfter, c);
    } else {
      connectionOf.emplace_back(&rawBefore, rawBefore.Open(port));
    }
    test::PumpUntil(all, [] { return true; }, 0, race);
  }
  ASSERT_TRUE(rawBefore.WaitConnected());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto [raw, c] = connectionOf[i];
    for (const std::vector<uint8_t>& bytes : rows[i].send) raw->Send(c, bytes);
  }
  auto serviceRaw = [&] {
    rawBefore.Service();
    rawAfter.Service();
    race();
  };
  auto settled = [&] {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      auto [raw, c] = connectionOf[i];
      if (rows[i].outcome == Outcome::Dropped && !(*raw)[c].closed) return false;
    }
    return true;
  };
  test::PumpUntil(all, settled, test::kPatienceMs, serviceRaw);
  test::PumpUntil(all, [] { return false; }, 300, serviceRaw);  // and a little longer for stragglers
  // The races must go on past the barrage: every racer hears what was sent after it.
  const uint32_t sentBeforeTheEnd = sequence;
  test::PumpUntil(all, [] { return false; }, 400, serviceRaw);

  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto [raw, c] = connectionOf[i];
    const auto& connection = (*raw)[c];
    if (rows[i].outcome == Outcome::Dropped) {
      EXPECT_TRUE(connection.closed) << rows[i].what;
      bool toldWhy = false;
      for (const auto& bytes : connection.received) {
        ServerMessage m;
        toldWhy |= Decode(bytes.data(), bytes.size(), m) && m.type == ServerType::Refused;
      }
      EXPECT_TRUE(toldWhy) << rows[i].what << ": no Refused with a reason";
    } else {
      EXPECT_FALSE(connection.closed) << rows[i].what;
      for (const auto& bytes : connection.received) {
        ServerMessage m;
        EXPECT_TRUE(Decode(bytes.data(), bytes.size(), m) && m.type != ServerType::Relayed) << rows[i].what;
      }
    }
  }

  // The races went on: every room whole, every racer heard only its own opponent, in order.
  const long residentAfter = ResidentKiB();
  const Stats stats = server.GetStats();
  EXPECT_EQ(stats.rooms, static_cast<uint64_t>(kRooms));
  EXPECT_GE(stats.strayRelays, 7u);
  for (int r = 0; r < kRooms; ++r) {
    for (int side = 0; side < 2; ++side) {
      const Player& me = *players[2 * r + side];
      const Player& other = *players[2 * r + 1 - side];
      ASSERT_EQ(me.client->Participants().size(), 2u) << me.client->Self().displayName;
      EXPECT_EQ(me.Count(EventType::PeersDisconnected) + me.Count(EventType::ParticipantLeft) +
                    me.Count(EventType::ConnectionLost), 0);
      uint32_t last = 0;
      int heard = 0;
      for (const Event& e : me.events) {
        if (e.type != EventType::Message) continue;
        EXPECT_EQ(e.senderId, other.client->Self().id);
        const uint32_t seq = SequenceOf(e.data);
        EXPECT_GT(seq, last);
        last = seq;
        ++heard;
      }
      EXPECT_GT(last, sentBeforeTheEnd) << me.client->Self().displayName << " heard " << heard;
    }
  }
  EXPECT_LT(residentAfter - residentBefore, kMaxGrowthKiB) << "resident memory grew from " << residentBefore << " KiB";
}

}  // namespace
}  // namespace dm::match
