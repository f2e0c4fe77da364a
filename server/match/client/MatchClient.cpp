/*
 * Keeps one ENet connection to a match server and turns what arrives into a queue of events. The
 * caller drives everything: Service() moves packets and timeouts along, and TakeEvents() hands
 * over what they produced. A connection goes from Idle through Connecting and Hello to Connected,
 * and Close() brings it back to Idle from anywhere. A quick match asked for too early is
 * remembered and sent once the server's Welcome arrives.
 */
#include "match/client/MatchClient.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace dm::match {
namespace {

// A quiet connected player tells the server it is still there this often; the server drops
// players that stay silent for much longer.
constexpr uint64_t kKeepAliveMs = 15000;
// Redirects followed for one Connect(); a server that keeps sending players on is broken.
constexpr int kMaxRedirects = 3;
// Events handled per Service() call, so a flood of packets cannot stall the frame.
constexpr int kMaxEventsPerService = 4096;

// Steady rather than wall time, so a clock change cannot trip or stretch a timeout. Only
// differences between two readings mean anything.
uint64_t NowMs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

Event MakeEvent(EventType type) {
  Event event{type, 0.0f, {}, {}, {}, {}};
  return event;
}

// ENet's setup is process-wide, so several clients share the one call.
void InitializeEnetOnce() {
  static std::once_flag once;
  std::call_once(once, [] { enet_initialize(); });
}

}  // namespace

// The peer lives inside the host's memory: once the host is destroyed, the peer pointer must go
// too. The name and port are kept for error texts and for redirects that name no host.
struct MatchClient::Net {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  std::string hostName;
  uint16_t port = 0;
};

MatchClient::MatchClient(ClientOptions options) : options_(std::move(options)), net_(std::make_unique<Net>()) {
  InitializeEnetOnce();
  self_.displayName = options_.displayName;
}

MatchClient::~MatchClient() { Close(true); }

// Does nothing unless Idle, so repeated calls cannot disturb an attempt under way. The redirect
// count starts afresh here and not in StartConnect(), which redirects also use.
void MatchClient::Connect() {
  if (state_ != State::Idle) return;
  redirects_ = 0;
  StartConnect(options_.host, options_.port);
}

// Drops the current connection first but leaves matchWanted_ alone, so a waiting quick match
// carries over to the new server. A failure here is reported as an event, before the call returns.
void MatchClient::StartConnect(const std::string& host, uint16_t port) {
  Close(true);
  net_->hostName = host;
  net_->port = port;
  ENetAddress address{};
  address.port = port;
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    Fail(EventType::ConnectFailed, "cannot resolve match server " + host);
    return;
  }
  net_->host = enet_host_create(nullptr, 1, 1, 0, 0);
  if (net_->host == nullptr) {
    Fail(EventType::ConnectFailed, "cannot open a network socket");
    return;
  }
  net_->host->maximumPacketSize = kMaxMessageBytes;
  net_->peer = enet_host_connect(net_->host, &address, 1, 0);
  if (net_->peer == nullptr) {
    Fail(EventType::ConnectFailed, "cannot connect to match server " + host);
    return;
  }
  const auto timeout = static_cast<enet_uint32>(std::max(options_.peerTimeoutMs, 100));
  // The last two arguments are the shortest and longest silence in ms before ENet gives the peer
  // up. A setting of 10000 gives 5000 and 10000; 2000 gives 2000 for both; anything below 100
  // counts as 100.
  enet_peer_timeout(net_->peer, 32, std::min<enet_uint32>(timeout, 5000), timeout);
  state_ = State::Connecting;
  connectStartMs_ = NowMs();
  enet_host_flush(net_->host);
}

void MatchClient::Service() {
  if (net_->host == nullptr) return;
  const uint64_t now = NowMs();
  // The limit covers both the ENet handshake and the wait for Welcome, counted from the latest
  // StartConnect(), so a redirect gets the full time again.
  if ((state_ == State::Connecting || state_ == State::Hello) &&
      now - connectStartMs_ > static_cast<uint64_t>(std::max(options_.connectTimeoutMs, 1))) {
    Fail(EventType::ConnectFailed,
         "no match server answered at " + net_->hostName + ":" + std::to_string(net_->port));
    return;
  }
  ENetEvent event;
  // The host is tested on each turn because handling a packet can close it, or replace it after a
  // redirect.
  for (int i = 0; i < kMaxEventsPerService && net_->host != nullptr && enet_host_service(net_->host, &event, 0) > 0;
       ++i) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        state_ = State::Hello;
        Send(HelloMessage(options_.playerId, options_.displayName));
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        ENetPacket* packet = event.packet;
        // This may destroy the host, but a received packet belongs to the receiver, so it stays
        // valid until it is destroyed below.
        HandlePacket(packet->data, packet->dataLength);
        enet_packet_destroy(packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const bool wasConnected = state_ == State::Connected;
        // ENet has already finished with this peer; clearing it keeps Close() from resetting it
        // again.
        net_->peer = nullptr;
        if (wasConnected) {
          Fail(EventType::ConnectionLost, "connection to the match server lost");
        } else {
          Fail(EventType::ConnectFailed,
               "match server at " + net_->hostName + ":" + std::to_string(net_->port) + " closed the connection");
        }
        return;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  if (state_ == State::Connected && NowMs() - lastSendMs_ > kKeepAliveMs) {
    ClientMessage keepAlive;
    keepAlive.type = ClientType::KeepAlive;
    Send(keepAlive);
  }
  if (net_->host != nullptr) enet_host_flush(net_->host);
}

void MatchClient::HandlePacket(const uint8_t* data, std::size_t size) {
  ServerMessage m;
  if (!Decode(data, size, m)) {
    std::fprintf(stderr, "match client: dropped a malformed message of %zu bytes\n", size);
    return;
  }
  switch (m.type) {
    case ServerType::Welcome:
      if (state_ != State::Hello) return;
      state_ = State::Connected;
      self_.id = m.text;
      self_.displayName = options_.displayName;
      Push(MakeEvent(EventType::ServerConnected));
      if (matchWanted_) {
        // Cleared first so the request goes out once; the state is already Connected, so
        // QuickMatch() sends it directly.
        matchWanted_ = false;
        QuickMatch(wantedMin_, wantedMax_, static_cast<int>(wantedVariant_));
      }
      break;
    case ServerType::Refused:
      Fail(EventType::Refused, m.text);
      break;
    case ServerType::Redirect: {
      if (state_ != State::Hello) return;
      // Counted before the test: three redirects are followed and the fourth fails.
      if (++redirects_ > kMaxRedirects) {
        Fail(EventType::ConnectFailed, "match server keeps redirecting");
        return;
      }
      // An empty host means the same machine on another port.
      const std::string host = m.text.empty() ? net_->hostName : m.text;
      const int redirects = redirects_;
      StartConnect(host, m.port);
      redirects_ = redirects;
      break;
    }
    case ServerType::RoomProgress: {
      Event e = MakeEvent(EventType::RoomSetupProgress);
      e.percent = m.percent;
      Push(std::move(e));
      break;
    }
    case ServerType::RoomConnected: {
      participants_ = m.participants;
      // The peers are announced before RoomConnected, without the player's own id.
      Event peers = MakeEvent(EventType::PeersConnected);
      for (const Participant& p : participants_) {
        if (p.id != self_.id) peers.ids.push_back(p.id);
      }
      Push(std::move(peers));
      Push(MakeEvent(EventType::RoomConnected));
      break;
    }
    case ServerType::RoomFailed: {
      Event e = MakeEvent(EventType::RoomConnectFailed);
      e.text = m.text;
      Push(std::move(e));
      break;
    }
    case ServerType::Relayed: {
      if (!InRoom()) return;
      Event e = MakeEvent(EventType::Message);
      e.senderId = m.text;
      e.data = std::move(m.payload);
      Push(std::move(e));
      break;
    }
    case ServerType::ParticipantLeft:
    case ServerType::PeerDisconnected: {
      const auto it = std::find_if(participants_.begin(), participants_.end(),
                                   [&](const Participant& p) { return p.id == m.text; });
      // An id already removed is ignored, so a player who both leaves and disconnects is reported
      // once.
      if (it == participants_.end() || m.text == self_.id) return;
      participants_.erase(it);
      Event e = MakeEvent(m.type == ServerType::ParticipantLeft ? EventType::ParticipantLeft : EventType::PeersDisconnected);
      e.ids.push_back(m.text);
      Push(std::move(e));
      break;
    }
    case ServerType::LeftRoom:
      participants_.clear();
      Push(MakeEvent(EventType::LeftRoom));
      break;
  }
}

// The swap empties the queue, so each event is handed out once. Close() does not touch the queue,
// so events from before a failure can still be read.
std::vector<Event> MatchClient::TakeEvents() {
  std::vector<Event> taken;
  taken.swap(events_);
  return taken;
}

bool MatchClient::IsConnected() const { return state_ == State::Connected; }

// Values are clamped to fit the message fields: 300 opponents becomes 255, and a negative variant
// 0. Before the connection is ready, only the latest request is kept.
void MatchClient::QuickMatch(int minOpponents, int maxOpponents, int variant) {
  wantedMin_ = static_cast<uint8_t>(std::clamp(minOpponents, 0, 255));
  wantedMax_ = static_cast<uint8_t>(std::clamp(maxOpponents, 0, 255));
  wantedVariant_ = static_cast<uint32_t>(std::max(variant, 0));
  if (state_ != State::Connected) {
    // Set before Connect(), which can fail at once; Fail() then clears the flag, and no stale
    // request waits for a later connection.
    matchWanted_ = true;
    if (state_ == State::Idle) Connect();
    return;
  }
  ClientMessage m;
  m.type = ClientType::QuickMatch;
  m.minOpponents = wantedMin_;
  m.maxOpponents = wantedMax_;
  m.variant = wantedVariant_;
  Send(m);
}

// Needs at least one other participant and a payload within the relay limit. True means the
// message was passed to Send(), not that it arrived.
bool MatchClient::SendReliable(const std::vector<uint8_t>& data) {
  if (state_ != State::Connected || participants_.size() < 2 || data.empty() || data.size() > kMaxRelayPayloadBytes) {
    return false;
  }
  ClientMessage m;
  m.type = ClientType::Relay;
  m.payload = data;
  Send(m);
  return true;
}

const std::vector<Participant>& MatchClient::Participants() const { return participants_; }

const Participant& MatchClient::Self() const { return self_; }

// When connected, the participants stay listed until the server's LeftRoom reply. Otherwise no
// reply can come, so the event is made here.
void MatchClient::LeaveRoom() {
  matchWanted_ = false;
  if (state_ == State::Connected) {
    ClientMessage m;
    m.type = ClientType::Leave;
    Send(m);
    return;
  }
  participants_.clear();
  Push(MakeEvent(EventType::LeftRoom));
}

// Pushes no event, unlike a lost connection.
void MatchClient::Disconnect() {
  matchWanted_ = false;
  Close(true);
}

void MatchClient::Send(const ClientMessage& message) {
  if (net_->peer == nullptr) return;
  const std::vector<uint8_t> bytes = Encode(message);
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  if (packet == nullptr) return;
  if (enet_peer_send(net_->peer, 0, packet) < 0) {
    // ENet takes over the packet only when the send succeeds; after a failure it must be freed
    // here.
    enet_packet_destroy(packet);
    return;
  }
  lastSendMs_ = NowMs();
  // Out at once rather than at the next frame's Service().
  enet_host_flush(net_->host);
}

// Closes before queuing the event, so whoever reads it finds the client Idle and may connect
// again.
void MatchClient::Fail(EventType type, std::string text) {
  Close(false);
  matchWanted_ = false;
  Event e = MakeEvent(type);
  e.text = std::move(text);
  Push(std::move(e));
}

// A polite close sends the server a disconnect notice without waiting for its answer; otherwise
// the peer is dropped silently. Can be called repeatedly, even with no host open.
void MatchClient::Close(bool polite) {
  if (net_->host != nullptr) {
    if (net_->peer != nullptr) {
      if (polite) {
        enet_peer_disconnect(net_->peer, 0);
        enet_host_flush(net_->host);
      } else {
        enet_peer_reset(net_->peer);
      }
    }
    enet_host_destroy(net_->host);
  }
  net_->host = nullptr;
  net_->peer = nullptr;
  state_ = State::Idle;
  participants_.clear();
  self_.id.clear();
}

void MatchClient::Push(Event event) { events_.push_back(std::move(event)); }

}  // namespace dm::match
