/*
 * Turns protocol messages into bytes and back. Encode puts the type byte and then the fields
 * through a Writer, which shortens what is too long; Decode takes the same fields in the same
 * order through a Reader, which rejects what is out of bounds. The two switches for a message type
 * must therefore change together. A Reader remembers its first failure, so Decode can read all
 * fields without checking each one and ask Done once at the end.
 */
#include "match/protocol/MatchProtocol.h"

#include <algorithm>

namespace dm::match {
namespace {

class Writer {
 public:
  explicit Writer(uint8_t type) { bytes_.push_back(type); }
  void U8(uint8_t v) { bytes_.push_back(v); }
  // High byte first: 28410 is 0x6EFA and goes out as 0x6E, 0xFA.
  void U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    bytes_.push_back(static_cast<uint8_t>(v));
  }
  void U32(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<uint8_t>(v >> shift));
  }
  // The cap of 255 is the most a one-byte length can state, whatever bound the caller gives. A
  // 70-byte name with a bound of 64 is written as the length 64 and its first 64 bytes, which may
  // split a multi-byte character.
  void Text(const std::string& text, std::size_t bound) {
    const std::size_t n = std::min({text.size(), bound, std::size_t{255}});
    bytes_.push_back(static_cast<uint8_t>(n));
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
  }
  // Writes no length, so it must be the last field: the reader takes everything up to the end of
  // the packet.
  void Rest(const std::vector<uint8_t>& data, std::size_t bound) {
    const std::size_t n = std::min(data.size(), bound);
    bytes_.insert(bytes_.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
  }
  // Moves the buffer out, so the writer is finished after this call.
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads fields front to back; any read past the end, or a text beyond its bound, makes the
// reader fail for good, and every later read returns zeros.
class Reader {
 public:
  // Starts behind the type byte, which Decode reads itself. The size must be at least 1, or size_
  // - pos_ would wrap around; Decode turns away empty input first.
  Reader(const uint8_t* data, std::size_t size) : data_(data), size_(size), pos_(1) {}
  uint8_t U8() {
    if (!Need(1)) return 0;
    return data_[pos_++];
  }
  uint16_t U16() {
    if (!Need(2)) return 0;
    const uint16_t v = static_cast<uint16_t>(data_[pos_] << 8 | data_[pos_ + 1]);
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | data_[pos_ + i];
    pos_ += 4;
    return v;
  }
  // A failed length read returns 0, which would pass as an empty text where minBytes is 0; testing
  // ok_ first prevents that. A length that is within bounds but runs past the packet fails in
  // Need.
  std::string Text(std::size_t minBytes, std::size_t maxBytes) {
    const std::size_t n = U8();
    if (!ok_ || n < minBytes || n > maxBytes || !Need(n)) {
      ok_ = false;
      return {};
    }
    std::string text(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return text;
  }
  // A minimum of 1 makes an empty payload an error. Taking all remaining bytes moves pos_ to the
  // end, so Done holds afterwards.
  std::vector<uint8_t> Rest(std::size_t minBytes, std::size_t maxBytes) {
    const std::size_t n = ok_ ? size_ - pos_ : 0;
    if (!ok_ || n < minBytes || n > maxBytes) {
      ok_ = false;
      return {};
    }
    std::vector<uint8_t> rest(data_ + pos_, data_ + size_);
    pos_ = size_;
    return rest;
  }
  // True when every read succeeded and every byte was read.
  bool Done() const { return ok_ && pos_ == size_; }

 private:
  // Compares with the bytes left instead of adding n to pos_, so nothing can overflow; pos_ never
  // passes size_ because each read advances only after this check.
  bool Need(std::size_t n) {
    if (!ok_ || size_ - pos_ < n) ok_ = false;
    return ok_;
  }
  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_;
  bool ok_ = true;
};

}  // namespace

// Fields are cut to their upper bounds but not checked against the lower ones: an empty playerId
// or payload is encoded here and then refused by Decode. Leave and KeepAlive are the type byte
// alone.
std::vector<uint8_t> Encode(const ClientMessage& m) {
  Writer w(static_cast<uint8_t>(m.type));
  switch (m.type) {
    case ClientType::Hello:
      w.U16(m.version);
      w.Text(m.playerId, kMaxPlayerIdBytes);
      w.Text(m.displayName, kMaxDisplayNameBytes);
      break;
    case ClientType::QuickMatch:
      w.U8(m.minOpponents);
      w.U8(m.maxOpponents);
      w.U32(m.variant);
      break;
    case ClientType::Relay:
      w.Rest(m.payload, kMaxRelayPayloadBytes);
      break;
    case ClientType::Leave:
    case ClientType::KeepAlive:
      break;
  }
  return w.Take();
}

std::vector<uint8_t> Encode(const ServerMessage& m) {
  Writer w(static_cast<uint8_t>(m.type));
  switch (m.type) {
    case ServerType::Welcome:
      w.U16(m.version);
      w.Text(m.text, kMaxParticipantIdBytes);
      break;
    case ServerType::Refused:
    case ServerType::RoomFailed:
      w.Text(m.text, kMaxReasonBytes);
      break;
    case ServerType::Redirect:
      w.Text(m.text, kMaxHostNameBytes);
      w.U16(m.port);
      break;
    case ServerType::RoomProgress:
      // Clamped because Decode refuses a percent above 100.
      w.U8(std::min<uint8_t>(m.percent, 100));
      break;
    case ServerType::RoomConnected: {
      w.U32(m.roomId);
      // The count byte is written from the clamped number, so it matches the entries that follow.
      const std::size_t n = std::min(m.participants.size(), kMaxRoomSize);
      w.U8(static_cast<uint8_t>(n));
      for (std::size_t i = 0; i < n; ++i) {
        w.Text(m.participants[i].id, kMaxParticipantIdBytes);
        w.Text(m.participants[i].displayName, kMaxDisplayNameBytes);
      }
      break;
    }
    case ServerType::Relayed:
      w.Text(m.text, kMaxParticipantIdBytes);
      w.Rest(m.payload, kMaxRelayPayloadBytes);
      break;
    case ServerType::ParticipantLeft:
    case ServerType::PeerDisconnected:
      w.Text(m.text, kMaxParticipantIdBytes);
      break;
    case ServerType::LeftRoom:
      break;
  }
  return w.Take();
}

// Clears out first, so a reused struct keeps no fields from an earlier message. The enum has a
// fixed uint8_t base, so casting an arbitrary first byte is well defined, and unknown values end
// in the default branch.
bool Decode(const uint8_t* data, std::size_t size, ClientMessage& out) {
  if (data == nullptr || size == 0) return false;
  Reader r(data, size);
  out = ClientMessage{};
  out.type = static_cast<ClientType>(data[0]);
  switch (out.type) {
    case ClientType::Hello:
      out.version = r.U16();
      out.playerId = r.Text(1, kMaxPlayerIdBytes);
      out.displayName = r.Text(0, kMaxDisplayNameBytes);
      break;
    case ClientType::QuickMatch:
      out.minOpponents = r.U8();
      out.maxOpponents = r.U8();
      out.variant = r.U32();
      break;
    case ClientType::Relay:
      out.payload = r.Rest(1, kMaxRelayPayloadBytes);
      break;
    case ClientType::Leave:
    case ClientType::KeepAlive:
      break;
    default:
      return false;
  }
  // Catches short and long packets alike. A QuickMatch is 1 + 1 + 1 + 4 = 7 bytes: with 6 the read
  // of variant fails, with 8 a byte is left over.
  return r.Done();
}

bool Decode(const uint8_t* data, std::size_t size, ServerMessage& out) {
  if (data == nullptr || size == 0) return false;
  Reader r(data, size);
  out = ServerMessage{};
  out.type = static_cast<ServerType>(data[0]);
  switch (out.type) {
    case ServerType::Welcome:
      out.version = r.U16();
      out.text = r.Text(1, kMaxParticipantIdBytes);
      break;
    case ServerType::Refused:
    case ServerType::RoomFailed:
      out.text = r.Text(0, kMaxReasonBytes);
      break;
    case ServerType::Redirect:
      out.text = r.Text(0, kMaxHostNameBytes);
      out.port = r.U16();
      // Port 0 cannot be connected to. A truncated port also reads as 0 and leaves here.
      if (out.port == 0) return false;
      break;
    case ServerType::RoomProgress:
      out.percent = r.U8();
      if (out.percent > 100) return false;
      break;
    case ServerType::RoomConnected: {
      out.roomId = r.U32();
      const std::size_t n = r.U8();
      // Checked before the loop so that the count byte cannot make it run beyond kMaxRoomSize. If
      // an entry is cut short, the remaining reads give empty texts and Done rejects the message.
      if (n < 2 || n > kMaxRoomSize) return false;
      for (std::size_t i = 0; i < n; ++i) {
        Participant p;
        p.id = r.Text(1, kMaxParticipantIdBytes);
        p.displayName = r.Text(0, kMaxDisplayNameBytes);
        out.participants.push_back(std::move(p));
      }
      break;
    }
    case ServerType::Relayed:
      out.text = r.Text(1, kMaxParticipantIdBytes);
      out.payload = r.Rest(1, kMaxRelayPayloadBytes);
      break;
    case ServerType::ParticipantLeft:
    case ServerType::PeerDisconnected:
      out.text = r.Text(1, kMaxParticipantIdBytes);
      break;
    case ServerType::LeftRoom:
      break;
    default:
      return false;
  }
  return r.Done();
}

ClientMessage HelloMessage(std::string playerId, std::string displayName, uint16_t version) {
  ClientMessage m;
  m.type = ClientType::Hello;
  m.version = version;
  m.playerId = std::move(playerId);
  m.displayName = std::move(displayName);
  return m;
}

// The sender's id travels in text, the field that the different server messages share.
ServerMessage RelayedMessage(std::string senderId, std::vector<uint8_t> payload) {
  ServerMessage m;
  m.type = ServerType::Relayed;
  m.text = std::move(senderId);
  m.payload = std::move(payload);
  return m;
}

// For types whose only content is text, and for LeftRoom, where Encode ignores it.
ServerMessage TextMessage(ServerType type, std::string text) {
  ServerMessage m;
  m.type = type;
  m.text = std::move(text);
  return m;
}

// Without a default branch a compiler can warn when an enumerator is added but not named here;
// values outside the enum reach the last return.
const char* ToString(ClientType type) {
  switch (type) {
    case ClientType::Hello: return "hello";
    case ClientType::QuickMatch: return "quick-match";
    case ClientType::Relay: return "relay";
    case ClientType::Leave: return "leave";
    case ClientType::KeepAlive: return "keep-alive";
  }
  return "unknown";
}

const char* ToString(ServerType type) {
  switch (type) {
    case ServerType::Welcome: return "welcome";
    case ServerType::Refused: return "refused";
    case ServerType::Redirect: return "redirect";
    case ServerType::RoomProgress: return "room-progress";
    case ServerType::RoomConnected: return "room-connected";
    case ServerType::RoomFailed: return "room-failed";
    case ServerType::Relayed: return "relayed";
    case ServerType::ParticipantLeft: return "participant-left";
    case ServerType::PeerDisconnected: return "peer-disconnected";
    case ServerType::LeftRoom: return "left-room";
  }
  return "unknown";
}

}  // namespace dm::match
