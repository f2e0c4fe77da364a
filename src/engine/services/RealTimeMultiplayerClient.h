#pragma once
// The real-time multiplayer client: quick matches of two players in a room, reliable byte
// messages to the other participants, and leaving. A phone build puts its platform's
// client behind this; the desktop build talks to our match server (EnetMatchClient).
//
// Nothing is delivered inside a call: the client collects what arrives and hands it to the
// room listener from Service(), which the platform system calls once a frame on the game
// thread. So every listener callback runs on the game thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dm {

struct MatchParticipant {
  std::string participantId;
  std::string displayName;
};

// What the client reports about the room it was asked to make.
class RealTimeRoomListener {
 public:
  virtual ~RealTimeRoomListener() = default;
  virtual void OnRoomSetupProgress(float percent) = 0;
  // success false: no room (the service could not be reached, refused us, or gave up).
  virtual void OnRoomConnected(bool success) = 0;
  virtual void OnLeftRoom() = 0;
  virtual void OnParticipantLeft(const MatchParticipant& participant) = 0;
  virtual void OnPeersConnected(const std::vector<std::string>& participantIds) = 0;
  virtual void OnPeersDisconnected(const std::vector<std::string>& participantIds) = 0;
  virtual void OnRealTimeMessageReceived(bool isReliable, const std::string& senderId,
                                         const std::vector<std::uint8_t>& data) = 0;
  // This player's own connection to the match service is gone (the room with it).
  virtual void OnConnectionLost(const std::string& reason) = 0;
  // The service turned this player away with a reason a player can read (for example a
  // game version it does not speak).
  virtual void OnServiceRefused(const std::string& reason) = 0;
};

class RealTimeMultiplayerClient {
 public:
  virtual ~RealTimeMultiplayerClient() = default;

  virtual bool IsSignedIn() const = 0;
  // Asks for a room with between minOpponents and maxOpponents others of the same variant;
  // the listener hears everything about that room until it is left. It must outlive the
  // room (the game's listener is a persistent manager).
  virtual void CreateQuickGame(int minOpponents, int maxOpponents, int variant, RealTimeRoomListener* listener) = 0;
  // To every other participant, reliably and in order. False when there is no room.
  virtual bool SendReliableMessageToAll(const std::vector<std::uint8_t>& data) = 0;
  // The connected participants in the room's order, the same on every participant's side.
  virtual std::vector<MatchParticipant> GetConnectedParticipants() const = 0;
  virtual MatchParticipant GetSelf() const = 0;
  virtual std::string LocalDisplayName() const = 0;
  virtual std::string LocalPlayerId() const = 0;
  virtual void LeaveRoom() = 0;

  // Delivers what arrived since the last call to the listener (game thread, once a frame).
  virtual void Service() = 0;

  // The client of this run; null when the platform has none (the match mode then only
  // shows the waiting dialog, and its screen's time-out brings a computer opponent).
  static RealTimeMultiplayerClient* Current();
  static void SetCurrent(std::unique_ptr<RealTimeMultiplayerClient> client);
};

}  // namespace dm
