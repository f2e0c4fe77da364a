/*
 * Runs one ENet host on its own thread and carries its players from hello through waiting and
 * racing to leaving. Run takes network events, then mail from other workers, then timers;
 * HandleReceive decodes a message and passes it on according to the peer's phase. A worker touches
 * only its own peers and their states, so whatever concerns a player on another host travels as
 * Mail through Deliver and is checked again on arrival. The ticket queue, the rooms and the
 * counters are shared by the workers through ServerShared. Bind must succeed before StartThread,
 * and the thread must have ended before the host is destroyed.
 */
#include "match/server/HostWorker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace dm::match {
namespace {

// Events taken from the socket before the mailboxes and timers get their turn.
constexpr int kMaxEventsPerTurn = 2048;
// How long the host sleeps on its socket when nothing happens; a mail from another host
// wakes it at once (WakeAddress).
constexpr enet_uint32 kServiceWaitMs = 5;
// Timeouts are noticed up to about this much late. A sweep visits all peer slots, so a shorter
// interval costs more on a large host.
constexpr uint64_t kSweepEveryMs = 100;
// A dropped peer gets its Refused and then the disconnect once the Refused is acknowledged.
// When that has not happened after the first grace, the disconnect goes out at once (the
// Refused may be lost); after the second the peer is cut off without a word.
constexpr uint64_t kDropGraceMs = 1000;
constexpr uint64_t kDropCutOffMs = 3000;
// How long Stop() lets the last disconnects go out.
constexpr uint64_t kShutdownFlushMs = 200;
// ENet hands on packets up to this size and silently discards bigger ones. It is above the
// largest legal message so that an oversized one reaches the decoder and gets its sender
// dropped, and small enough that no peer makes the server buffer much.
constexpr std::size_t kMaxPacketBytes = 4096;
static_assert(kMaxPacketBytes > kMaxMessageBytes);
// Socket buffers of a host: thousands of players' packets arrive in bursts, and a full
// receive buffer loses them (ENet then resends after a round-trip time or more). The
// kernel caps the request at its own maximum.
constexpr int kSocketBufferBytes = 4 << 20;
// What a peer may keep in ENet's buffers waiting for reassembly or delivery.
constexpr std::size_t kMaxWaitingDataBytes = 64u << 10;

ServerMessage Progress(uint8_t percent) {
  ServerMessage m;
  m.type = ServerType::RoomProgress;
  m.percent = percent;
  return m;
}

}  // namespace

// Uses the steady clock, so changes to the system time cannot stretch or cut timeouts. The values
// have no calendar meaning and serve only for differences.
uint64_t MatchNowMs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// Replaces control characters, DEL and double quotes, so a display name can neither start a new
// log line nor end the quotes it is printed in. Bytes from 0x80 up stay, which keeps UTF-8 names
// readable; the cast to unsigned char stops them from counting as negative and so as below 0x20.
std::string LogText(const std::string& text) {
  std::string safe = text;
  for (char& c : safe) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '"') c = '?';
  }
  return safe;
}

// Workers log from their own threads, and the lock keeps their lines apart. The callback runs with
// the lock held, so it must not call Log again, and a slow one delays the other workers that log.
void ServerShared::Log(const std::string& line) {
  std::lock_guard lock(logMutex);
  if (options.log) {
    options.log(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

HostWorker::HostWorker(ServerShared& shared, int index) : shared_(shared), index_(index) {}

// The thread uses host_ and the wake socket until Run returns, so it is stopped and joined before
// either is destroyed. Join does nothing if the thread was never started or has already been
// joined.
HostWorker::~HostWorker() {
  RequestStop();
  Join();
  if (host_ != nullptr) enet_host_destroy(host_);
  if (wakeSocket_ != ENET_SOCKET_NULL) enet_socket_destroy(wakeSocket_);
}

bool HostWorker::Bind(const std::string& address, uint16_t port, std::string* error) {
  ENetAddress where{};
  // Tries the text as a numeric address first and only then as a host name, which may need a
  // lookup.
  if (enet_address_set_host_ip(&where, address.c_str()) != 0 && enet_address_set_host(&where, address.c_str()) != 0) {
    if (error) *error = "cannot use bind address " + address;
    return false;
  }
  where.port = port;
  const int peers = std::clamp(shared_.options.maxPeersPerHost, 1, static_cast<int>(ENET_PROTOCOL_MAXIMUM_PEER_ID));
  // One channel, as the protocol uses only channel 0; the two zeros set no bandwidth limit in
  // either direction.
  host_ = enet_host_create(&where, static_cast<size_t>(peers), 1, 0, 0);
  if (host_ == nullptr) {
    if (error) *error = "cannot bind " + address + ":" + std::to_string(port) + " (in use?)";
    return false;
  }
  host_->maximumPacketSize = kMaxPacketBytes;
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
  host_->maximumWaitingData = kMaxWaitingDataBytes;
  // Asks the socket for its port, since binding to port 0 lets the system choose one. The real
  // number is needed for the wake address and for redirects to this host.
  ENetAddress bound{};
  enet_socket_get_address(host_->socket, &bound);
  port_ = bound.port;
  wakeAddress_ = where;
  wakeAddress_.port = port_;
  // The any-address is for listening, not a destination to send to, so wake datagrams go to the
  // loopback address.
  if (wakeAddress_.host == ENET_HOST_ANY) enet_address_set_host_ip(&wakeAddress_, "127.0.0.1");
  wakeSocket_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (wakeSocket_ != ENET_SOCKET_NULL) enet_socket_set_option(wakeSocket_, ENET_SOCKOPT_NONBLOCK, 1);
  // One state per ENet peer slot, under the same index. The vector is not resized afterwards, so
  // references into it stay valid while messages are handled.
  states_.assign(host_->peerCount, PeerState{});
  return true;
}

void HostWorker::StartThread() {
  thread_ = std::thread([this] { Run(); });
}

void HostWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

// Called from other workers' threads. True means the mailbox was empty, so the sender should wake
// this host; with three mails posted before a drain, only the first asks for a nudge.
bool HostWorker::Post(Mail mail) {
  std::lock_guard lock(mailMutex_);
  mail_.push_back(std::move(mail));
  return mail_.size() == 1;
}

void HostWorker::Run() {
  while (!stop_.load(std::memory_order_relaxed)) {
    ENetEvent event;
    int got = enet_host_service(host_, &event, kServiceWaitMs);
    // Read after the wait, so it is current, and used for the whole turn.
    const uint64_t now = MatchNowMs();
    for (int handled = 0; got > 0;) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          HandleConnect(event.peer, now);
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          HandleReceive(event.peer, event.packet, now);
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          HandleDisconnect(event.peer);
          break;
        case ENET_EVENT_TYPE_NONE:
          break;
      }
      // Bounded before the next event is taken: a taken event must be handled.
      if (++handled >= kMaxEventsPerTurn) break;
      // Takes events ENet has already queued before going back to the socket with a zero wait. If
      // the limit above ends the loop, the remaining events stay queued for the next turn, so
      // steady traffic cannot hold up mail and timers.
      got = enet_host_check_events(host_, &event);
      if (got == 0) got = enet_host_service(host_, &event, 0);
    }
    DrainMail();
    if (now - lastSweepMs_ >= kSweepEveryMs) {
      lastSweepMs_ = now;
      Sweep(now);
    }
    // Sends the replies queued during this turn now instead of at the next service call.
    enet_host_flush(host_);
  }
  Shutdown();
}

// Runs on the worker's thread after its loop. Tickets are cancelled so that a worker still running
// does not pair with a player who is being disconnected, and a room shared with another host is
// logged only by the side whose Close returns true.
void HostWorker::Shutdown() {
  for (std::size_t slot = 0; slot < states_.size(); ++slot) {
    PeerState& state = states_[slot];
    if (state.phase == Phase::Free) continue;
    if (state.phase == Phase::InRoom && shared_.rooms->Close(state.roomId)) {
      shared_.Log("room " + std::to_string(state.roomId) + " closed: server stopping");
    }
    if (state.phase == Phase::Waiting) shared_.queue->Cancel(state.ticketId);
    enet_peer_disconnect(&host_->peers[slot], 0);
    state = PeerState{};
  }
  enet_host_flush(host_);
  const uint64_t until = MatchNowMs() + kShutdownFlushMs;
  ENetEvent event;
  // Keeps servicing the host so the disconnects can be sent and acknowledged, and ends early once
  // no peer is connected. Late packets are destroyed unread, because ENet hands over their
  // ownership with the event.
  while (MatchNowMs() < until && host_->connectedPeers > 0) {
    if (enet_host_service(host_, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
      enet_packet_destroy(event.packet);
    }
  }
  peerCount_ = 0;
}

// Finds the peer a reference still means, or null. ENet reuses slots, so a mail or ticket for the
// player who was in slot 7 must not reach the newcomer there now; the connectId tells the two
// apart.
ENetPeer* HostWorker::PeerFor(const PeerRef& ref) {
  if (ref.host != index_ || ref.slot >= host_->peerCount) return nullptr;
  ENetPeer* peer = &host_->peers[ref.slot];
  const PeerState& state = states_[ref.slot];
  if (state.phase == Phase::Free || state.connectId != ref.connectId) return nullptr;
  return peer;
}

PeerRef HostWorker::RefOf(ENetPeer* peer) const {
  PeerRef ref;
  ref.host = index_;
  ref.slot = static_cast<uint32_t>(peer - host_->peers);
  ref.connectId = peer->connectID;
  return ref;
}

HostWorker::PeerState& HostWorker::StateOf(ENetPeer* peer) {
  return states_[static_cast<std::size_t>(peer - host_->peers)];
}

// ENet copies the bytes and owns the packet once it is queued; when queuing fails, ownership stays
// here and the packet must be destroyed.
void HostWorker::Send(ENetPeer* peer, const std::vector<uint8_t>& bytes) {
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  if (packet == nullptr) return;
  if (enet_peer_send(peer, 0, packet) < 0) enet_packet_destroy(packet);
}

void HostWorker::HandleConnect(ENetPeer* peer, uint64_t now) {
  PeerState& state = StateOf(peer);
  state = PeerState{};
  state.phase = Phase::AwaitHello;
  state.connectId = peer->connectID;
  state.connectedAtMs = now;
  state.lastMessageMs = now;
  // A newcomer starts with a full bucket, so the first messages may come in a burst.
  state.tokens = shared_.options.messageBurst;
  state.tokensAtMs = now;
  const auto timeout = static_cast<enet_uint32>(std::max(shared_.options.peerTimeoutMs, 100));
  // The arguments are the retry limit, then the minimum and maximum time without an
  // acknowledgement. A peerTimeoutMs of 10000 gives 5000 and 10000, one of 3000 gives 3000 for
  // both, so the minimum never exceeds the maximum. The floor of 100 also keeps out 0, which ENet
  // would replace with its own default.
  enet_peer_timeout(peer, 32, std::min<enet_uint32>(timeout, 5000), timeout);
  peerCount_.fetch_add(1, std::memory_order_relaxed);
}

// A free slot was already settled elsewhere, so returning early keeps the peer count from being
// lowered twice.
void HostWorker::HandleDisconnect(ENetPeer* peer) {
  PeerState& state = StateOf(peer);
  if (state.phase == Phase::Free) return;
  LeaveEverything(state, Mail::Kind::OtherDropped, "disconnected");
  state = PeerState{};
  peerCount_.fetch_sub(1, std::memory_order_relaxed);
}

// A token bucket: tokens grow with time up to messageBurst and each message costs one. At 50
// messages a second, 100 ms bring 5 tokens. Fractions are kept, so messages 1 ms apart still earn
// 0.05 each.
bool HostWorker::TakeToken(PeerState& state, uint64_t now) {
  const double rate = shared_.options.messagesPerSecond / 1000.0;
  state.tokens = std::min(shared_.options.messageBurst, state.tokens + static_cast<double>(now - state.tokensAtMs) * rate);
  state.tokensAtMs = now;
  if (state.tokens < 1.0) return false;
  state.tokens -= 1.0;
  return true;
}

void HostWorker::HandleReceive(ENetPeer* peer, const ENetPacket* packet, uint64_t now) {
  PeerState& state = StateOf(peer);
  // Packets may still arrive from a peer that is on its way out; they are ignored so that it is
  // not dropped or answered a second time.
  if (state.phase == Phase::Free || state.phase == Phase::Dropping || state.phase == Phase::Redirected) return;
  state.lastMessageMs = now;
  if (!TakeToken(state, now)) {
    Drop(peer, state, "too many messages", now);
    return;
  }
  ClientMessage m;
  // Undecodable input ends the connection, and the reason tells the cases apart: a lone byte 0x03
  // is a malformed Relay, as its payload needs at least one byte, while 0x06 is an unknown type.
  if (!Decode(packet->data, packet->dataLength, m)) {
    const unsigned type = packet->dataLength > 0 ? packet->data[0] : 0u;
    const bool known = type >= static_cast<unsigned>(ClientType::Hello) && type <= static_cast<unsigned>(ClientType::KeepAlive);
    char reason[64];
    std::snprintf(reason, sizeof reason, known ? "malformed message of type 0x%02x" : "unknown message type 0x%02x", type);
    Drop(peer, state, packet->dataLength == 0 ? "empty message" : reason, now);
    return;
  }
  if (state.phase == Phase::AwaitHello) {
    if (m.type != ClientType::Hello) {
      Drop(peer, state, "hello first", now);
      return;
    }
    HandleHello(peer, state, m);
    return;
  }
  switch (m.type) {
    case ClientType::Hello:
      Drop(peer, state, "second hello", now);
      break;
    case ClientType::QuickMatch:
      HandleQuickMatch(peer, state, m, now);
      break;
    case ClientType::Relay:
      HandleRelay(state, m);
      break;
    case ClientType::Leave:
      HandleLeave(peer, state);
      break;
    case ClientType::KeepAlive:
      break;
  }
}

void HostWorker::HandleHello(ENetPeer* peer, PeerState& state, const ClientMessage& m) {
  if (m.version != kProtocolVersion) {
    const std::string reason = "protocol version " + std::to_string(m.version) + " is not supported; this server speaks " +
                               std::to_string(kProtocolVersion);
    Send(peer, TextMessage(ServerType::Refused, reason));
    enet_peer_disconnect_later(peer, 0);
    state.phase = Phase::Dropping;
    state.droppedAtMs = MatchNowMs();
    return;
  }
  // The first host spreads newcomers over the hosts: whoever has the fewest peers.
  if (index_ == 0 && shared_.workers.size() > 1) {
    std::size_t best = 0;
    // With 4 peers here including the newcomer, the comparison starts at 3; if the others have 3,
    // 2 and 5, the one with 2 wins. A tie stays here, which saves a reconnect. The other counts
    // may change meanwhile, so the balance is approximate.
    int bestCount = PeerCount() - 1;  // not counting the newcomer
    for (std::size_t i = 1; i < shared_.workers.size(); ++i) {
      const int count = shared_.workers[i]->PeerCount();
      if (count < bestCount) {
        best = i;
        bestCount = count;
      }
    }
    if (best != 0) {
      // The host text stays empty, which tells the client to use the same address with the new
      // port.
      ServerMessage redirect;
      redirect.type = ServerType::Redirect;
      redirect.port = shared_.workers[best]->Port();
      Send(peer, redirect);
      enet_peer_disconnect_later(peer, 0);
      state.phase = Phase::Redirected;
      state.droppedAtMs = MatchNowMs();
      return;
    }
  }
  state.phase = Phase::Lobby;
  // The counter is shared by the workers, so ids differ across hosts. Others see this id and not
  // the playerId from the hello. Even 20 digits after the p stay below the 32-byte bound.
  state.participantId = "p" + std::to_string(shared_.nextParticipant.fetch_add(1));
  state.displayName = m.displayName;
  ServerMessage welcome;
  welcome.type = ServerType::Welcome;
  welcome.version = kProtocolVersion;
  welcome.text = state.participantId;
  Send(peer, welcome);
}

void HostWorker::HandleQuickMatch(ENetPeer* peer, PeerState& state, const ClientMessage& m, uint64_t now) {
  if (state.phase != Phase::Lobby) return;  // already waiting or racing
  if (m.minOpponents != 1 || m.maxOpponents != 1 || m.variant != 1) {
    Send(peer, TextMessage(ServerType::RoomFailed, "only quick matches against one opponent, variant 1"));
    return;
  }
  Send(peer, Progress(20));
  Ticket mine;
  mine.id = shared_.nextTicket.fetch_add(1);
  mine.peer = RefOf(peer);
  mine.who = Participant{state.participantId, state.displayName};
  mine.queuedAtMs = now;
  // Either takes a waiting ticket out of the queue or leaves this one in it. Without an opponent
  // the player waits until a RoomFormed or RoomFailed mail, the expiry in Sweep or its own
  // departure ends the wait.
  const std::optional<Ticket> oldest = shared_.queue->PairOrEnqueue(mine);
  if (!oldest) {
    state.phase = Phase::Waiting;
    state.ticketId = mine.id;
    return;
  }
  // First to queue first: the waiting player leads the room on both sides.
  const std::vector<Participant> participants = {oldest->who, mine.who};
  const uint32_t roomId = shared_.rooms->Open(participants, static_cast<std::size_t>(std::max(shared_.options.maxRooms, 0)));
  if (roomId == 0) {
    const std::string reason = "the match server is full";
    Send(peer, TextMessage(ServerType::RoomFailed, reason));
    // Pairing has already removed the other ticket from the queue, so its player would wait for
    // nothing without this mail. The reason travels in fromId. The player asking now simply stays
    // in the lobby.
    Mail failed;
    failed.kind = Mail::Kind::RoomFailed;
    failed.to = oldest->peer;
    failed.ticketId = oldest->id;
    failed.fromId = reason;
    Deliver(std::move(failed));
    shared_.Log("room refused: server full (" + std::to_string(shared_.options.maxRooms) + " rooms)");
    return;
  }
  shared_.roomsOpened.fetch_add(1, std::memory_order_relaxed);
  shared_.Log("room " + std::to_string(roomId) + " opened: " + oldest->who.id + " \"" + LogText(oldest->who.displayName) +
              "\" and " + mine.who.id + " \"" + LogText(mine.who.displayName) + "\"");
  // Must come before the mail below. On the same host Deliver handles the mail at once, and if the
  // opponent is gone, the answering OtherDropped is accepted only when this player is already in
  // the room. On another host the opponent may relay as soon as it reads the mail.
  EnterRoom(peer, state, roomId, participants, oldest->peer);
  Mail formed;
  formed.kind = Mail::Kind::RoomFormed;
  formed.to = oldest->peer;
  formed.from = mine.peer;
  formed.roomId = roomId;
  formed.ticketId = oldest->id;
  formed.fromId = mine.who.id;
  formed.participants = participants;
  Deliver(std::move(formed));
}

void HostWorker::EnterRoom(ENetPeer* peer, PeerState& state, uint32_t roomId, const std::vector<Participant>& participants,
                           const PeerRef& other) {
  state.phase = Phase::InRoom;
  state.ticketId = 0;
  state.roomId = roomId;
  state.other = other;
  Send(peer, Progress(100));
  ServerMessage connected;
  connected.type = ServerType::RoomConnected;
  connected.roomId = roomId;
  connected.participants = participants;
  Send(peer, connected);
}

void HostWorker::HandleRelay(PeerState& state, const ClientMessage& m) {
  // A relay can cross with the news that the opponent left, so one sent outside a room is counted
  // and ignored instead of costing the player the connection.
  if (state.phase != Phase::InRoom) {
    shared_.strayRelays.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  shared_.messagesRelayed.fetch_add(1, std::memory_order_relaxed);
  shared_.bytesRelayed.fetch_add(m.payload.size(), std::memory_order_relaxed);
  Mail relay;
  relay.kind = Mail::Kind::Relay;
  relay.to = state.other;
  relay.roomId = state.roomId;
  // Encoded once by the sender's worker; the receiving worker only forwards the bytes. The room id
  // lets it discard a relay that arrives after its player has moved on.
  relay.bytes = Encode(RelayedMessage(state.participantId, m.payload));
  Deliver(std::move(relay));
}

// Answers in the lobby too, where there is nothing to leave, so the client gets its LeftRoom in
// each phase.
void HostWorker::HandleLeave(ENetPeer* peer, PeerState& state) {
  LeaveEverything(state, Mail::Kind::OtherLeft, "left");
  Send(peer, TextMessage(ServerType::LeftRoom, {}));
}

// Takes the player out of the queue or the room and tells the opponent, then clears the ticket,
// room and opponent. Both players of a room may get here at about the same time; the result of
// Close decides who logs it, and a notice for a room already left is ignored on arrival.
void HostWorker::LeaveEverything(PeerState& state, Mail::Kind howOtherHears, const char* why) {
  if (state.phase == Phase::Waiting) {
    shared_.queue->Cancel(state.ticketId);  // if already paired, the RoomFormed mail finds us gone
  } else if (state.phase == Phase::InRoom) {
    if (shared_.rooms->Close(state.roomId)) {
      shared_.Log("room " + std::to_string(state.roomId) + " closed: " + state.participantId + " " + why);
    }
    Mail notice;
    notice.kind = howOtherHears;
    notice.to = state.other;
    notice.roomId = state.roomId;
    notice.fromId = state.participantId;
    Deliver(std::move(notice));
  }
  if (state.phase == Phase::Waiting || state.phase == Phase::InRoom) state.phase = Phase::Lobby;
  state.ticketId = 0;
  state.roomId = 0;
  state.other = PeerRef{};
}

void HostWorker::Drop(ENetPeer* peer, PeerState& state, const std::string& reason, uint64_t now) {
  shared_.peersDropped.fetch_add(1, std::memory_order_relaxed);
  shared_.Log("player " + (state.participantId.empty() ? std::string("(no hello)") : state.participantId) +
              " dropped: " + reason);
  // Comes before the phase changes, because it decides by the current phase what to give up and
  // would itself set Lobby.
  LeaveEverything(state, Mail::Kind::OtherDropped, "dropped");
  Send(peer, TextMessage(ServerType::Refused, reason));
  // ENet disconnects only after the queued packets have gone out, so the Refused above is sent
  // first. The peer still counts until the disconnect event or the cut-off in Sweep.
  enet_peer_disconnect_later(peer, 0);
  state.phase = Phase::Dropping;
  state.droppedAtMs = now;
}

void HostWorker::Deliver(Mail mail) {
  // Mail to this host is handled directly, without the lock or the mailbox, so state may already
  // have changed when Deliver returns.
  if (mail.to.host == index_) {
    HandleMail(mail);
  } else if (mail.to.host >= 0 && static_cast<std::size_t>(mail.to.host) < shared_.workers.size()) {
    HostWorker& target = *shared_.workers[static_cast<std::size_t>(mail.to.host)];
    if (target.Post(std::move(mail)) && wakeSocket_ != ENET_SOCKET_NULL) {
      uint8_t nudge = 0;
      ENetBuffer buffer{};
      buffer.data = &nudge;
      buffer.dataLength = 1;
      // One byte is too short for an ENet header, so the target's ENet ignores it, but its arrival
      // ends the wait on the socket. If it is lost, the mail is still read after at most about
      // kServiceWaitMs on an idle host.
      enet_socket_send(wakeSocket_, &target.WakeAddress(), &buffer, 1);
    }
  }
}

// Swaps the mailbox out and handles the mail without the lock. Handling can post to another
// worker, and two workers posting to each other while holding their own locks would deadlock.
// Clearing the handled list keeps its memory and leaves an empty mailbox for the next swap.
void HostWorker::DrainMail() {
  {
    std::lock_guard lock(mailMutex_);
    mailInHand_.swap(mail_);
  }
  for (Mail& mail : mailInHand_) HandleMail(mail);
  mailInHand_.clear();
}

// The player may have left, queued again or disconnected since the mail was posted, so each kind
// compares phase and ticket or room id first. Only an unmet RoomFormed needs an answer, because
// its sender is already in the room; the other kinds are just discarded.
void HostWorker::HandleMail(Mail& mail) {
  ENetPeer* peer = PeerFor(mail.to);
  PeerState* state = peer != nullptr ? &StateOf(peer) : nullptr;
  switch (mail.kind) {
    case Mail::Kind::RoomFormed:
      if (state != nullptr && state->phase == Phase::Waiting && state->ticketId == mail.ticketId) {
        EnterRoom(peer, *state, mail.roomId, mail.participants, mail.from);
        return;
      }
      // The waiting player went away while it was being paired: the room ends at once.
      if (shared_.rooms->Close(mail.roomId)) {
        // The waiting player was put first in the list when the room was formed, so the front
        // entry is the one who is gone.
        const std::string gone = mail.participants.empty() ? std::string("?") : mail.participants.front().id;
        shared_.Log("room " + std::to_string(mail.roomId) + " closed: " + gone + " went away before it was set up");
      }
      {
        Mail notice;
        notice.kind = Mail::Kind::OtherDropped;
        notice.to = mail.from;
        notice.roomId = mail.roomId;
        notice.fromId = mail.participants.empty() ? std::string() : mail.participants.front().id;
        Deliver(std::move(notice));
      }
      return;
    case Mail::Kind::RoomFailed:
      if (state != nullptr && state->phase == Phase::Waiting && state->ticketId == mail.ticketId) {
        state->phase = Phase::Lobby;
        state->ticketId = 0;
        Send(peer, TextMessage(ServerType::RoomFailed, mail.fromId));
      }
      return;
    case Mail::Kind::Relay:
      if (state != nullptr && state->phase == Phase::InRoom && state->roomId == mail.roomId) Send(peer, mail.bytes);
      return;
    case Mail::Kind::OtherLeft:
    case Mail::Kind::OtherDropped:
      if (state != nullptr && state->phase == Phase::InRoom && state->roomId == mail.roomId) {
        // The remaining player returns to the lobby and can ask for another match on the same
        // connection.
        state->phase = Phase::Lobby;
        state->roomId = 0;
        state->other = PeerRef{};
        Send(peer, TextMessage(mail.kind == Mail::Kind::OtherLeft ? ServerType::ParticipantLeft : ServerType::PeerDisconnected,
                               mail.fromId));
      }
      return;
  }
}

void HostWorker::Sweep(uint64_t now) {
  const ServerOptions& o = shared_.options;
  for (std::size_t slot = 0; slot < states_.size(); ++slot) {
    PeerState& state = states_[slot];
    ENetPeer* peer = &host_->peers[slot];
    switch (state.phase) {
      case Phase::Free:
        break;
      case Phase::AwaitHello:
        if (now - state.connectedAtMs > static_cast<uint64_t>(o.helloTimeoutMs)) Drop(peer, state, "no hello", now);
        break;
      case Phase::Dropping:
      case Phase::Redirected:
        if (now - state.droppedAtMs > kDropCutOffMs) {
          enet_peer_reset(peer);  // raises no event
          state = PeerState{};
          // As no disconnect event follows the reset, HandleDisconnect will not run, and the slot
          // and the count are settled here.
          peerCount_.fetch_sub(1, std::memory_order_relaxed);
        } else if (now - state.droppedAtMs > kDropGraceMs && peer->state == ENET_PEER_STATE_DISCONNECT_LATER) {
          enet_peer_disconnect(peer, 0);
        }
        break;
      case Phase::Lobby:
      case Phase::Waiting:
      case Phase::InRoom:
        // Any message that reached the rate check renews lastMessageMs, so a KeepAlive is enough
        // to keep a quiet player.
        if (now - state.lastMessageMs > static_cast<uint64_t>(o.idleTimeoutMs)) Drop(peer, state, "silent too long", now);
        break;
    }
  }
  const uint64_t ticketTimeout = static_cast<uint64_t>(std::max(o.ticketTimeoutMs, 0));
  // Guards the unsigned subtraction below: the steady clock may still read less than the timeout,
  // and the cutoff would wrap around to a huge value that expires all tickets.
  if (now > ticketTimeout) {
    for (const Ticket& ticket : shared_.queue->Expire(index_, now - ticketTimeout)) {
      ENetPeer* peer = PeerFor(ticket.peer);
      if (peer == nullptr) continue;
      PeerState& state = StateOf(peer);
      // Passes over a ticket whose player has since left the queue or asked again under a new
      // ticket id.
      if (state.phase != Phase::Waiting || state.ticketId != ticket.id) continue;
      state.phase = Phase::Lobby;
      state.ticketId = 0;
      shared_.Log("ticket of " + state.participantId + " expired: no opponent came");
      Send(peer, TextMessage(ServerType::RoomFailed, "no opponent found in time"));
    }
  }
}

}  // namespace dm::match
