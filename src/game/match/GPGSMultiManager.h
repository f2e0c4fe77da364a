#pragma once
// The two-player real-time match transport: asks the real-time client for a quick match
// against one random opponent, exchanges nations and names, lets the first connector pick
// the map, carries both players' drive data during the race, keeps the match alive with
// pings and handles rematch and exit. Everything the game shows or decides about a match
// happens in the bridge (AdaptManager::Receive), which this feeds with RECVTYPE events.
//
// The work loop ticks every 0.1 s of real time (it keeps going while the game is paused):
// nation announcements until the map is known, then a ping every 50 ticks; six ping
// periods without the opponent's ping end the match.
//
// What the opponent sends is trusted for nothing: a map outside the race maps is refused,
// a nation that is not a two-letter code shows as "none", names are cut and made plain
// text, and texts are bounded before they reach the bridge.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MonoSingleton.h"
#include "engine/core/Routine.h"
#include "engine/services/RealTimeMultiplayerClient.h"
#include "game/platform/BridgeTypes.h"

namespace dm::game {

class GPGSMultiManager : public MonoSingleton<GPGSMultiManager>, public RealTimeRoomListener {
 public:
  // Byte 0 of every match message.
  enum PTPMESSAGE : std::uint8_t {
    GAME_ACCNATION = 0,
    GAME_MAPINDEX = 1,
    GAME_START = 2,
    GAME_CROSSDATA = 3,
    GAME_REMATCH = 4,
    GAME_EXIT = 5,
    PING = 6,
  };
  // Work-loop states.
  static constexpr int THREAD_NONE = 0;
  static constexpr int THREAD_USERDATA_EXCHANGE = 1;
  static constexpr int THREAD_GAME_READY = 2;
  static constexpr int THREAD_GAME_START = 3;
  static constexpr int THREAD_GAME_END = 4;

  static constexpr float kTickSeconds = 0.1f;
  static constexpr int kTicksPerPing = 50;
  static constexpr int kPingPeriodsToLoss = 6;
  // The rematch routines wait this long before acting, then this much more before ending.
  static constexpr float kRematchWaitSeconds = 0.2f;
  static constexpr float kRematchTailSeconds = 0.1f;
  // Longest display name kept, in characters.
  static constexpr std::size_t kMaxNameChars = 20;
  // Longest cross-data text passed on (a real one is well under a kilobyte).
  static constexpr std::size_t kMaxCrossDataBytes = 4096;

  // ---- Message bytes (pure; also what the tests check) ----
  // A type byte followed by the text in 7-bit ASCII, each other character as one '?'.
  static std::vector<std::uint8_t> EncodeText(PTPMESSAGE type, const std::string& text);
  static std::string DecodeText(const std::vector<std::uint8_t>& data);
  // GAME_MAPINDEX: the type byte and the index as a big-endian 32-bit integer.
  static std::vector<std::uint8_t> EncodeMapIndex(int mapIndex);
  static int DecodeMapIndex(const std::vector<std::uint8_t>& data);
  // A display name fit to show and to travel inside a bridge text: at most kMaxNameChars
  // characters, no control characters and no '|' (it would split the event's fields).
  static std::string CleanName(const std::string& name);

  // ---- The game's match requests (SENDTYPE values 26 to 31; others are ignored) ----
  void Receive(SENDTYPE type, int num1, int num2, const std::string& str);

  void startQuickGame();
  // Starts the exchange afresh: a new work loop replaces the running one.
  void gameStart();
  void leftGame();
  bool isFirstConnector();
  void showWaitDialog();
  void DismissWaitDialog();

  // ---- Room listener ----
  void OnRoomSetupProgress(float percent) override;
  void OnRoomConnected(bool success) override;
  void OnLeftRoom() override;
  void OnParticipantLeft(const MatchParticipant& participant) override;
  void OnPeersConnected(const std::vector<std::string>& participantIds) override;
  void OnPeersDisconnected(const std::vector<std::string>& participantIds) override;
  void OnRealTimeMessageReceived(bool isReliable, const std::string& senderId,
                                 const std::vector<std::uint8_t>& data) override;
  void OnConnectionLost(const std::string& reason) override;
  void OnServiceRefused(const std::string& reason) override;

  void Destroy() override;

  // ---- State, for the tests and the log ----
  int threadType() const { return _threadType; }
  bool threadEnd() const { return _threadEnd; }
  int pingTimer() const { return _pingTimer; }
  bool workLoopRunning() const { return workLoopRunning_; }
  const std::string& myName() const { return _myName; }
  const std::string& myNation() const { return _myNation; }
  const std::string& enemyName() const { return _enemyName; }
  const std::string& enemyNation() const { return _enemyNation; }

 private:
  Routine WorkLoop();
  Routine RematchSend();
  Routine RematchReceipt();
  void Tick();
  void StartRace(int mapIndex);
  void ReceiveMapIndex(const std::vector<std::uint8_t>& data);
  // Tells the game the opponent (or this player's own connection) is gone, once per room.
  void ReportLoss(RECVTYPE type);
  bool Send(const std::vector<std::uint8_t>& data);
  static RealTimeMultiplayerClient* Client() { return RealTimeMultiplayerClient::Current(); }

  bool _threadEnd = false;
  int _threadType = THREAD_NONE;
  int _pingTimer = 0;
  std::string _myName;
  std::string _myNation;
  std::string _enemyName;
  std::string _enemyNation;

  RoutineHandle workLoop_;
  bool workLoopRunning_ = false;
  int tickCount_ = 0;
  // A room was asked for and not left: losses in it are the game's business.
  bool inRoom_ = false;
  bool lossReported_ = false;
};

}  // namespace dm::game
