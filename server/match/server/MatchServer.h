#pragma once
// The match server: players say hello, ask for a quick match of two, are paired with the
// oldest waiting player and relay byte arrays to the other participant of their room.
// It runs on threads of its own, one per ENet host; Start() returns once every host is
// bound. The game starts one inside its own process when no server answers.
//
// One ENet host serves at most 4,095 peers, so a server of `hosts` hosts listens on
// `hosts` ports (consecutive from `port`, or any free ones when `port` is 0). Players
// come to the first; it sends each newcomer on to the least loaded host with a Redirect.
// The hosts share one quick-match queue and one room directory, and a room's two players
// may sit on different hosts: their messages cross between host threads by mailboxes.
//
// Nothing a player sends is trusted: see HostWorker.h for the limits.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "match/protocol/MatchProtocol.h"

namespace dm::match {

class MatchQueue;
class RoomDirectory;

struct ServerOptions {
  std::string bind = "127.0.0.1";
  uint16_t port = kDefaultPort;  // 0: any free port for every host (tests)
  int hosts = 1;
  int maxRooms = 10000;
  int maxPeersPerHost = 4095;  // ENet's ceiling
  int helloTimeoutMs = 5000;   // a connection that says nothing is dropped after this
  int idleTimeoutMs = 45000;   // a player that sends nothing (the client keeps alive every 15 s)
  int ticketTimeoutMs = 120000;  // a waiting ticket that finds no opponent by then fails
  int peerTimeoutMs = 10000;   // ENet drops an unreachable peer after this
  // Per-player message budget: a steady rate and a burst; beyond it the player is dropped.
  // The game sends four cross-data messages a second and a ping every five, ten nation
  // announcements a second while a room sets up. The burst also absorbs the backlog ENet
  // delivers at once after a stretch of lost packets.
  double messagesPerSecond = 40;
  double messageBurst = 200;
  // A node of a cluster: "HOST:PORT" of the Redis that keeps the shared quick-match queue,
  // and the "HOST:PORT" players reach this node at (its first host). Empty: one process.
  std::string redis;
  std::string advertise;
  int clusterTicketTtlMs = 6000;  // a dead node's tickets leave the queue after this
  int clusterHoldMs = 5000;  // a ticket kept for a newcomer sent to its node, before others may have it
  // Room events and refusals, one line each; stderr when empty. Called from host threads,
  // one call at a time.
  std::function<void(const std::string&)> log;
};

struct Stats {
  uint64_t rooms = 0;          // open now
  uint64_t peers = 0;          // connected now
  uint64_t waiting = 0;        // tickets waiting now
  uint64_t roomsOpened = 0;    // since start
  uint64_t messagesRelayed = 0;
  uint64_t bytesRelayed = 0;
  uint64_t peersDropped = 0;   // for breaking the rules (flood, malformed, unknown, silent)
  uint64_t strayRelays = 0;    // relays from players in no room, delivered to nobody
};

class MatchServer {
 public:
  MatchServer();
  ~MatchServer();  // Stop()
  MatchServer(const MatchServer&) = delete;
  MatchServer& operator=(const MatchServer&) = delete;

  // Binds every host and starts its thread; false with `error` set when a port is taken,
  // the address is invalid or the server already runs.
  bool Start(const ServerOptions& options, std::string* error);
  // Closes every room, tells every player the connection ends, joins the threads. Safe to
  // call twice and from any thread but the server's own.
  void Stop();
  bool Running() const;
  // The port players connect to (the first host's).
  uint16_t Port() const;
  Stats GetStats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dm::match
