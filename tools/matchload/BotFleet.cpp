/*
 * Plays many simulated players through one ENet host and records how the match servers treat them.
 * A bot connects, says hello, asks for a match with one opponent, trades nation and map messages
 * with it, then sends driving samples and pings until the phase is Done. Run is the loop: it hands
 * received messages to HandleReceive and calls Tick about once a millisecond for new connections,
 * retries and timed sends. A peer's data field holds its bot's index plus one, and zero means that
 * no bot owns it any more. Results gather in report_.
 */
#include "BotFleet.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "match/protocol/MatchProtocol.h"

namespace dm::matchload {
namespace {

using match::ClientMessage;
using match::ClientType;
using match::ServerMessage;
using match::ServerType;

// The game's message types on the relay.
constexpr uint8_t kAccNation = 0;
constexpr uint8_t kMapIndex = 1;
constexpr uint8_t kCrossData = 3;
constexpr uint8_t kPing = 6;

// Repeated until the bot leaves the exchange, because an opponent that has not yet reached that
// state ignores the message.
constexpr uint64_t kNationEveryUs = 100'000;
constexpr uint64_t kCrossDataEveryUs = 250'000;
constexpr uint64_t kPingEveryUs = 5'000'000;
constexpr uint64_t kKeepAliveEveryUs = 15'000'000;
// A connection attempt that gets no welcome by then is tried again, as a player would.
constexpr uint64_t kConnectTimeoutUs = 5'000'000;
// Counts the first try as well, so a silent server costs a bot about 15 seconds. Redirects do not
// reset the count.
constexpr int kConnectAttempts = 3;
// ENet gives up on a peer that has not acknowledged anything for at least this long (its
// default minimum time-out); a connection that ends sooner was closed, not timed out.
constexpr uint64_t kEnetTimeoutMinimumUs = 5'000'000;

// A cross-data text as the game writes it: a window of five samples, positions and angles
// x10 with the digits a real drive has. "length" holds the send time in microseconds.
std::string CrossDataText(uint64_t sentUs, unsigned salt) {
  // "length" has to stay first: HandleReceive reads its digits at a fixed place without parsing
  // the JSON.
  std::string text = "{\"length\":" + std::to_string(sentUs) + ",\"carIndex\":-1,\"gameClearFrame\":-1,\"gameOverFrame\":-1";
  char sample[96];
  text += ",\"listPosition\":[";
  for (int i = 0; i < 5; ++i) {
    std::snprintf(sample, sizeof sample, "%s{\"x\":%.4f,\"y\":%.5f,\"z\":%.4f}", i ? "," : "",
                  -123.4567 + (salt % 97) * 1.3 + i, 0.27134 + i * 0.001, 456.789 - i * 2.5);
    text += sample;
  }
  text += "],\"listEulerAngles\":[";
  for (int i = 0; i < 5; ++i) {
    std::snprintf(sample, sizeof sample, "%s{\"x\":%.4f,\"y\":%.3f,\"z\":%.5f}", i ? "," : "", 3599.1234 - i,
                  1800.25 + (salt % 89), 0.12345 * i);
    text += sample;
  }
  text += "]}";
  return text;
}

// `state` indexes the table directly, so the names must keep the order of the State values.
const char* StateName(int state) {
  static const char* const kNames[] = {"not started", "connecting", "hello", "lobby", "waiting", "exchange", "racing", "lost"};
  return kNames[state];
}

}  // namespace

// A steady clock, so intervals never go negative when the system time is changed. Receivers
// compare it with the time stamped by the sender, so latencies mean something only between bots
// that share this clock.
uint64_t NowUs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

BotFleet::BotFleet(FleetOptions options) : options_(std::move(options)) {
  // Keeps the order of options_.nodes: one node index serves this list, the report and each bot's
  // `node`.
  for (const NodeAddress& node : options_.nodes) {
    ENetAddress address{};
    enet_address_set_host(&address, node.host.c_str());
    address.port = node.port;
    nodeAddresses_.push_back(address);
  }
  report_.nodes.resize(options_.nodes.size());
  // Room for every bot and for the connections left behind by redirects.
  const std::size_t peers = std::min<std::size_t>(ENET_PROTOCOL_MAXIMUM_PEER_ID, options_.homes.size() * 2 + 64);
  // No address to listen on, one channel and no bandwidth limit: this host only makes outgoing
  // connections. With 100 bots it asks for 264 peer slots.
  host_ = enet_host_create(nullptr, peers, 1, 0, 0);
  if (host_ != nullptr) {
    // The whole fleet shares this one socket, so its buffers are raised to 4 MiB to take bursts.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
    // One history entry for each ENet peer slot, at the same index.
    slots_.resize(host_->peerCount);
  }
  bots_.resize(options_.homes.size());
  for (std::size_t i = 0; i < bots_.size(); ++i) bots_[i].node = options_.homes[i];
}

BotFleet::~BotFleet() {
  if (host_ != nullptr) enet_host_destroy(host_);
}

// Matches host and port exactly and returns -1 for an address that belongs to no listed node, such
// as another port on a node's machine.
int BotFleet::NodeAt(const ENetAddress& where) const {
  for (std::size_t i = 0; i < nodeAddresses_.size(); ++i) {
    if (nodeAddresses_[i].host == where.host && nodeAddresses_[i].port == where.port) return static_cast<int>(i);
  }
  return -1;
}

void BotFleet::NoteFreed(const ENetPeer* peer) {
  // ENet keeps a host's peers in one array, so the pointer difference is the slot number.
  SlotHistory& slot = slots_[static_cast<std::size_t>(peer - host_->peers)];
  slot.address = peer->address;
  slot.freedUs = NowUs();
}

void BotFleet::NoteLoss(std::size_t bot, const ENetPeer* peer, uint64_t now) {
  const Bot& b = bots_[bot];
  // Silence counts from this connect if nothing has arrived since; lastHeardUs may still date from
  // an earlier connection of the bot.
  const uint64_t heardAgo = now - std::max(b.lastHeardUs, b.startedUs);
  char line[320];
  int at = std::snprintf(line, sizeof line, "bot %d (home node %d) on node %d%s, %s, attempt %d: %.0f ms after its connect,"
                         " last heard %.0f ms before (%s)",
                         options_.firstBot + static_cast<int>(bot), options_.homes[bot] + 1, b.node + 1,
                         b.sentOn ? " (sent on)" : "", StateName(static_cast<int>(b.state)), b.attempts + 1,
                         (now - b.startedUs) / 1000.0, heardAgo / 1000.0,
                         heardAgo < kEnetTimeoutMinimumUs ? "closed, not an ENet time-out" : "long enough for an ENet time-out");
  const SlotHistory& slot = slots_[static_cast<std::size_t>(peer - host_->peers)];
  // Adds the slot's past only if it was freed before this connect. snprintf returns the length it
  // wanted, so a value at or above the buffer size means the line is already cut and nothing may
  // be appended.
  if (slot.freedUs != 0 && slot.freedUs <= b.startedUs && at > 0 && static_cast<std::size_t>(at) < sizeof line) {
    const bool same = slot.address.host == peer->address.host && slot.address.port == peer->address.port;
    std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at), "; its peer slot was freed %.0f ms before the connect,"
                  " from a connection to %s", (b.startedUs - slot.freedUs) / 1000.0, same ? "the same node" : "another address");
  }
  report_.losses.emplace_back(line);
}

// Drops a connection without waiting for the server. ENet raises no disconnect event for this
// call, so the freed slot is noted here. The bot still points at the old peer afterwards: the
// caller must start a new connection or mark it Lost.
void BotFleet::Abandon(ENetPeer* peer) {
  peer->data = nullptr;
  NoteFreed(peer);
  enet_peer_disconnect_now(peer, 0);
}

void BotFleet::StartConnect(std::size_t bot, const ENetAddress& where) {
  ENetPeer* peer = enet_host_connect(host_, &where, 1, 0);
  Bot& b = bots_[bot];
  // ENet returns null when it has no free peer slot.
  if (peer == nullptr) {
    ++report_.refused;
    SetState(bot, State::Lost, *racing_);
    return;
  }
  // Shifted by one so that bot 0 can be told from a peer without a bot.
  peer->data = reinterpret_cast<void*>(bot + 1);
  // Only a bot's first connect is added here; one that retries after a time-out is still counted.
  if (b.state == State::NotStarted) ++pending_;
  b.peer = peer;
  b.state = State::Connecting;
  b.startedUs = NowUs();
}

void BotFleet::SendTo(std::size_t bot, const std::vector<uint8_t>& bytes) {
  // Any message counts as a sign of life, so this also puts off the next keep-alive.
  bots_[bot].lastSentUs = NowUs();
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  // ENet takes over the packet only if the send succeeds; otherwise it has to be freed here.
  if (enet_peer_send(bots_[bot].peer, 0, packet) < 0) enet_packet_destroy(packet);
}

void BotFleet::Relay(std::size_t bot, const std::vector<uint8_t>& payload) {
  ClientMessage m;
  m.type = ClientType::Relay;
  m.payload = payload;
  SendTo(bot, match::Encode(m));
}

// Lost is final: later changes are ignored, so a bot is counted as lost once. The racing and lost
// counters belong to Run's caller. Leaving Connecting or Hello makes room for Tick to start
// another bot.
void BotFleet::SetState(std::size_t bot, State state, std::atomic<int>& racing) {
  Bot& b = bots_[bot];
  if (b.state == State::Lost) return;
  if (state == State::Lost) lost_->fetch_add(1);
  if (b.state == State::Racing) racing.fetch_sub(1);
  if (state == State::Racing) racing.fetch_add(1);
  if ((b.state == State::Connecting || b.state == State::Hello) && state != State::Connecting && state != State::Hello) {
    --pending_;
  }
  b.state = state;
}

void BotFleet::HandleReceive(std::size_t bot, const uint8_t* data, std::size_t size, Phase phase, uint64_t now) {
  Bot& b = bots_[bot];
  ServerMessage m;
  // Messages that cannot be decoded are dropped without a trace in the report.
  if (!match::Decode(data, size, m)) return;
  switch (m.type) {
    case ServerType::Welcome: {
      b.selfId = m.text;
      // Kept if already set, so the pairing time runs from the first welcome and includes being
      // sent on to another node.
      if (b.askedUs == 0) b.askedUs = now;
      SetState(bot, State::Waiting, *racing_);
      ClientMessage quick;
      quick.type = ClientType::QuickMatch;
      quick.minOpponents = quick.maxOpponents = 1;
      quick.variant = 1;
      SendTo(bot, match::Encode(quick));
      break;
    }
    case ServerType::Redirect: {
      // Another host of the same node (no host given, or an address that is no node's first
      // port) or another node of the cluster.
      ENetAddress where = b.peer->address;
      if (!m.text.empty() && enet_address_set_host(&where, m.text.c_str()) != 0) {
        ++report_.refused;
        ++report_.reasons["redirect to an unknown host " + m.text];
        Abandon(b.peer);
        SetState(bot, State::Lost, *racing_);
        break;
      }
      where.port = m.port;
      const int node = NodeAt(where);
      // An address that matches no node leaves `node` as it was, so the tallies still go to the
      // node the bot was on.
      if (node >= 0 && node != b.node) b.sentOn = true;
      if (node >= 0) b.node = node;
      Abandon(b.peer);
      StartConnect(bot, where);
      break;
    }
    case ServerType::Refused:
    case ServerType::RoomFailed:
      ++report_.refused;
      ++report_.reasons[std::string(match::ToString(m.type)) + ": " + m.text];
      SetState(bot, State::Lost, *racing_);
      break;
    case ServerType::RoomConnected: {
      NodeTally& tally = report_.nodes[static_cast<std::size_t>(b.node)];
      ++tally.pairings;
      // The bot was paired on a node other than its home, so its waiting time goes into a separate
      // list.
      const bool crossed = b.node != options_.homes[bot];
      if (crossed) ++tally.crossNode;
      if (b.askedUs != 0 && now >= b.askedUs) {
        (crossed ? tally.crossPairingUs : tally.pairingUs).push_back(static_cast<uint32_t>(now - b.askedUs));
      }
      b.askedUs = 0;
      // The bot named first in the room picks the map, which gives the pair one chooser as long as
      // both receive the list in the same order.
      b.first = !m.participants.empty() && m.participants.front().id == b.selfId;
      b.gotNation = false;
      // Due at once, so the next Tick sends the first nation message.
      b.nextNationUs = now;
      SetState(bot, State::Exchange, *racing_);
      break;
    }
    case ServerType::Relayed: {
      if (m.payload.empty()) break;
      if (phase == Phase::Race) ++report_.messagesReceived;
      const uint8_t type = m.payload[0];
      // The first bot answers the opponent's nation with the map and starts racing. The other only
      // notes it, stays in Exchange and keeps sending its own nation until the map arrives.
      if (type == kAccNation && b.state == State::Exchange && !b.gotNation) {
        b.gotNation = true;
        if (b.first) {
          // The last byte cycles through 1 to 30: bot 29 sends 30 and bot 30 sends 1 again.
          Relay(bot, {kMapIndex, 0, 0, 0, static_cast<uint8_t>(1 + bot % 30)});
          SetState(bot, State::Racing, *racing_);
          b.nextCrossDataUs = now + (bot * 7919u) % kCrossDataEveryUs;  // spread the senders out
          b.nextPingUs = now + kPingEveryUs;
        }
      } else if (type == kMapIndex && b.state == State::Exchange) {
        SetState(bot, State::Racing, *racing_);
        // The same spread as for the first bot: bot 1 starts 7.9 ms from now, while bot 32 gets
        // 253.4 ms, wrapped to 3.4.
        b.nextCrossDataUs = now + (bot * 7919u) % kCrossDataEveryUs;
        b.nextPingUs = now + kPingEveryUs;
      } else if (type == kCrossData && phase == Phase::Race) {
        // {"length":<microseconds>,...
        constexpr std::size_t kDigitsAt = 1 + 10;
        // Digits begin at byte 11, after the type byte and the ten characters up to and including
        // the colon. Reading stops at the first other character.
        uint64_t sent = 0;
        for (std::size_t i = kDigitsAt; i < m.payload.size() && m.payload[i] >= '0' && m.payload[i] <= '9'; ++i) {
          sent = sent * 10 + (m.payload[i] - '0');
        }
        // Skips texts without a time and times later than `now`. The result covers the full way
        // from sender through the server to this handler, queueing included.
        if (sent > 0 && sent <= now) {
          report_.nodes[static_cast<std::size_t>(b.node)].latencyUs.push_back(static_cast<uint32_t>(now - sent));
        }
      }
      break;
    }
    case ServerType::ParticipantLeft:
    case ServerType::PeerDisconnected:
      // An opponent's departure ends this bot's run too; it does not ask for another match.
      ++report_.lost;
      ++report_.nodes[static_cast<std::size_t>(b.node)].opponentsGone;
      ++report_.reasons[std::string("opponent: ") + match::ToString(m.type)];
      SetState(bot, State::Lost, *racing_);
      break;
    case ServerType::RoomProgress:
    case ServerType::LeftRoom:
      break;
  }
}

// Does at most one of these branches for each bot per call, chosen by its state.
void BotFleet::Tick(Phase phase, uint64_t now) {
  for (std::size_t i = 0; i < bots_.size(); ++i) {
    Bot& b = bots_[i];
    // Limits how many bots are connecting at once. With a limit of 10 the eleventh starts only
    // when one of the others gets past Hello or is lost.
    if (b.state == State::NotStarted && pending_ < options_.maxPendingConnects) {
      StartConnect(i, nodeAddresses_[static_cast<std::size_t>(b.node)]);
    } else if ((b.state == State::Connecting || b.state == State::Hello) && now - b.startedUs > kConnectTimeoutUs) {
      // Copied before the peer is given up. The retry goes to the address tried last, which after
      // a redirect is not the home node.
      const ENetAddress where = b.peer->address;
      Abandon(b.peer);
      if (++b.attempts < kConnectAttempts) {
        StartConnect(i, where);
      } else {
        ++report_.refused;
        ++report_.reasons["no welcome after retries"];
        SetState(i, State::Lost, *racing_);
      }
    } else if (b.state == State::Waiting && now - b.lastSentUs > kKeepAliveEveryUs) {
      ClientMessage keepAlive;
      keepAlive.type = ClientType::KeepAlive;
      SendTo(i, match::Encode(keepAlive));
    } else if (b.state == State::Exchange && now >= b.nextNationUs) {
      Relay(i, {kAccNation, 'k', 'r'});
      b.nextNationUs = now + kNationEveryUs;
    } else if (b.state == State::Racing) {
      if (now >= b.nextCrossDataUs) {
        // Takes a fresh time rather than `now`, so work done for earlier bots in this loop does
        // not count as latency.
        const std::string text = CrossDataText(NowUs(), static_cast<unsigned>(i));
        std::vector<uint8_t> payload(1 + text.size());
        payload[0] = kCrossData;
        std::memcpy(payload.data() + 1, text.data(), text.size());
        Relay(i, payload);
        if (phase == Phase::Race) ++report_.crossDataSent;
        b.nextCrossDataUs += kCrossDataEveryUs;
        // Normally the due time advances by a fixed step, so small delays do not lower the rate. A
        // bot more than one step behind starts afresh instead of sending a burst: due at 1.00 s
        // and sent at 1.30 s, the next is at 1.55 s, not 1.25 s.
        if (b.nextCrossDataUs < now) b.nextCrossDataUs = now + kCrossDataEveryUs;
      }
      if (now >= b.nextPingUs) {
        Relay(i, {kPing});
        b.nextPingUs = now + kPingEveryUs;
      }
    }
  }
}

// Blocks until the phase becomes Done. The counters must be hooked up first, because SetState uses
// them.
void BotFleet::Run(const std::atomic<Phase>& phase, std::atomic<int>& racing, std::atomic<int>& lost) {
  racing_ = &racing;
  lost_ = &lost;
  if (host_ == nullptr) {
    // Without a host no bot can even try, so all of them count as refused.
    report_.refused = static_cast<int>(bots_.size());
    return;
  }
  uint64_t lastTick = 0;
  while (phase.load() != Phase::Done) {
    const Phase now = phase.load();
    ENetEvent event;
    // Waits up to 1 ms for traffic, which keeps an idle loop from spinning while timed sends stay
    // on schedule.
    int got = enet_host_service(host_, &event, 1);
    while (got > 0) {
      // Once the run is over, other fleets are closing their bots' connections: what that
      // does to this fleet's rooms is the harness's own doing, not the server's.
      if (phase.load() == Phase::Done) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        break;
      }
      const auto bot = reinterpret_cast<std::size_t>(event.peer->data);
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          if (bot != 0) {
            Bot& b = bots_[bot - 1];
            b.state = State::Hello;
            SendTo(bot - 1, match::Encode(match::HelloMessage("load-bot-" + std::to_string(options_.firstBot + bot - 1),
                                                              "Bot " + std::to_string(options_.firstBot + bot - 1))));
          }
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          // Only the bot's present connection counts as hearing from the server.
          if (bot != 0 && bots_[bot - 1].peer == event.peer) bots_[bot - 1].lastHeardUs = NowUs();
          if (bot != 0) HandleReceive(bot - 1, event.packet->data, event.packet->dataLength, now, NowUs());
          // The application owns a received packet, and `data` points into it, so it is freed only
          // after HandleReceive returns.
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          // A bot already out (refused, opponent gone) is counted once, for that.
          if (bot != 0 && bots_[bot - 1].peer == event.peer && bots_[bot - 1].state != State::Lost) {
            ++report_.lost;
            ++report_.nodes[static_cast<std::size_t>(bots_[bot - 1].node)].connectionsLost;
            ++report_.reasons[std::string("connection lost ") + StateName(static_cast<int>(bots_[bot - 1].state))];
            // Has to come before NoteFreed, which overwrites the slot's history that this line
            // reports, and before SetState, which replaces the state it names.
            NoteLoss(bot - 1, event.peer, NowUs());
            SetState(bot - 1, State::Lost, racing);
          }
          NoteFreed(event.peer);
          break;
        case ENET_EVENT_TYPE_NONE:
          break;
      }
      // First takes events ENet has already queued, then polls the socket without waiting, so
      // everything that has arrived is handled before the next Tick.
      got = enet_host_check_events(host_, &event);
      if (got == 0) got = enet_host_service(host_, &event, 0);
    }
    const uint64_t t = NowUs();
    if (t - lastTick >= 1000) {
      lastTick = t;
      Tick(now, t);
    }
    // Sends what Tick and the handlers queued now instead of at the next service call.
    enet_host_flush(host_);
  }
  for (Bot& b : bots_) {
    if (b.state != State::Racing && b.state != State::Lost) {
      // Bots caught between states are only listed as a reason; they count neither as lost nor as
      // refused.
      ++report_.reasons[std::string("still ") + StateName(static_cast<int>(b.state))];
    }
    if (b.state == State::Racing) {
      ++report_.racing;
      ++report_.nodes[static_cast<std::size_t>(b.node)].racingAtEnd;
    }
    // This only queues the goodbye; the flush below sends it, and nobody waits for the reply.
    if (b.peer != nullptr && b.state != State::Lost) enet_peer_disconnect(b.peer, 0);
  }
  enet_host_flush(host_);
}

}  // namespace dm::matchload
