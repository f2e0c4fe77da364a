// What each platform event does to the game.
#include <string>

#include "engine/core/Log.h"
#include "engine/json/JsonUtility.h"
#include "game/audio/AudioManager.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/BridgeText.h"
#include "game/platform/BridgeViews.h"
#include "game/progress/EconomyLimits.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameView.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/TextManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/MessagePopupType.h"
#include "engine/core/TextCut.h"

namespace dm::game {
namespace {

constexpr const char* kMatchPopup = "MultiMatchPopup";
constexpr const char* kResultPopup = "GameResultPopup";
constexpr const char* kGameCenterPopup = "GameCenterPopup";
constexpr const char* kLobby = "MainView";
// Names and versions from outside are shown at most this long.
constexpr std::size_t kMaxNameBytes = 128;

// At most kMaxNameBytes, never splitting a UTF-8 character.
std::string CutName(const std::string& text) { return CutUtf8(text, kMaxNameBytes); }

// Field `index` of the event, or nothing (logged: the event stops there).
const std::string* Field(const std::vector<std::string>* strData, std::size_t index, int type) {
  // The pointer refers into the caller's vector and is valid only as long as that is. A null
  // vector is treated like one that is too short, so callers need only one null check.
  if (strData != nullptr && index < strData->size()) return &(*strData)[index];
  Log::Warning("Receive(" + std::to_string(type) + "): field " + std::to_string(index) +
               " is missing; the rest of the event is dropped");
  return nullptr;
}

// A nation from a match message on its way to a flag picture: "none" when it is not a code.
std::string CheckedNation(const std::string& code) {
  // Unlike the NATION event, which keeps the old value, a match message has no earlier value to
  // fall back on, so a placeholder is passed on. The log shows at most 16 bytes of the text, as
  // its length is up to the sender.
  if (AdaptManager::IsNationCode(code)) return code;
  Log::Warning("Receive: nation \"" + CutUtf8(code, 16) + "\" is not a two-letter code; shown as none");
  return "none";
}

GameView* InGameView() {
  // Checks that the manager exists first, so an event arriving without a UI is ignored. Callers
  // must also expect null from here.
  if (!UIManager::Exists()) return nullptr;
  return UIManager::Instance()->GetView<GameView>();
}

ViewBase* OpenView(const char* name) {
  if (!UIManager::Exists()) return nullptr;
  return UIManager::Instance()->GetView(name);
}

bool IsTop(const char* name) { return UIManager::Exists() && UIManager::Instance()->IsTopView(name); }

}  // namespace

void AdaptManager::RefreshLobby() { BridgeViews::Run(kLobby, "Refresh"); }

// Short events are handled in place and longer ones in the Receive... methods below. Within a
// case, game state is changed first and views are refreshed last, so that a refreshed view reads
// the new values. The switch has no default, so an unknown number falls out of it without effect.
void AdaptManager::Receive(int type, int intData, const std::vector<std::string>* strData,
                           const std::vector<std::uint8_t>* byteData) {
  (void)byteData;  // no event reads bytes
  MainManager* main = MainManager::Instance();
  switch (static_cast<RECVTYPE>(type)) {
    case RECVTYPE::APPNAME:
    case RECVTYPE::APPVERSION: {
      const std::string* text = Field(strData, 0, type);
      if (text == nullptr) return;
      // Both events store one shortened text and differ only in the target, which the reference
      // selects.
      std::string& target = type == static_cast<int>(RECVTYPE::APPNAME) ? main->appName : main->appVersion;
      target = CutName(*text);
      return;
    }
    case RECVTYPE::NATION: {
      const std::string* nation = Field(strData, 0, type);
      if (nation == nullptr) return;
      if (!IsNationCode(*nation)) {
        Log::Warning("Receive(NATION): \"" + CutUtf8(*nation, 16) + "\" is not a two-letter code; kept \"" +
                     main->nation + "\"");
        return;
      }
      main->nation = *nation;
      return;
    }
    case RECVTYPE::LANGUAGE:
      // The range is checked before the cast, since an enum cast accepts any number. Valid values
      // run from 0 to kLanguageCount - 1. The language is stored first, then the texts are read
      // again for it.
      if (intData < 0 || intData >= kLanguageCount) {
        Log::Warning("Receive(LANGUAGE): " + std::to_string(intData) + " is no language; kept the current one");
        return;
      }
      main->language = static_cast<LANGUAGE>(intData);
      TextManager::Instance()->ReadTextData(main->language);
      return;
    case RECVTYPE::LOGIN:
    case RECVTYPE::LOGOUT:
      main->signIn = type == static_cast<int>(RECVTYPE::LOGIN);
      // The two checks run on login only; a logout just clears the flag. The popup is refreshed in
      // both cases, but only while it is the top view.
      if (main->signIn) {
        main->CheckAchievement(-1);
        main->CheckLeaderboard(-1);
      }
      if (IsTop(kGameCenterPopup)) BridgeViews::Run(kGameCenterPopup, "Refresh");
      return;
    case RECVTYPE::ADS_READY:
      Log::Info("AdsReadyReceive");
      // Set before the three refreshes, because the lobby and the result popup are updated on
      // account of this change.
      main->adsVideoReady2 = true;
      RefreshLobby();
      BridgeViews::Run(kResultPopup, "Refresh_Gold");
      BridgeViews::Run(kResultPopup, "Refresh_RewardBtns");
      return;
    case RECVTYPE::ADS_REWARD:
      // Gold is added and both ready flags are cleared before WriteUserInfo and the refreshes, so
      // neither works from the state before the reward.
      main->AddGold(MetaInfo::adsVideoGold);
      main->adsVideoReady1 = false;
      main->adsVideoReady2 = false;
      main->WriteUserInfo(true);
      RefreshLobby();
      BridgeViews::Run(kResultPopup, "Refresh_GetReward");
      return;
    case RECVTYPE::SAVEDGAME_LOAD: ReceiveSavedGame(strData); return;
    case RECVTYPE::REWARD: ReceiveReward(intData); return;
    case RECVTYPE::GAME_MATCHROOMCREATE: {
      const std::string* nation = Field(strData, 0, type);
      // The name is looked up only when the nation was found, so a short event logs one missing
      // field instead of two. A null name then covers both cases.
      const std::string* name = nation != nullptr ? Field(strData, 1, type) : nullptr;
      if (name == nullptr) return;
      Options options;
      options.Set("nation1", CheckedNation(*nation)).Set("name1", CutName(*name));
      UIManager::Instance()->Show(kMatchPopup, options);
      return;
    }
    case RECVTYPE::GAME_MATCHREADY:
      // Only passes the waiting state to a popup that is already there; with none, the event has
      // no effect.
      if (ViewBase* popup = OpenView(kMatchPopup)) popup->Initialize(Options{}.Set("isWaiting", true));
      return;
    case RECVTYPE::GAME_MAPINDEX: SendMultiplay_MapIndex(); return;
    case RECVTYPE::GAME_MATCHSTART: ReceiveMatchStart(strData); return;
    case RECVTYPE::GAME_CROSSDATA: {
      const std::string* data = Field(strData, 0, type);
      if (data == nullptr) return;
      if (GameView* view = InGameView()) view->RecvGhostData(*data);
      return;
    }
    case RECVTYPE::GAME_REMATCH:
      main->multiEnemyRematch = true;
      main->multiEnemyDisconnect = false;
      // The restart is sent only if this player had already asked for a rematch, so it takes both
      // sides. The toast appears either way.
      if (main->multiMyRematch) SendGameStartRematch();
      SendToastMessage(TextManager::Instance()->GetText(TextList::MULTI_REMATCH));
      return;
    case RECVTYPE::GAME_SELFDISCONNECT:
    case RECVTYPE::GAME_ENEMYDISCONNECT: ReceiveDisconnect(static_cast<RECVTYPE>(type)); return;
    case RECVTYPE::IOS_SOUND: ReceiveSound(intData); return;
  }
  // Any other number means nothing.
}

// Takes over a saved copy only when it parses and its save count is higher than the local one. An
// empty text is ignored without a log line.
void AdaptManager::ReceiveSavedGame(const std::vector<std::string>* strData) {
  const std::string* text = Field(strData, 0, static_cast<int>(RECVTYPE::SAVEDGAME_LOAD));
  if (text == nullptr || text->empty()) return;
  UserInfo received;
  std::string error;
  if (!JsonUtility::FromJson(*text, received, &error)) {
    // Never let a broken copy replace the player's progress.
    Log::Warning("Receive(SAVEDGAME_LOAD): the saved game is not a progress record (" + CutUtf8(error, 200) +
                 "); dropped, the local record is kept");
    return;
  }
  MainManager* main = MainManager::Instance();
  // The comparison is strict: with a local count of 12, a received 12 changes nothing and a 13
  // replaces the record. The received record is written and read back, so memory holds what
  // ReadUserInfo returns and not the raw parsed copy. The lobby is refreshed below in both cases.
  if (main->GetUserInfo().saveCount < received.saveCount) {
    FileManager* files = FileManager::Instance();
    files->WriteUserInfo(received);
    main->ReplaceUserInfo(files->ReadUserInfo(main->isFirstTime));
    main->WriteUserInfo(true);
  }
  RefreshLobby();
  BridgeViews::Run(kLobby, "Refresh_ItemList");
}

void AdaptManager::ReceiveReward(int gold) {
  // Handed to the popups as their "ok" action, so it captures nothing and checks that the manager
  // still exists when it is run.
  const LambdaFunc refreshLobby = [] {
    if (AdaptManager::Exists()) AdaptManager::Instance()->RefreshLobby();
  };
  TextManager* texts = TextManager::Instance();
  // No reward code pays more than a sane amount: a larger answer is a broken or forged
  // server, and it gets the same failure message as a refused code.
  if (gold > economy::kMaxRewardGold) {
    Log::Warning("Reward: an answer of " + std::to_string(gold) + " gold is more than any reward pays (" +
                 std::to_string(economy::kMaxRewardGold) + "); refused");
    gold = 0;
  }
  if (gold < 1) {
    UIManager::Instance()->Show("MessagePopup", Options{}
                                                    .Set("type", MessagePopupType::MP_TYPE_OK)
                                                    .Set("msg", texts->GetText(TextList::REWARD_FAIL2))
                                                    .Set("ads", true)
                                                    .Set("ok", refreshLobby));
    return;
  }
  MainManager* main = MainManager::Instance();
  main->AddGold(gold);
  main->WriteUserInfo(true);
  UIManager::Instance()->Show("RewardPopup", Options{}
                                                 .Set("title", texts->GetText(TextList::REWARD_SUCCESS))
                                                 .Set("gold", gold)
                                                 .Set("ok", refreshLobby));
}

// Fields in order: nation and name of the first player, nation and name of the second, then the
// map. The result goes to the match popup if there is one, otherwise straight to loading the race.
void AdaptManager::ReceiveMatchStart(const std::vector<std::string>* strData) {
  MainManager* main = MainManager::Instance();
  main->multiPlaying = true;
  // Clearing this together with setting multiPlaying arms ReceiveDisconnect again, so a new match
  // can show its own toast. Both rematch wishes are spent once a match starts.
  main->multiEnemyDisconnect = false;
  main->multiEnemyRematch = false;
  main->multiMyRematch = false;
  const int type = static_cast<int>(RECVTYPE::GAME_MATCHSTART);
  Options options;
  static const char* const kKeys[] = {"nation1", "name1", "nation2", "name2"};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string* field = Field(strData, i, type);
    if (field == nullptr) return;
    // Even positions hold nations and odd ones names: field 2 is checked and stored as "nation2",
    // field 3 is cut and stored as "name2".
    options.Set(kKeys[i], i % 2 == 0 ? CheckedNation(*field) : CutName(*field));
  }
  const std::string* mapField = Field(strData, 4, type);
  if (mapField == nullptr) return;
  const std::optional<int> mapIndex = BridgeText::ToInt(*mapField);
  // Accepts -1 and 1 to multiStageCount. 0 lies inside that span and needs its own test; text such
  // as "3x" already fails in ToInt.
  if (!mapIndex || *mapIndex < -1 || *mapIndex > MetaInfo::multiStageCount || *mapIndex == 0) {
    Log::Warning("Receive(GAME_MATCHSTART): map \"" + CutUtf8(*mapField, 16) + "\" is not -1 or 1 to " +
                 std::to_string(MetaInfo::multiStageCount) + "; dropped");
    return;
  }
  options.Set("mapIndex", *mapIndex);
  if (ViewBase* popup = OpenView(kMatchPopup)) {
    popup->Initialize(options);
    return;
  }
  // A rematch started from the result popup: straight into the race.
  options.Set("isRealMulti", *mapIndex != -1);
  AudioManager::Instance()->StopSFXAll();
  SceneLoader::Instance()->SceneLoad(SceneLoader::kGame, *mapIndex, GameMode::GM_MULTI, false, options);
}

void AdaptManager::ReceiveDisconnect(RECVTYPE type) {
  MainManager* main = MainManager::Instance();
  const bool self = type == RECVTYPE::GAME_SELFDISCONNECT;
  // The toast and the exit message go out once per match.
  if (main->multiPlaying && !main->multiEnemyDisconnect) {
    SendToastMessage(TextManager::Instance()->GetText(self ? TextList::MULTI_CONNECTLOST : TextList::MULTI_LEFTROOM));
    SendGameExit();
  }
  if (GameView* view = InGameView()) {
    view->RunGameAction(self ? GameAction::GA_SELFDISCONNECT : GameAction::GA_ENEMYDISCONNECT);
  }
  main->multiPlaying = false;
  main->multiEnemyRematch = false;
  // The flags must be final before the result popup is refreshed. The match popup is hidden only
  // when it is on top.
  main->multiEnemyDisconnect = true;
  if (IsTop(kMatchPopup)) UIManager::Instance()->Hide(kMatchPopup, true);
  if (IsTop(kResultPopup)) BridgeViews::Run(kResultPopup, "Refresh_Multi");
}

void AdaptManager::ReceiveSound(int intData) {
  const bool musicOn = MainManager::Instance()->GetHardWareInfo().sound_bgm;
  // 0 silences the music. Any other value brings it back only if the player's own setting allows
  // it, so with music switched off the volume stays 0.
  const float volume = intData == 0 ? 0.0f : (musicOn ? 1.0f : 0.0f);
  AudioManager::Instance()->SetVolumeBGM(volume);
}

}  // namespace dm::game
