#pragma once
// One ENet host of the match server and the thread that serves it. It owns its peers'
// state; anything for a peer of another host goes there as a Mail.
//
// What a player may do, and what gets it dropped (a Refused with the reason, then the
// connection is closed):
//   - every message is decoded strictly (MatchProtocol.h); a malformed one, an unknown
//     type, anything before Hello, or a second Hello drops the sender;
//   - ENet itself refuses packets above kMaxMessageBytes and caps what a peer may keep
//     waiting in its buffers, and each host has a fixed number of peer slots;
//   - a token bucket per peer (ServerOptions::messagesPerSecond, messageBurst): a flood
//     drops the sender;
//   - a Hello of another protocol version is refused;
//   - no Hello within helloTimeoutMs, or silence for idleTimeoutMs, drops the peer;
//   - a relay goes only to the other participant of the sender's own room; from a player
//     in no room it reaches nobody (it can happen innocently just after the opponent left);
//   - a waiting ticket fails after ticketTimeoutMs.
#include <enet/enet.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "match/protocol/MatchProtocol.h"
#include "match/server/MatchQueue.h"
#include "match/server/MatchServer.h"
#include "match/server/PeerRef.h"
#include "match/server/RoomDirectory.h"

namespace dm::match {

class HostWorker;

// What every host of one server shares.
struct ServerShared {
  ServerOptions options;
  std::unique_ptr<MatchQueue> queue;
  std::unique_ptr<RoomDirectory> rooms;
  std::vector<std::unique_ptr<HostWorker>> workers;
  std::atomic<uint64_t> nextParticipant{1};
  std::atomic<uint64_t> nextTicket{1};
  std::atomic<uint64_t> roomsOpened{0};
  std::atomic<uint64_t> messagesRelayed{0};
  std::atomic<uint64_t> bytesRelayed{0};
  std::atomic<uint64_t> peersDropped{0};
  std::atomic<uint64_t> strayRelays{0};
  std::mutex logMutex;

  void Log(const std::string& line);
};

// A message from one host thread to another about one of the receiver's peers.
struct Mail {
  enum class Kind : uint8_t {
    RoomFormed,    // `to` was waiting and is now in `roomId` with `participants`
    RoomFailed,    // `to` was taken from the queue but the room could not open (`fromId`: reason)
    Relay,         // `bytes`: an encoded Relayed message for `to`
    OtherLeft,     // `fromId` left `roomId`
    OtherDropped,  // `fromId`'s connection dropped out of `roomId`
  };
  Kind kind = Kind::Relay;
  PeerRef to;
  PeerRef from;
  uint32_t roomId = 0;
  uint64_t ticketId = 0;
  std::string fromId;
  std::vector<Participant> participants;
  std::vector<uint8_t> bytes;
};

class HostWorker {
 public:
  HostWorker(ServerShared& shared, int index);
  ~HostWorker();
  HostWorker(const HostWorker&) = delete;
  HostWorker& operator=(const HostWorker&) = delete;

  bool Bind(const std::string& address, uint16_t port, std::string* error);
  uint16_t Port() const { return port_; }
  void StartThread();
  void RequestStop() { stop_ = true; }
  void Join();
  // From any thread; true when the mailbox was empty, so the host may be asleep on its
  // socket and wants a wake-up.
  bool Post(Mail mail);
  // Where a wake-up datagram reaches this host (a datagram too short for ENet, which it
  // drops unread after it woke the host).
  const ENetAddress& WakeAddress() const { return wakeAddress_; }
  int PeerCount() const { return peerCount_.load(std::memory_order_relaxed); }

 private:
  enum class Phase : uint8_t { Free, AwaitHello, Redirected, Lobby, Waiting, InRoom, Dropping };
  struct PeerState {
    Phase phase = Phase::Free;
    uint32_t connectId = 0;
    std::string participantId;
    std::string displayName;
    uint64_t connectedAtMs = 0;
    uint64_t lastMessageMs = 0;
    uint64_t droppedAtMs = 0;
    double tokens = 0;
    uint64_t tokensAtMs = 0;
    uint64_t ticketId = 0;
    uint32_t roomId = 0;
    PeerRef other;
  };

  void Run();
  void Shutdown();
  void HandleConnect(ENetPeer* peer, uint64_t now);
  void HandleReceive(ENetPeer* peer, const ENetPacket* packet, uint64_t now);
  void HandleDisconnect(ENetPeer* peer);
  void HandleHello(ENetPeer* peer, PeerState& state, const ClientMessage& m);
  void HandleQuickMatch(ENetPeer* peer, PeerState& state, const ClientMessage& m, uint64_t now);
  void HandleRelay(PeerState& state, const ClientMessage& m);
  void HandleLeave(ENetPeer* peer, PeerState& state);
  void HandleMail(Mail& mail);
  void DrainMail();
  void Sweep(uint64_t now);
  // Ends the peer's ticket or room (telling the other participant how) and frees its state.
  void LeaveEverything(PeerState& state, Mail::Kind howOtherHears, const char* why);
  void Drop(ENetPeer* peer, PeerState& state, const std::string& reason, uint64_t now);
  void Deliver(Mail mail);
  void EnterRoom(ENetPeer* peer, PeerState& state, uint32_t roomId, const std::vector<Participant>& participants,
                 const PeerRef& other);
  bool TakeToken(PeerState& state, uint64_t now);

  ENetPeer* PeerFor(const PeerRef& ref);
  PeerRef RefOf(ENetPeer* peer) const;
  PeerState& StateOf(ENetPeer* peer);
  void Send(ENetPeer* peer, const std::vector<uint8_t>& bytes);
  void Send(ENetPeer* peer, const ServerMessage& message) { Send(peer, Encode(message)); }

  ServerShared& shared_;
  const int index_;
  ENetHost* host_ = nullptr;
  uint16_t port_ = 0;
  std::vector<PeerState> states_;
  std::atomic<bool> stop_{false};
  std::atomic<int> peerCount_{0};
  std::thread thread_;
  std::mutex mailMutex_;
  std::vector<Mail> mail_;
  std::vector<Mail> mailInHand_;
  uint64_t lastSweepMs_ = 0;
  ENetAddress wakeAddress_{};
  ENetSocket wakeSocket_ = ENET_SOCKET_NULL;  // this thread's, for waking the others
};

uint64_t MatchNowMs();
// A player's text made safe for one log line.
std::string LogText(const std::string& text);

}  // namespace dm::match
