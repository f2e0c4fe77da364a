#pragma once
// The game's side of the match service: one connection to a match server, quick match of
// two, the room's participants in room order, reliable relay to the other participant,
// leave. Single-threaded and non-blocking: the caller pumps Service() once a frame and
// takes the events it queued, so every reaction runs on the caller's thread.
//
// A Redirect from the server (it balances players over its hosts) is followed inside
// Service(): the caller sees one ServerConnected, from whichever host accepted.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "match/protocol/MatchProtocol.h"

namespace dm::match {

struct ClientOptions {
  std::string host = "127.0.0.1";
  uint16_t port = kDefaultPort;
  std::string playerId;
  std::string displayName;
  int connectTimeoutMs = 1500;  // no answer by then: ConnectFailed
  int peerTimeoutMs = 10000;    // a silent connection is lost after this
};

enum class EventType {
  ServerConnected,     // hello accepted
  ConnectFailed,       // text: why (no answer, address not resolved)
  Refused,             // text: the server's reason (e.g. another protocol version)
  RoomSetupProgress,   // percent
  RoomConnected,       // the room is complete; Participants() holds it
  RoomConnectFailed,   // text: why (no opponent in time, server full)
  PeersConnected,      // ids: the other participants, right before RoomConnected
  ParticipantLeft,     // ids: the participant that left the room
  PeersDisconnected,   // ids: the participants whose connection dropped
  Message,             // senderId, data
  LeftRoom,            // this player's leave is done
  ConnectionLost,      // the server connection dropped (text: why)
};

struct Event {
  EventType type;
  float percent = 0;
  std::string text;
  std::vector<std::string> ids;
  std::string senderId;
  std::vector<uint8_t> data;
};

class MatchClient {
 public:
  explicit MatchClient(ClientOptions options);
  ~MatchClient();  // disconnects politely
  MatchClient(const MatchClient&) = delete;
  MatchClient& operator=(const MatchClient&) = delete;

  void Connect();  // starts connecting; result comes as ServerConnected / ConnectFailed / Refused
  void Service();  // pumps the network (non-blocking); queues events
  std::vector<Event> TakeEvents();
  bool IsConnected() const;  // hello accepted by a server
  // Asks for a room; made at once when connected, else right after the hello is accepted.
  void QuickMatch(int minOpponents, int maxOpponents, int variant);
  // To every other participant of the room; false if not in a room or too big.
  bool SendReliable(const std::vector<uint8_t>& data);
  const std::vector<Participant>& Participants() const;  // connected participants in room order; empty outside a room
  const Participant& Self() const;  // id: the server-given participant id once connected
  void LeaveRoom();
  void Disconnect();

  bool InRoom() const { return !participants_.empty(); }
  const ClientOptions& Options() const { return options_; }

 private:
  struct Net;
  enum class State { Idle, Connecting, Hello, Connected };

  void StartConnect(const std::string& host, uint16_t port);
  void Send(const ClientMessage& message);
  void HandlePacket(const uint8_t* data, std::size_t size);
  void Fail(EventType type, std::string text);
  void Close(bool polite);
  void Push(Event event);

  ClientOptions options_;
  std::unique_ptr<Net> net_;
  State state_ = State::Idle;
  int redirects_ = 0;
  bool matchWanted_ = false;
  uint8_t wantedMin_ = 1, wantedMax_ = 1;
  uint32_t wantedVariant_ = 1;
  uint64_t connectStartMs_ = 0;
  uint64_t lastSendMs_ = 0;
  std::vector<Participant> participants_;
  Participant self_;
  std::vector<Event> events_;
};

}  // namespace dm::match
