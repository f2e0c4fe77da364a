#pragma once
// Bots that play the match like two games do, many to one ENet client host and one thread
// per fleet: hello, quick match, nation announcements every 0.1 s until the opponent's
// arrives, the map from the room's first participant, then a cross-data text of the
// game's real size every 0.25 s and a ping every 5 s. Each cross-data text carries its
// send time, so the receiving bot measures the relay latency.
//
// A fleet may spread its bots over several nodes of a cluster: each bot starts on its home
// node and follows redirects; what it sees is counted for the node it is on at the time,
// so a room's latency and its end belong to the node the room lives on.
#include <enet/enet.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dm::matchload {

enum class Phase : int { Ramp, Race, Done };

// Where players reach one node: its first port.
struct NodeAddress {
  std::string host = "127.0.0.1";
  uint16_t port = 0;
};

// What the bots saw on one node.
struct NodeTally {
  int pairings = 0;          // bots that entered a room on this node
  int crossNode = 0;         // of those, bots that came from another node
  int racingAtEnd = 0;       // bots racing in a room here when the run ended
  int connectionsLost = 0;   // bots whose connection to this node dropped
  int opponentsGone = 0;     // bots told their opponent left or dropped
  std::vector<uint32_t> latencyUs;       // cross-data received in rooms here
  std::vector<uint32_t> pairingUs;       // quick match to room, same node
  std::vector<uint32_t> crossPairingUs;  // quick match to room, sent on from another node
};

struct FleetOptions {
  std::vector<NodeAddress> nodes;  // at least one
  std::vector<int> homes;          // each bot's home node, an index into `nodes`
  int firstBot = 0;         // number of this fleet's first bot, for names
  int maxPendingConnects = 256;
};

struct FleetReport {
  int racing = 0;            // bots in a room with the race started
  int lost = 0;              // bots whose room or connection ended
  int refused = 0;           // bots refused or failed to connect
  uint64_t crossDataSent = 0;     // during the race phase
  uint64_t messagesReceived = 0;  // every relayed message during the race phase
  std::map<std::string, int> reasons;  // why bots were lost or refused
  std::vector<std::string> losses;     // one line per lost connection: which bot, where, in what state
  std::vector<NodeTally> nodes;        // as FleetOptions::nodes
};

class BotFleet {
 public:
  explicit BotFleet(FleetOptions options);
  ~BotFleet();
  BotFleet(const BotFleet&) = delete;
  BotFleet& operator=(const BotFleet&) = delete;

  // Runs until `phase` is Done; reports what it saw. `racing` (bots racing now) and `lost`
  // (bots out for good) are kept up to date for the coordinator.
  void Run(const std::atomic<Phase>& phase, std::atomic<int>& racing, std::atomic<int>& lost);
  FleetReport& Report() { return report_; }

 private:
  enum class State : uint8_t { NotStarted, Connecting, Hello, Lobby, Waiting, Exchange, Racing, Lost };
  struct Bot {
    State state = State::NotStarted;
    ENetPeer* peer = nullptr;
    std::string selfId;
    bool first = false;
    bool gotNation = false;
    uint64_t nextNationUs = 0;
    uint64_t nextCrossDataUs = 0;
    uint64_t nextPingUs = 0;
    uint64_t startedUs = 0;
    uint64_t lastSentUs = 0;
    uint64_t askedUs = 0;  // first quick match of this search
    uint64_t lastHeardUs = 0;  // last packet from the node it is on
    int attempts = 0;
    int node = 0;          // the node this bot is on now
    bool sentOn = false;   // reached its node through a redirect from another node
  };
  // What the client host's peer slot carried last: ENet hands a freed slot to the very next
  // connection, while the node at the other end may still be sending to the old one.
  struct SlotHistory {
    ENetAddress address{};
    uint64_t freedUs = 0;
  };

  void StartConnect(std::size_t bot, const ENetAddress& where);
  int NodeAt(const ENetAddress& where) const;  // -1: none of the nodes' first ports
  void HandleReceive(std::size_t bot, const uint8_t* data, std::size_t size, Phase phase, uint64_t now);
  void Tick(Phase phase, uint64_t now);
  void SendTo(std::size_t bot, const std::vector<uint8_t>& bytes);
  void Relay(std::size_t bot, const std::vector<uint8_t>& payload);
  void SetState(std::size_t bot, State state, std::atomic<int>& racing);
  // Leaves a connection for good: one unacknowledged disconnect and the slot is free at once.
  //
  // All bots of a fleet share one socket, and a node tells its peers apart only by slot
  // and a two-bit session number. A graceful disconnect after a redirect crosses the
  // node's own (the node closes redirected peers itself): the node lets go without
  // acknowledging ours, and our slot keeps resending its disconnect for seconds. The node
  // meanwhile gives that slot to the fleet's next connections; once one of them draws the
  // same session number, the stale disconnect ends it there and the bot times out later,
  // waiting or in a room. A connection reset without a word does the same the other way:
  // the node later closes it towards a slot another bot now uses. A player has a socket of
  // its own, so only the harness meets this.
  void Abandon(ENetPeer* peer);
  void NoteFreed(const ENetPeer* peer);
  void NoteLoss(std::size_t bot, const ENetPeer* peer, uint64_t now);

  FleetOptions options_;
  ENetHost* host_ = nullptr;
  std::vector<ENetAddress> nodeAddresses_;
  std::vector<Bot> bots_;
  std::vector<SlotHistory> slots_;  // by peer slot of host_
  FleetReport report_;
  int pending_ = 0;
  std::atomic<int>* racing_ = nullptr;
  std::atomic<int>* lost_ = nullptr;
};

uint64_t NowUs();

}  // namespace dm::matchload
