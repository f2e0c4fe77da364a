/*
 * Carries the game's requests outward and turns outside events into Receive calls. A request goes
 * either to the current host application through recv or straight to the service singleton that
 * does the work. Answers return by two paths: hooks installed by Initialize on the service
 * components, and host texts that OnHostMessage routes by entry point name to a parser. Both end
 * in Receive, which applies the event to the game. Along the way some requests are counted or
 * recorded for the accessors in the header, and those records do not affect what is sent.
 */
#include "game/platform/AdaptManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/json/JsonUtility.h"
#include "engine/services/HostApplication.h"
#include "game/match/GPGSManager.h"
#include "game/match/GPGSMultiManager.h"
#include "game/platform/AdmobManager.h"
#include "game/platform/BridgeText.h"
#include "game/platform/SupportKit.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/SceneLoader.h"
#include "engine/core/TextCut.h"

namespace dm::game {

// The length is tested first, so both index reads stay in range: "kr" passes, while "KR", "kor"
// and an empty text fail.
bool AdaptManager::IsNationCode(const std::string& code) {
  return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}

void AdaptManager::Initialize() { ConnectServices(); }

// The play-services and ads components report back through the bridge. A hook someone
// already set (a test, say) is left alone.
void AdaptManager::ConnectServices() {
  // The hooks look the bridge up when they fire instead of capturing this object. The lobby search
  // set at the end differs from them in two ways: it replaces whatever was set before, and it
  // calls the transport directly, so those searches do not appear in matchRequests().
  GPGSManager* gpgs = GPGSManager::Instance();
  if (!gpgs->onLogin) gpgs->onLogin = [] { AdaptManager::Instance()->Receive(RECVTYPE::LOGIN); };
  if (!gpgs->onLogout) gpgs->onLogout = [] { AdaptManager::Instance()->Receive(RECVTYPE::LOGOUT); };
  AdmobManager* ads = AdmobManager::Instance();
  if (!ads->onAdsReady) ads->onAdsReady = [] { AdaptManager::Instance()->Receive(RECVTYPE::ADS_READY); };
  if (!ads->onAdsReward) ads->onAdsReward = [] { AdaptManager::Instance()->Receive(RECVTYPE::ADS_REWARD); };
  // A sign-in that a race search was waiting for carries on with the search.
  if (!gpgs->onStartMatchSearch) gpgs->onStartMatchSearch = [] { AdaptManager::Instance()->SendMultiplay(); };
  // Back in the lobby after a race, the search for the next opponent starts at once.
  SceneLoader::SetMultiSearch([] { GPGSMultiManager::Instance()->Receive(SENDTYPE::GAME_MULTIGAME, 0, 0, ""); });
}

// ---- To the host ----

HostApplication* AdaptManager::Host() {
  // Looked up for each message, so a host that appears later is used from then on. The flag limits
  // the warning to one per bridge, however many messages are lost.
  HostApplication* host = HostApplication::Current();
  if (host == nullptr && !hostMissingLogged_) {
    Log::Warning("AdaptManager: no host application; messages to it are lost");
    hostMissingLogged_ = true;
  }
  return host;
}

// The shorter forms fill the unused numbers with 0, so the host receives the same three-number
// call for each of them.
void AdaptManager::send(SENDTYPE type) { send(type, 0, 0, 0); }
void AdaptManager::send(SENDTYPE type, int number1) { send(type, number1, 0, 0); }
void AdaptManager::send(SENDTYPE type, int number1, int number2) { send(type, number1, number2, 0); }

void AdaptManager::send(SENDTYPE type, int number1, int number2, int number3) {
  if (HostApplication* host = Host()) host->recv(static_cast<int>(type), number1, number2, number3);
}

void AdaptManager::send(SENDTYPE type, const std::vector<std::uint8_t>& data) {
  if (HostApplication* host = Host()) host->recv(static_cast<int>(type), data);
}

void AdaptManager::send(SENDTYPE type, const std::string& data) {
  if (HostApplication* host = Host()) host->recv(static_cast<int>(type), data);
}

void AdaptManager::SendUUID() { send(SENDTYPE::UUID, MainManager::Instance()->uuid); }

// ---- To the game's service components ----

void AdaptManager::SendSignIn() { GPGSManager::Instance()->SignIn(0, nullptr); }
void AdaptManager::SendSignOut() { GPGSManager::Instance()->SignOut(); }
void AdaptManager::SendLeaderboards() { GPGSManager::Instance()->showLeaderboards(); }
void AdaptManager::SendAchivements() { GPGSManager::Instance()->showAchievements(); }

void AdaptManager::SendLeaderboardRecode(LEADERBOARD type, int count) {
  GPGSManager::Instance()->reportLeaderboard(static_cast<int>(type), count);
}

void AdaptManager::SendAchievementRecode(ACHIEVEMENT type, int count) {
  GPGSManager* gpgs = GPGSManager::Instance();
  // Any type not listed here is unlocked on its first report and its count is ignored, so a new
  // counting achievement has to be added to this test.
  if (type == ACHIEVEMENT::STAGE400 || type == ACHIEVEMENT::MULTI100 || type == ACHIEVEMENT::CHAL10000) {
    gpgs->setStepAchievement(static_cast<int>(type), count);
  } else {
    gpgs->unlockAchievement(static_cast<int>(type));
  }
}

void AdaptManager::SendReward() {
  GameObject* anchor = GameObject::Find("btnReward");
  MainManager* main = MainManager::Instance();
  Log::Info(main->uuid);
  SupportKit::RequestRewardCode(anchor, SupportKit::CatalogueNumber(), main->uuid, "",
                                [](const std::optional<std::string>& reply) {
                                  // The reply comes through a callback, so the bridge is checked
                                  // for and fetched again at that point; a reply that finds no
                                  // bridge is dropped.
                                  if (!AdaptManager::Exists()) return;
                                  AdaptManager::Instance()->OnRewardReply(reply);
                                });
}

// Three outcomes: no reply raises REWARD with 0, "250" raises REWARD with 250, and "abc" is logged
// and raises no event at all.
void AdaptManager::OnRewardReply(const std::optional<std::string>& reply) {
  if (!reply) {
    Log::Info("Reward code: no reply");
    Receive(RECVTYPE::REWARD, 0);
    return;
  }
  // The cut to 64 applies to the log line only; the number is parsed from the whole reply.
  Log::Info("Reward code reply: " + CutUtf8(*reply, 64));
  const std::optional<int> gold = BridgeText::ToInt(*reply);
  if (!gold) {
    Log::Warning("Reward code: the reply is not a decimal integer; dropped");
    return;
  }
  Receive(RECVTYPE::REWARD, *gold);
}

void AdaptManager::SendGooglePlaySave() {
  ++savesSent_;
  // ReadUserInfo needs this output argument; its value is not used here.
  bool isFirst = false;
  const UserInfo info = FileManager::Instance()->ReadUserInfo(isFirst);
  Log::Info("CUSTOM sendGooPlaySave : " + JsonUtility::ToJson(info));
}

void AdaptManager::SendShowMidAd() { AdmobManager::Instance()->middleOnlyView(true); }
void AdaptManager::SendHideMidAd() { AdmobManager::Instance()->middleOnlyView(false); }
void AdaptManager::SendShowBarAd() { AdmobManager::Instance()->bannerOnlyView(true); }
void AdaptManager::SendHideBarAd() { AdmobManager::Instance()->bannerOnlyView(false); }
void AdaptManager::SendFullAd() { AdmobManager::Instance()->fullOnlyView(); }
void AdaptManager::SendRewardAd() { AdmobManager::Instance()->showRewardAd(); }

void AdaptManager::SendFirebaseEvent(const std::string& eventName, const EventPairs& pairs) {
  // Recorded before it is sent, so firebaseEvents() lists what the game asked for, whatever
  // analytics does with it.
  firebaseEvents_.push_back({eventName, pairs});
  FirebaseManager::Instance()->SendEvent(eventName, pairs);
}

// ---- The real-time match ----

void AdaptManager::SendMultiplay() { SendMatchRequest(SENDTYPE::GAME_MULTIGAME, 0, ""); }

void AdaptManager::SendMultiplay_MapIndex() {
  // The upper bound is exclusive, hence the + 1: with 10 stages this draws 1 to 10. The pick is
  // stored so that lastMapIndex() reports the same number the transport was given.
  lastMapIndex_ = Random::Range(1, MetaInfo::multiStageCount + 1);
  SendMatchRequest(SENDTYPE::GAME_MAPINDEX, lastMapIndex_, "");
}

void AdaptManager::SendGameCrossData(const std::string& data) {
  // Kept apart from matchRequests_, so the stream of drive samples cannot push the few match
  // requests out of their list. Trimming affects this record only; each text is still handed to
  // the transport below.
  crossDataSent_.push_back(data);
  // Only the latest texts are kept for the debug overlay; a long race sends thousands.
  if (crossDataSent_.size() > kKeptCrossData) crossDataSent_.erase(crossDataSent_.begin());
  GPGSMultiManager::Instance()->Receive(SENDTYPE::GAME_CROSSDATA, 0, 0, data);
}

void AdaptManager::SendGameRematch() { SendMatchRequest(SENDTYPE::GAME_REMATCH, 0, ""); }

void AdaptManager::SendGameExit() {
  // A separate total, because the request list forgets older entries.
  ++gameExitsSent_;
  SendMatchRequest(SENDTYPE::GAME_EXIT, 0, "");
}

void AdaptManager::SendGameStartRematch() { SendMatchRequest(SENDTYPE::GAME_START_REMATCH, 0, ""); }

void AdaptManager::SendMatchRequest(SENDTYPE type, int number, const std::string& data) {
  // Recorded before the transport runs, so the request is already listed while it is being
  // handled. The 65th entry pushes out the oldest.
  matchRequests_.push_back(static_cast<int>(type));
  if (matchRequests_.size() > kKeptMatchRequests) matchRequests_.erase(matchRequests_.begin());
  GPGSMultiManager::Instance()->Receive(type, number, 0, data);
}

// ---- From the host ----

namespace {

// Shared path of the four host entry points, which differ only in the parser they pass. The parser
// returns a message or fills `error`; `entry` serves only to name the source in the log.
void Dispatch(AdaptManager& bridge, const char* entry, const std::string& text,
              std::optional<BridgeMessage> (*parse)(std::string_view, std::string&)) {
  std::string error;
  const std::optional<BridgeMessage> message = parse(text, error);
  if (!message) {
    Log::Warning(std::string(entry) + ": dropped, " + error);
    return;
  }
  // Null means the event carried no such data, which Receive can tell from an empty list. The
  // pointers refer to the local message, so they are valid only for the duration of this call.
  bridge.Receive(message->type, message->intData, message->strData ? &*message->strData : nullptr,
                 message->byteData ? &*message->byteData : nullptr);
}

}  // namespace

void AdaptManager::AdaptReceive(const std::string& data) {
  Dispatch(*this, "AdaptReceive", data, BridgeText::ParseType);
}

void AdaptManager::AdaptReceiveInt(const std::string& receiveData) {
  Dispatch(*this, "AdaptReceiveInt", receiveData, BridgeText::ParseInt);
}

void AdaptManager::AdaptReceiveString(const std::string& receiveData) {
  Dispatch(*this, "AdaptReceiveString", receiveData, BridgeText::ParseString);
}

void AdaptManager::AdaptReceiveByteArray(const std::string& data) {
  Dispatch(*this, "AdaptReceiveByteArray", data, BridgeText::ParseByteArray);
}

// The result says whether the entry point is known, not whether the text was usable: a malformed
// text for a known name is dropped with a warning and still returns true.
bool AdaptManager::OnHostMessage(const std::string& entryPoint, const std::string& text) {
  if (entryPoint == "AdaptReceive") AdaptReceive(text);
  else if (entryPoint == "AdaptReceiveInt") AdaptReceiveInt(text);
  else if (entryPoint == "AdaptReceiveString") AdaptReceiveString(text);
  else if (entryPoint == "AdaptReceiveByteArray") AdaptReceiveByteArray(text);
  else return false;
  return true;
}

}  // namespace dm::game
