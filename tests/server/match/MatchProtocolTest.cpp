// The wire protocol: every message survives a round trip, and the decoder refuses every
// byte array that is not exactly one well-formed message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "game/match/RecordCar.h"
#include "match/protocol/MatchProtocol.h"

namespace dm::match {
namespace {

// Holds one well-formed sample for each client type the round trip walks through, so a new type is
// covered there only once a sample is added here.
std::vector<ClientMessage> EveryClientMessage() {
  std::vector<ClientMessage> all;
  all.push_back(HelloMessage("install-1", "Dana"));
  ClientMessage quick;
  quick.type = ClientType::QuickMatch;
  quick.minOpponents = 1;
  quick.maxOpponents = 1;
  // Four different bytes, so an encoder and a decoder that disagree on byte order cannot come back
  // to the same bytes.
  quick.variant = 0x01020304;
  all.push_back(quick);
  ClientMessage relay;
  relay.type = ClientType::Relay;
  // Exactly at the limit: the largest payload the decoder must still accept.
  relay.payload.assign(kMaxRelayPayloadBytes, 0xAB);
  all.push_back(relay);
  ClientMessage leave;
  leave.type = ClientType::Leave;
  all.push_back(leave);
  ClientMessage keepAlive;
  keepAlive.type = ClientType::KeepAlive;
  all.push_back(keepAlive);
  return all;
}

// The samples sit on legal edges where they can: progress at 100, a room id with its top bit set,
// a participant without a display name and a LeftRoom with empty text.
std::vector<ServerMessage> EveryServerMessage() {
  std::vector<ServerMessage> all;
  ServerMessage welcome;
  welcome.type = ServerType::Welcome;
  welcome.version = kProtocolVersion;
  welcome.text = "p17";
  all.push_back(welcome);
  all.push_back(TextMessage(ServerType::Refused, "protocol version 9 is not supported"));
  ServerMessage redirect;
  redirect.type = ServerType::Redirect;
  redirect.text = "match2.example";
  redirect.port = 28411;
  all.push_back(redirect);
  ServerMessage progress;
  progress.type = ServerType::RoomProgress;
  progress.percent = 100;
  all.push_back(progress);
  ServerMessage connected;
  connected.type = ServerType::RoomConnected;
  connected.roomId = 0xDEADBEEF;
  connected.participants = {{"p1", "Ana"}, {"p2", ""}};
  all.push_back(connected);
  all.push_back(TextMessage(ServerType::RoomFailed, "no opponent found in time"));
  all.push_back(RelayedMessage("p1", {3, '{', '}'}));
  all.push_back(TextMessage(ServerType::ParticipantLeft, "p2"));
  all.push_back(TextMessage(ServerType::PeerDisconnected, "p2"));
  all.push_back(TextMessage(ServerType::LeftRoom, ""));
  return all;
}

TEST(MatchProtocol, EveryMessageRoundTripsAndEveryCutOrExtraByteIsRefused) {
  for (const ClientMessage& m : EveryClientMessage()) {
    const std::vector<uint8_t> bytes = Encode(m);
    ClientMessage back;
    ASSERT_TRUE(Decode(bytes.data(), bytes.size(), back)) << ToString(m.type);
    // Comparing the encoded forms covers all fields that go on the wire: one the decoder dropped
    // or changed would encode differently the second time.
    EXPECT_EQ(Encode(back), bytes) << ToString(m.type);
    // A relay's payload runs to the end, so only its empty form is a cut that must fail.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      // Cuts to 0 and 1 bytes are still tried: nothing at all, and the type byte alone. From 2
      // bytes on, a cut relay is simply a shorter valid relay.
      if (m.type == ClientType::Relay && n > 1) break;
      EXPECT_FALSE(Decode(bytes.data(), n, back)) << ToString(m.type) << " cut to " << n;
    }
    std::vector<uint8_t> longer = bytes;
    // No exception for Relay is needed here: its sample is already at the limit, so one more byte
    // takes it over.
    longer.push_back(0);
    EXPECT_FALSE(Decode(longer.data(), longer.size(), back)) << ToString(m.type) << " with a trailing byte";
  }
  for (const ServerMessage& m : EveryServerMessage()) {
    const std::vector<uint8_t> bytes = Encode(m);
    ServerMessage back;
    ASSERT_TRUE(Decode(bytes.data(), bytes.size(), back)) << ToString(m.type);
    EXPECT_EQ(Encode(back), bytes) << ToString(m.type);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      // The sample is the type byte, the length 2, 'p', '1' and then the payload. Cuts up to 4
      // bytes leave no payload and must fail; from 5 on the message is valid again.
      if (m.type == ServerType::Relayed && n > 4) break;
      EXPECT_FALSE(Decode(bytes.data(), n, back)) << ToString(m.type) << " cut to " << n;
    }
    // This sample's payload is only 3 bytes, so an added byte would just become part of it.
    if (m.type != ServerType::Relayed) {
      std::vector<uint8_t> longer = bytes;
      longer.push_back(0);
      EXPECT_FALSE(Decode(longer.data(), longer.size(), back)) << ToString(m.type) << " with a trailing byte";
    }
  }
}

// Pins the exact bytes, because the round trip alone would also pass if encoder and decoder shared
// the same wrong layout.
TEST(MatchProtocol, FieldsAreBigEndianAndTextsLengthPrefixed) {
  ClientMessage quick;
  quick.type = ClientType::QuickMatch;
  quick.minOpponents = 1;
  quick.maxOpponents = 1;
  quick.variant = 258;
  // 258 is 0x00000102, so the variant ends in 0, 0, 1, 2 after the type and the two opponent
  // counts.
  EXPECT_EQ(Encode(quick), (std::vector<uint8_t>{0x02, 1, 1, 0, 0, 1, 2}));
  // The version takes two bytes, then each text follows its one-byte length; the empty name is a
  // lone 0.
  EXPECT_EQ(Encode(HelloMessage("ab", "")), (std::vector<uint8_t>{0x01, 0, kProtocolVersion, 2, 'a', 'b', 0}));
}

TEST(MatchProtocol, UnknownTypesAndOutOfBoundFieldsAreRefused) {
  ClientMessage client;
  ServerMessage server;
  for (int type = 0; type < 256; ++type) {
    const uint8_t one = static_cast<uint8_t>(type);
    // Both ranges must grow with the protocol. Known types are left out because a lone type byte
    // can be a whole message, as with Leave and KeepAlive.
    const bool clientKnown = type >= 0x01 && type <= 0x05;
    const bool serverKnown = type >= 0x81 && type <= 0x8A;
    if (!clientKnown) {
      EXPECT_FALSE(Decode(&one, 1, client)) << type;
    }
    if (!serverKnown) {
      EXPECT_FALSE(Decode(&one, 1, server)) << type;
    }
  }
  // The decoder has to check the size before it reads the type byte, since there is nothing to
  // read here.
  EXPECT_FALSE(Decode(nullptr, 0, client));

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The length byte matches the text that follows and an empty name closes the message, so only
  // the bound on the id can refuse it. The bound plus one must fit in a byte for that to hold.
  std::vector<uint8_t> longId = {0x01, 0, kProtocolVersion, static_cast<uint8_t>(kMaxPlayerIdBytes + 1)};
  longId.resize(longId.size() + kMaxPlayerIdBytes + 1, 'x');
  longId.push_back(0);
  std::vector<uint8_t> bigRelay(1 + kMaxRelayPayloadBytes + 1, 7);
  bigRelay[0] = 0x03;
  const std::vector<Case> clientCases = {
      {"hello with an empty player id", {0x01, 0, 1, 0, 0}},
      {"hello with a player id beyond its bound", longId},
      {"hello whose text runs past the end", {0x01, 0, 1, 9, 'a'}},
      {"relay with no payload", {0x03}},
      {"relay one byte above the limit", bigRelay},
      {"leave with a byte", {0x04, 0}},
  };
  for (const Case& c : clientCases) EXPECT_FALSE(Decode(c.bytes.data(), c.bytes.size(), client)) << c.what;

  // The room cases are complete but for their count: type, four bytes of room id, the count, then
  // an id and a name per participant. Only the count of 1 or 3 makes them wrong.
  const std::vector<Case> serverCases = {
      {"room with one participant", {0x85, 0, 0, 0, 1, 1, 1, 'a', 0}},
      {"room with three participants", {0x85, 0, 0, 0, 1, 3, 1, 'a', 0, 1, 'b', 0, 1, 'c', 0}},
      {"progress above 100", {0x84, 101}},
      {"redirect to port 0", {0x83, 0, 0, 0}},
      {"welcome with an empty id", {0x81, 0, 1, 0}},
  };
  for (const Case& c : serverCases) EXPECT_FALSE(Decode(c.bytes.data(), c.bytes.size(), server)) << c.what;
}

// The relay limit is the largest cross-data text the game can send behind its type byte:
// the sender's window with every number as long as the game's own writer makes it.
TEST(MatchProtocol, LargestCrossDataWindowOfTheGameFitsTheRelayLimit) {
  // The lowest int32_t, -2147483648, takes 11 characters, the most any int32_t needs in decimal.
  game::RecordCar window;
  window.length = std::numeric_limits<int32_t>::min();
  window.carIndex = std::numeric_limits<int32_t>::min();
  window.gameClearFrame = std::numeric_limits<int32_t>::min();
  window.gameOverFrame = std::numeric_limits<int32_t>::min();
  // Negative values with many digits, from the tiniest to the largest, with and without an
  // exponent. Which one prints longest depends on the writer, so each gets its own window.
  const float longest[] = {-1.17549435e-38f, -3.40282347e+38f, -1.23456791e-30f, -123456.789f, -0.000123456791f,
                           -1.99999988f, -1.40129846e-45f};
  for (float value : longest) {
    window.listPosition.assign(game::kSendWindowSize, glm::vec3(value));
    window.listEulerAngles.assign(game::kSendWindowSize, glm::vec3(value));
    const std::string text = game::RecordCarToJson(window);
    // The 1 is the type byte, which counts towards the relay payload.
    EXPECT_LE(1 + text.size(), kMaxRelayPayloadBytes) << text;
  }
  // The protocol keeps its own copy of the window size; this fails if the game's constant changes
  // without it.
  EXPECT_EQ(game::kSendWindowSize, kCrossDataWindowSamples);
  EXPECT_LT(kMaxRelayPayloadBytes, game::kMaxCrossDataBytes);
}

}  // namespace
}  // namespace dm::match

// The definition must be linked into this test; C linkage makes the name match the entry point
// libFuzzer calls.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace dm::match {
namespace {

// Every fuzz seed and every input that once failed goes through the fuzz entry again; it
// aborts on a fault.
TEST(MatchProtocol, SavedFuzzInputsStillPass) {
  int inputs = 0;
  for (const char* folder : {"corpus", "regressions"}) {
    const std::filesystem::path path = std::filesystem::path(DM_MATCH_FUZZ_DIR) / folder;
    // Iterating a folder that does not exist would throw, so a missing one is skipped; the count
    // at the end still catches a wrong base path.
    if (!std::filesystem::exists(path)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      std::ifstream file(entry.path(), std::ios::binary);
      // The extra parentheses keep this from being parsed as a function declaration.
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << entry.path();
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 1);
}

}  // namespace
}  // namespace dm::match
