#pragma once
// The match service's wire protocol: one ENet packet on channel 0, reliable, is one
// message. Byte 0 is the message type; the fields follow in a fixed order:
//   u8, u16, u32 ... unsigned integers, big-endian
//   text ........... u8 length, then that many bytes (bounded per field, see below)
//   rest ........... every byte to the end of the packet (the relayed payload)
// A message is valid only when it has exactly the bytes its type asks for: nothing is
// missing, nothing trails, every text is within its bound. Decode never reads past the
// packet and returns false for anything else, so the caller can refuse the sender.
//
// Index
//   Limits ............... protocol version, port, field and payload bounds
//   ClientMessage ........ what a player sends the server (Hello ... KeepAlive)
//   ServerMessage ........ what the server sends a player (Welcome ... LeftRoom)
//   Encode / Decode ...... byte arrays to and from the structs
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dm::match {

// Bumped whenever a message changes; a server refuses a Hello of another version.
inline constexpr uint16_t kProtocolVersion = 1;
inline constexpr uint16_t kDefaultPort = 28410;  // UDP

inline constexpr std::size_t kMaxPlayerIdBytes = 64;
inline constexpr std::size_t kMaxDisplayNameBytes = 64;
inline constexpr std::size_t kMaxParticipantIdBytes = 32;
inline constexpr std::size_t kMaxReasonBytes = 200;
inline constexpr std::size_t kMaxHostNameBytes = 253;
inline constexpr std::size_t kMaxRoomSize = 2;

// The largest byte array the game relays: its biggest message is a cross-data text (the
// sender's window of five drive samples as compact JSON) behind one type byte. The bound
// is the window with every number at its longest: a 32-bit integer for the four frame
// members and the longest text a 32-bit float is written as for each vector component.
inline constexpr std::size_t kCrossDataWindowSamples = 5;
inline constexpr std::size_t kLongestIntegerText = 11;  // "-2147483648"
inline constexpr std::size_t kLongestFloatText = 24;    // "-1.17549435e-38" and friends, with room
inline constexpr std::size_t kLongestSampleText = 16 + 3 * kLongestFloatText;  // {"x":,"y":,"z":}
inline constexpr std::size_t kLongestCrossDataText =
    sizeof(R"({"length":,"carIndex":,"gameClearFrame":,"gameOverFrame":,"listPosition":[],"listEulerAngles":[]})") - 1 +
    4 * kLongestIntegerText + 2 * (kCrossDataWindowSamples * kLongestSampleText + kCrossDataWindowSamples - 1);
inline constexpr std::size_t kMaxRelayPayloadBytes = 1 + kLongestCrossDataText;

// Largest encoded message either side may send; ENet refuses bigger packets outright.
inline constexpr std::size_t kMaxMessageBytes =
    1 + 1 + kMaxParticipantIdBytes + kMaxRelayPayloadBytes > 1 + 4 + 1 + kMaxRoomSize * (2 + kMaxParticipantIdBytes + kMaxDisplayNameBytes)
        ? 1 + 1 + kMaxParticipantIdBytes + kMaxRelayPayloadBytes
        : 1 + 4 + 1 + kMaxRoomSize * (2 + kMaxParticipantIdBytes + kMaxDisplayNameBytes);

// ---- What a player sends --------------------------------------------------------------

enum class ClientType : uint8_t {
  Hello = 0x01,       // u16 version, text playerId (1..64), text displayName (0..64)
  QuickMatch = 0x02,  // u8 minOpponents, u8 maxOpponents, u32 variant
  Relay = 0x03,       // rest: 1..kMaxRelayPayloadBytes opaque bytes for the other participant
  Leave = 0x04,       // leave the room, or give up the waiting ticket
  KeepAlive = 0x05,   // nothing; keeps a quiet player from timing out
};

struct ClientMessage {
  ClientType type = ClientType::KeepAlive;
  uint16_t version = 0;      // Hello
  std::string playerId;      // Hello
  std::string displayName;   // Hello
  uint8_t minOpponents = 0;  // QuickMatch
  uint8_t maxOpponents = 0;  // QuickMatch
  uint32_t variant = 0;      // QuickMatch
  std::vector<uint8_t> payload;  // Relay
};

// ---- What the server sends ------------------------------------------------------------

enum class ServerType : uint8_t {
  Welcome = 0x81,           // u16 version, text participantId (the id others see)
  Refused = 0x82,           // text reason; the server disconnects right after
  Redirect = 0x83,          // text host (empty: the same address), u16 port; say Hello there
  RoomProgress = 0x84,      // u8 percent (0..100)
  RoomConnected = 0x85,     // u32 roomId, u8 count (2..kMaxRoomSize), count x (text id, text displayName)
  RoomFailed = 0x86,        // text reason (no opponent in time, server full, unsupported match)
  Relayed = 0x87,           // text senderId, rest: the payload as sent
  ParticipantLeft = 0x88,   // text participantId: left the room on purpose
  PeerDisconnected = 0x89,  // text participantId: its connection dropped
  LeftRoom = 0x8A,          // answer to Leave
};

struct Participant {
  std::string id;
  std::string displayName;
};

struct ServerMessage {
  ServerType type = ServerType::LeftRoom;
  uint16_t version = 0;           // Welcome
  std::string text;               // Welcome: participant id; Refused, RoomFailed: reason;
                                  // Redirect: host; Relayed: sender id; ParticipantLeft,
                                  // PeerDisconnected: participant id
  uint16_t port = 0;              // Redirect
  uint8_t percent = 0;            // RoomProgress
  uint32_t roomId = 0;            // RoomConnected
  std::vector<Participant> participants;  // RoomConnected, in room order
  std::vector<uint8_t> payload;   // Relayed
};

// Encoding cuts texts that are longer than their bound (at a byte) and payloads longer
// than kMaxRelayPayloadBytes; callers check first where that matters.
std::vector<uint8_t> Encode(const ClientMessage& message);
std::vector<uint8_t> Encode(const ServerMessage& message);

// Strict decoding; false for an unknown type, a missing or trailing byte, or a field out
// of its bounds. `out` is unspecified on false.
bool Decode(const uint8_t* data, std::size_t size, ClientMessage& out);
bool Decode(const uint8_t* data, std::size_t size, ServerMessage& out);

// Shorthands.
ClientMessage HelloMessage(std::string playerId, std::string displayName, uint16_t version = kProtocolVersion);
ServerMessage RelayedMessage(std::string senderId, std::vector<uint8_t> payload);
ServerMessage TextMessage(ServerType type, std::string text);

const char* ToString(ClientType type);
const char* ToString(ServerType type);

}  // namespace dm::match
