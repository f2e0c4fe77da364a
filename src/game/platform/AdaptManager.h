#pragma once
// The one gateway between the game and the platform side. Every request the game makes of
// the host application or a platform service is one of the Send operations below: it goes
// either to the host through "recv" or to the in-game component that does the work (play
// services, ads, analytics, the match transport). Events come back as RECVTYPE values into
// Receive, from the host as texts (the four Adapt* entry points, addressed to the object
// "AdaptManager") or from the service components as direct calls.
//
//   AdaptManager.cpp ...... the Send operations and the host texts
//   BridgeReceive.cpp ..... Receive: what each event does to the game
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MonoSingleton.h"
#include "engine/services/HostApplication.h"
#include "game/match/GPGSIds.h"
#include "game/platform/BridgeTypes.h"
#include "game/platform/FirebaseManager.h"

namespace dm::game {

class AdaptManager : public MonoSingleton<AdaptManager>, public HostMessageTarget {
 public:
  // Parameter name and text value, in the order the analytics event lists them.
  using EventPairs = std::vector<std::pair<std::string, std::string>>;
  struct FirebaseEvent {
    std::string name;
    EventPairs pairs;
  };
  // Nation codes from outside are two lower-case letters; a longer text never reaches a
  // flag's resource path.
  static bool IsNationCode(const std::string& code);

  void Initialize() override;

  // ---- To the host ("recv"): fire and forget. ----
  void send(SENDTYPE type);
  void send(SENDTYPE type, int number1);
  void send(SENDTYPE type, int number1, int number2);
  void send(SENDTYPE type, int number1, int number2, int number3);
  void send(SENDTYPE type, const std::vector<std::uint8_t>& data);
  void send(SENDTYPE type, const std::string& data);

  void SendUUID();
  void SendAppName() { send(SENDTYPE::APPNAME); }
  void SendAppVersion() { send(SENDTYPE::APPVERSION); }
  void SendFacebook() { send(SENDTYPE::FACEBOOK_LINK); }
  void SendYoutube() { send(SENDTYPE::YOUTUBE_LINK); }
  void SendShare() { send(SENDTYPE::SHARE_LINK); }
  void SendToastMessage(const std::string& msg) { send(SENDTYPE::TOAST, msg); }
  void SendToastQuickMessage(const std::string& msg) { send(SENDTYPE::TOAST_QUICK, msg); }
  void SendReview(const std::string& appName) { send(SENDTYPE::REVIEW, appName); }
  void SendMoreGame() { send(SENDTYPE::MOREGAMES); }
  void SendHelp() { send(SENDTYPE::HELP); }
  void SendShowDialog() { send(SENDTYPE::SHOWDIALOG); }
  void SendHideDialog() { send(SENDTYPE::HIDEDIALOG); }

  // ---- To the game's own service components. ----
  void SendSignIn();
  void SendSignOut();
  // Asks the support kit's reward-code service; the granted gold comes back as REWARD.
  void SendReward();
  // The reward-code service's reply: decimal gold (0 or less: failure); none counts as 0,
  // anything else is dropped.
  void OnRewardReply(const std::optional<std::string>& reply);
  void SendLeaderboards();
  void SendAchivements();
  void SendLeaderboardRecode(LEADERBOARD type, int count);
  // Steps the three counting achievements, unlocks every other one (count ignored).
  void SendAchievementRecode(ACHIEVEMENT type, int count);
  // The cloud save is a stand-in: it logs the saved record and sends nothing.
  void SendGooglePlaySave();
  void SendShowMidAd();
  void SendHideMidAd();
  void SendShowBarAd();
  void SendHideBarAd();
  void SendFullAd();
  void SendRewardAd();
  // An analytics event with its text parameters.
  void SendFirebaseEvent(const std::string& eventName, const EventPairs& pairs);

  // ---- The real-time match: each goes to the match transport (GPGSMultiManager). ----
  void SendMultiplay();
  void SendMultiplay_MapIndex();
  // Hands a cross-data text (the latest drive samples) to the match transport.
  void SendGameCrossData(const std::string& data);
  void SendGameRematch();
  // Tells the opponent this player left the match, and leaves the room.
  void SendGameExit();
  void SendGameStartRematch();

  // ---- From the host: one text each. A text that does not parse is logged and dropped. ----
  void AdaptReceive(const std::string& data);
  void AdaptReceiveInt(const std::string& receiveData);
  void AdaptReceiveString(const std::string& receiveData);
  void AdaptReceiveByteArray(const std::string& data);
  bool OnHostMessage(const std::string& entryPoint, const std::string& text) override;

  // ---- From the game's components. ----
  void Receive(int type) { Receive(type, 0, nullptr, nullptr); }
  void ReceiveInt(int type, int intData) { Receive(type, intData, nullptr, nullptr); }
  void ReceiveString(int type, const std::vector<std::string>& strData) { Receive(type, 0, &strData, nullptr); }
  void ReceiveByteArray(int type, const std::vector<std::uint8_t>& byteData) { Receive(type, 0, nullptr, &byteData); }
  void Receive(RECVTYPE type, int intData = 0) { Receive(static_cast<int>(type), intData, nullptr, nullptr); }
  // The dispatcher: strData and byteData are null when the event carries none.
  void Receive(int type, int intData, const std::vector<std::string>* strData,
               const std::vector<std::uint8_t>* byteData);

  // What went out, for tests and the debug overlay.
  int savesSent() const { return savesSent_; }
  const std::vector<FirebaseEvent>& firebaseEvents() const { return firebaseEvents_; }
  int gameExitsSent() const { return gameExitsSent_; }
  const std::vector<std::string>& crossDataSent() const { return crossDataSent_; }
  // The latest match requests handed to the transport, by SENDTYPE value.
  const std::vector<int>& matchRequests() const { return matchRequests_; }
  // The map index picked by the last SendMultiplay_MapIndex.
  int lastMapIndex() const { return lastMapIndex_; }

 private:
  HostApplication* Host();
  void ConnectServices();
  void ReceiveSavedGame(const std::vector<std::string>* strData);
  void ReceiveReward(int gold);
  void ReceiveMatchStart(const std::vector<std::string>* strData);
  void ReceiveDisconnect(RECVTYPE type);
  void ReceiveSound(int intData);
  void RefreshLobby();
  void SendMatchRequest(SENDTYPE type, int number, const std::string& data);

  static constexpr std::size_t kKeptCrossData = 64;
  static constexpr std::size_t kKeptMatchRequests = 64;

  bool hostMissingLogged_ = false;
  int savesSent_ = 0;
  int gameExitsSent_ = 0;
  int lastMapIndex_ = 0;
  std::vector<FirebaseEvent> firebaseEvents_;
  std::vector<std::string> crossDataSent_;
  std::vector<int> matchRequests_;
};

}  // namespace dm::game
