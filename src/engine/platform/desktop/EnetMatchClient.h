#pragma once
// The desktop's real-time client: our match server over ENet (dm::match::MatchClient),
// with the player's id and name from the play-services profile.
//
// Zero set-up: with no server configured the client tries the default port on this
// machine; when nothing answers there in a short time it asks the game to start a match
// server inside its own process (the `startLocalServer` hook) and uses that, so a second
// copy of the game on the machine finds the first one's. "host:port" reaches another
// server instead. Connecting starts with the first quick match; until a room exists the
// listener hears a set-up progress of 0 at once, so the match screen can show the search
// (and bring a computer opponent if no server is reachable at all).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/PlayServicesClient.h"
#include "engine/services/RealTimeMultiplayerClient.h"
#include "match/protocol/MatchProtocol.h"

namespace dm::match {
class MatchClient;
struct Event;
}

namespace dm {

struct EnetMatchClientConfig {
  // "host:port", or empty for this machine with a server of our own when none answers.
  std::string server;
  // Starts a match server in this process on `port`; false (and why) when it cannot.
  std::function<bool(std::uint16_t port, std::string* error)> startLocalServer;
  // Who plays and whether they are signed in; empty: the play-services profile.
  std::function<PlayerProfile()> localPlayer;
  std::function<bool()> signedIn;
  // The port of this machine's server when none is configured.
  std::uint16_t localPort = match::kDefaultPort;
  // How long the first try on this machine waits for an answer before starting a server.
  int probeTimeoutMs = 600;
  int connectTimeoutMs = 1500;
};

class EnetMatchClient : public RealTimeMultiplayerClient {
 public:
  explicit EnetMatchClient(EnetMatchClientConfig config);
  ~EnetMatchClient() override;

  // "host:port" into its parts; false for anything else (no port, port 0 or over 65535).
  static bool ParseServer(const std::string& text, std::string& host, std::uint16_t& port);

  bool IsSignedIn() const override;
  void CreateQuickGame(int minOpponents, int maxOpponents, int variant, RealTimeRoomListener* listener) override;
  bool SendReliableMessageToAll(const std::vector<std::uint8_t>& data) override;
  std::vector<MatchParticipant> GetConnectedParticipants() const override;
  MatchParticipant GetSelf() const override;
  std::string LocalDisplayName() const override;
  std::string LocalPlayerId() const override;
  void LeaveRoom() override;
  void Service() override;

 private:
  void Open(const std::string& host, std::uint16_t port, int timeoutMs);
  void Handle(const match::Event& event);
  void OnConnectFailed(const std::string& why);

  EnetMatchClientConfig config_;
  std::string host_;
  std::uint16_t port_ = 0;
  bool zeroSetUp_ = false;
  bool localServerTried_ = false;
  // A quick game is wanted and not given up: a retry after a failed first try needs it.
  bool searching_ = false;
  std::unique_ptr<match::MatchClient> client_;
  RealTimeRoomListener* listener_ = nullptr;
  int minOpponents_ = 1, maxOpponents_ = 1, variant_ = 1;
  // Reports made before any network news, delivered by the next Service().
  std::vector<std::function<void(RealTimeRoomListener&)>> pending_;
  std::vector<MatchParticipant> lastParticipants_;
};

}  // namespace dm
