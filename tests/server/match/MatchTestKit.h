#pragma once
// Helpers for the match tests: a real server on a free loopback port, clients pumped in
// bounded loops, and raw ENet connections that send whatever bytes a test wants.
#include <enet/enet.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "match/client/MatchClient.h"
#include "match/server/MatchServer.h"

namespace dm::match::test {

// How long a test waits for something that on an idle machine happens within milliseconds.
// Generous, because CI runs every suite at once and loopback ENet then resends after its
// retransmission time-outs; a wait only lasts this long when something is wrong.
inline constexpr int kPatienceMs = 10000;

// Server log lines, collected from the server's threads.
class LogLines {
 public:
  void Add(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  }
  bool Contains(const std::string& part) const {
    std::lock_guard lock(mutex_);
    for (const std::string& line : lines_) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

inline ServerOptions TestServerOptions(LogLines& log, int hosts = 1) {
  ServerOptions options;
  options.port = 0;
  options.hosts = hosts;
  options.log = [&log](const std::string& line) { log.Add(line); };
  return options;
}

// A client and every event it has produced so far.
struct Player {
  explicit Player(uint16_t port, const std::string& name, int connectTimeoutMs = 1500,
                  int peerTimeoutMs = ClientOptions{}.peerTimeoutMs) {
    ClientOptions options;
    options.port = port;
    options.playerId = "id-" + name;
    options.displayName = name;
    options.connectTimeoutMs = connectTimeoutMs;
    options.peerTimeoutMs = peerTimeoutMs;
    client = std::make_unique<MatchClient>(options);
  }
  void Service() {
    client->Service();
    for (Event& e : client->TakeEvents()) events.push_back(std::move(e));
  }
  int Count(EventType type) const {
    int n = 0;
    for (const Event& e : events) n += e.type == type ? 1 : 0;
    return n;
  }
  const Event* Last(EventType type) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->type == type) return &*it;
    }
    return nullptr;
  }
  std::unique_ptr<MatchClient> client;
  std::vector<Event> events;
};

// Services `players` and calls `tick` until `done` holds or `timeoutMs` passes.
inline bool PumpUntil(const std::vector<Player*>& players, const std::function<bool()>& done, int timeoutMs = kPatienceMs,
                      const std::function<void()>& tick = {}) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    for (Player* p : players) p->Service();
    if (tick) tick();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// Connects both, pairs them (first, then second) and waits for the room.
inline bool PairUp(Player& first, Player& second, int timeoutMs = kPatienceMs) {
  const int firstRooms = first.Count(EventType::RoomConnected);
  const int secondRooms = second.Count(EventType::RoomConnected);
  const int firstProgress = first.Count(EventType::RoomSetupProgress);
  first.client->QuickMatch(1, 1, 1);
  if (!PumpUntil({&first}, [&] { return first.Count(EventType::RoomSetupProgress) > firstProgress; }, timeoutMs)) {
    return false;
  }
  second.client->QuickMatch(1, 1, 1);
  return PumpUntil({&first, &second}, [&] {
    return first.Count(EventType::RoomConnected) > firstRooms && second.Count(EventType::RoomConnected) > secondRooms;
  }, timeoutMs);
}

// Raw connections from one ENet host: every connection a test opens, what each received
// and whether the server closed it.
class RawPeers {
 public:
  explicit RawPeers(std::size_t maxConnections = 512) {
    enet_initialize();
    host_ = enet_host_create(nullptr, maxConnections, 1, 0, 0);
  }
  ~RawPeers() {
    if (host_ != nullptr) enet_host_destroy(host_);
  }
  RawPeers(const RawPeers&) = delete;
  RawPeers& operator=(const RawPeers&) = delete;

  struct Connection {
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool closed = false;
    std::vector<std::vector<uint8_t>> received;
  };

  // Opens one connection and waits for it; its index, or -1.
  int Open(uint16_t port) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    ENetPeer* peer = enet_host_connect(host_, &address, 1, 0);
    if (peer == nullptr) return -1;
    Connection connection;
    connection.peer = peer;
    connections_.push_back(std::move(connection));
    const int index = static_cast<int>(connections_.size()) - 1;
    peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(index + 1));
    return index;
  }
  bool WaitConnected(int timeoutMs = kPatienceMs) {
    return PumpUntil([&] {
      for (const Connection& c : connections_) {
        if (!c.connected && !c.closed) return false;
      }
      return true;
    }, timeoutMs);
  }
  void Send(int index, const std::vector<uint8_t>& bytes) {
    Connection& c = connections_[static_cast<std::size_t>(index)];
    if (c.closed) return;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(c.peer, 0, packet) < 0) enet_packet_destroy(packet);
  }
  // Vanishes without a word, as a killed process would.
  void Vanish(int index) {
    Connection& c = connections_[static_cast<std::size_t>(index)];
    if (c.closed) return;
    enet_peer_reset(c.peer);
    c.closed = true;
  }
  void Service() {
    enet_host_flush(host_);
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
      const auto index = reinterpret_cast<intptr_t>(event.peer->data) - 1;
      if (index < 0 || static_cast<std::size_t>(index) >= connections_.size()) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        continue;
      }
      Connection& c = connections_[static_cast<std::size_t>(index)];
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          c.connected = true;
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          c.received.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          c.closed = true;
          break;
        case ENET_EVENT_TYPE_NONE:
          break;
      }
    }
  }
  bool PumpUntil(const std::function<bool()>& done, int timeoutMs, const std::function<void()>& tick = {}) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
      Service();
      if (tick) tick();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  const Connection& operator[](int index) const { return connections_[static_cast<std::size_t>(index)]; }
  std::size_t size() const { return connections_.size(); }

 private:
  ENetHost* host_ = nullptr;
  std::vector<Connection> connections_;
};

// A raw connection whose hello was welcomed, following redirects; -1 when none was.
inline int OpenWelcomed(RawPeers& raw, uint16_t port, const std::string& playerId) {
  for (int hop = 0; hop < 3; ++hop) {
    const int c = raw.Open(port);
    if (c < 0 || !raw.WaitConnected()) return -1;
    raw.Send(c, Encode(HelloMessage(playerId, playerId)));
    if (!raw.PumpUntil([&] { return !raw[c].received.empty() || raw[c].closed; }, kPatienceMs) || raw[c].received.empty()) {
      return -1;
    }
    ServerMessage m;
    if (!Decode(raw[c].received[0].data(), raw[c].received[0].size(), m)) return -1;
    if (m.type == ServerType::Welcome) return c;
    if (m.type != ServerType::Redirect) return -1;
    port = m.port;
  }
  return -1;
}

inline std::vector<uint8_t> QuickMatchBytes() {
  ClientMessage quick;
  quick.type = ClientType::QuickMatch;
  quick.minOpponents = 1;
  quick.maxOpponents = 1;
  quick.variant = 1;
  return Encode(quick);
}

}  // namespace dm::match::test
