// Everything that happens to a game as a whole: pause, shield item, the result, retry,
// next stage, continue, leaving, the scene change with its review question, lost
// connections, and the three in-game buttons with the back key.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/SupportKit.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameView.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/TextManager.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/MessagePopupType.h"
#include "game/vehicle/BreakAccelButton.h"
#include "game/vehicle/CameraControlButton.h"
#include "game/vehicle/GearButton.h"
#include "game/vehicle/HandleButton.h"

namespace dm::game {

namespace {

// A callback that runs `action` on the view while it still exists.
LambdaFunc OnView(GameView* view, void (*action)(GameView&)) {
  // The callback is handed to a popup and runs at some later time, so it holds a Ref and asks it
  // again on each call instead of keeping the raw pointer.
  Ref<GameView> self(view);
  return [self, action] {
    if (GameView* v = self.get()) action(*v);
  };
}

// Same guard as OnView, for popup buttons that map straight onto a game action. The action runs
// with empty options, so GA_SCENECHANGE cannot be wired this way: it needs a callback in its
// options and would just log a warning.
LambdaFunc RunOnView(GameView* view, GameAction gameAction) {
  Ref<GameView> self(view);
  return [self, gameAction] {
    if (GameView* v = self.get()) v->RunGameAction(gameAction);
  };
}

// Time back to normal and the display brought up to date (a popup over the game closed).
void ResumePlay(GameView& view) {
  // Undoes the zero time scale set when the pause popup or the shop opened. Time has to run again
  // here because closing the popup does nothing else for the game.
  Time::SetTimeScale(1.0f);
  view.Refresh();
}

}  // namespace

// The result goes to SetFullAds when a scene change loads the next scene. In stage mode the type
// switches after stage 20: stage 20 gives 0, stage 21 gives 1. A race leaves the switch and gets
// -1.
int GameView::AdsType() const {
  switch (_gameMode) {
    case GameMode::GM_STAGE: return _stageNumber <= 20 ? 0 : 1;
    case GameMode::GM_CHALLENGE: return 2;
    case GameMode::GM_MULTI: break;
  }
  return -1;
}

// A challenge shows the plain number cleared. The other modes show done out of total, with done
// derived from what remains: 5 missions with 2 remaining read "3 / 5".
std::string GameView::MissionText() const {
  if (_gameMode == GameMode::GM_CHALLENGE) return std::to_string(_missionClearCount);
  return std::to_string(_remainMissionCountMax - _remainMissionCount) + " / " + std::to_string(_remainMissionCountMax);
}

// Single entry point for the actions. pDic is passed on to GA_SCENECHANGE alone; the other actions
// take what they need from the view's own state.
void GameView::RunGameAction(GameAction action, const Options& pDic) {
  switch (action) {
    case GameAction::GA_PAUSE: ActionPause(); break;
    case GameAction::GA_ITEMUSE: ActionItemUse(); break;
    case GameAction::GA_GAMECLEAR: ActionGameClear(); break;
    case GameAction::GA_RETRY: ActionRetry(); break;
    case GameAction::GA_NEXT: ActionNext(); break;
    case GameAction::GA_CONTINUE: ActionContinue(); break;
    case GameAction::GA_EXIT: ActionExit(); break;
    case GameAction::GA_SCENECHANGE: ActionSceneChange(pDic); break;
    case GameAction::GA_SELFDISCONNECT: ActionSelfDisconnect(); break;
    case GameAction::GA_ENEMYDISCONNECT: ActionEnemyDisconnect(); break;
  }
}

// ---- Pause and item ------------------------------------------------------------------

void GameView::ReleaseControls() {
  // Acts as if the finger had been lifted from each control, so that a pedal, wheel or gear held
  // when the popup opens does not stay held behind it. This matters most in a race, where time
  // keeps running. Each control may be missing, hence the null checks.
  if (BreakAccelButton* pedals = _btnBreakAccel.get()) pedals->OnPointerUp(nullptr);
  if (HandleButton* wheel = _btnHand.get()) wheel->OnPointerUp(nullptr);
  if (GearButton* gear = _btnGear.get()) gear->OnPointerUp(nullptr);
  ReleaseSteerButtons();
}

void GameView::ActionPause() {
  const bool multi = _gameMode == GameMode::GM_MULTI;
  // A race goes on behind the pause popup.
  Time::SetTimeScale(multi ? 1.0f : 0.0f);
  ReleaseControls();
  // Continue just resumes time, while retry and exit go back through RunGameAction. The popup is
  // also told whether this is a race.
  UIManager::Instance()->Show("GamePausePopup", Options{{"retry", RunOnView(this, GameAction::GA_RETRY)},
                                                        {"continue", OnView(this, ResumePlay)},
                                                        {"exit", RunOnView(this, GameAction::GA_EXIT)},
                                                        {"multi", multi}});
}

void GameView::ActionItemUse() {
  MainManager* main = MainManager::Instance();
  // With no shield item in stock the shop opens over the stopped game. Closing it resumes play
  // without using an item, so the player has to press the button again after buying.
  if (main->GetItem(0) < 1) {
    Time::SetTimeScale(0.0f);
    UIManager::Instance()->Show("ShopPopup", Options{{"exit", OnView(this, ResumePlay)}});
    return;
  }
  Time::SetTimeScale(1.0f);
  // One item is taken from the stock before the shield clock starts with the configured time. The
  // use count goes into the StageResult event later.
  main->UseItem(0);
  StartShieldClock(static_cast<float>(MetaInfo::itemTimer));
  _itemUseCount += 1;
}

// ---- The result ----------------------------------------------------------------------

void GameView::ActionGameClear() {
  // Lets the result run once per ending, however many callers ask for it. ActionContinue relies on
  // this too: it has to put the phase back to playing before it can show the failure again.
  if (_gP == GamePhase::GP_GAMEEND) return;
  // Set before Refresh, because Refresh contains the end check; if that asks for the result again,
  // the call returns at the guard above.
  _gP = GamePhase::GP_GAMEEND;
  Refresh();
  switch (_gameMode) {
    case GameMode::GM_STAGE: ClearStageResult(); break;
    case GameMode::GM_CHALLENGE: ClearChallengeResult(); break;
    case GameMode::GM_MULTI: ClearMultiResult(); break;
  }
}

void GameView::ClearStageResult() {
  MainManager* main = MainManager::Instance();
  // Clamped at zero, so crashes beyond the allowance cannot give a negative star count.
  const int lives = std::max(0, MetaInfo::stageCrashCountMax - _crashCount);
  // Finished missions are tested before lives, so a stage completed with no lives left still
  // counts as a win.
  if (_remainMissionCount < 1) {
    Time::SetTimeScale(0.0f);
    // Gold, stars and reward score are read before ClearStage, which books the result; the popup
    // needs the values from both before and after it.
    const int goldBefore = main->GetUserGold();
    const int starsBefore = main->GetStageStar(_stageNumber);
    const int rewardBefore = main->GetRewardPresentScore();
    // Each life left is a star, plus one for the star picked up on the stage: 2 lives with the
    // pickup give 3, without it 2.
    const int stars = _isGetStar ? lives + 1 : lives;
    // The returned points are added to the earlier reward score for the popup: 40 before and 3
    // points give 43.
    const int points = main->ClearStage(_stageNumber, stars);
    const int goldAfter = main->GetUserGold();
    UIManager::Instance()->Show(
        "GameResultPopup",
        Options{{"mode", _gameMode},
                {"win", true},
                {"gold", goldBefore},
                {"gold2", goldAfter},
                {"star", starsBefore},
                {"star2", stars},
                {"reward", rewardBefore},
                {"reward2", rewardBefore + points},
                {"endstage", _stageNumber >= MetaInfo::stageCount},
                {"retry", RunOnView(this, GameAction::GA_RETRY)},
                {"next", RunOnView(this, GameAction::GA_NEXT)},
                {"exit", RunOnView(this, GameAction::GA_EXIT)}});
  } else if (lives < 1) {
    Time::SetTimeScale(0.0f);
    // Done out of total as in MissionText, with the done part coloured through rich text tags.
    const std::string mission = "<color=#5F3382>" + std::to_string(_remainMissionCountMax - _remainMissionCount) +
                                "</color> / " + std::to_string(_remainMissionCountMax);
    // On a failure the popup's "next" button is wired to GA_CONTINUE instead of GA_NEXT. The price
    // shown depends on how often this game was already continued.
    UIManager::Instance()->Show("GameResultPopup",
                                Options{{"mode", _gameMode},
                                        {"win", false},
                                        {"star", 0},
                                        {"star2", 0},
                                        {"mission", mission},
                                        {"continueGold", main->ContinueGold(_continueCount)},
                                        {"continueCount", _continueCount},
                                        {"retry", RunOnView(this, GameAction::GA_RETRY)},
                                        {"next", RunOnView(this, GameAction::GA_CONTINUE)},
                                        {"exit", RunOnView(this, GameAction::GA_EXIT)}});
  }
  main->CheckAchievement(0);
  main->CheckLeaderboard(0);
  AdaptManager::Instance()->SendFirebaseEvent("StageResult", {{"StageNo", std::to_string(_stageNumber)},
                                                              {"Item", std::to_string(_itemUseCount)},
                                                              {"Continue", std::to_string(_continueCount)}});
}

void GameView::ClearChallengeResult() {
  MainManager* main = MainManager::Instance();
  // A run that crashed out earns nothing.
  if (MetaInfo::challengeCrashCountMax - _crashCount < 1) _missionClearCount = 0;
  const int score = _missionClearCount;
  const int goldBefore = main->GetUserGold();
  // Has to stay between the two gold readings, which give the popup its before and after amounts.
  main->ClearChallenge(score);
  const int goldAfter = main->GetUserGold();
  Time::SetTimeScale(0.0f);
  UIManager::Instance()->Show("GameResultPopup", Options{{"gold", goldBefore},
                                                         {"gold2", goldAfter},
                                                         {"win", _remainMissionCount < 1},
                                                         {"mode", _gameMode},
                                                         {"mission", std::to_string(score)},
                                                         {"retry", RunOnView(this, GameAction::GA_RETRY)},
                                                         {"exit", RunOnView(this, GameAction::GA_EXIT)}});
  main->SetAddScore(1, score);
  main->CheckAchievement(2);
  main->CheckLeaderboard(2);
}

void GameView::ClearMultiResult() {
  MainManager* main = MainManager::Instance();
  int lives = 0;
  // With ghost status 2 lives stays 0 whatever the crash count says, so a race with missions still
  // open is reported below as failed. The debug recording is also skipped for status 2 and 3.
  if (_ghostStatus != 2) {
    lives = std::max(0, MetaInfo::multiCrashCountMax - _crashCount);
    if (_ghostStatus == 3) {
      _remainMissionCount = 0;  // the opponent failed first: this player wins
    } else if (MetaInfo::debugRecord) {
      if (_remainMissionCount < 1) {
        _myRecord.gameClearFrame = _ghostFrame;
      } else if (lives < 1) {
        _myRecord.gameOverFrame = _ghostFrame;
      }
      FileManager::Instance()->WriteRecordCar(_myRecord, _stageNumber);
    }
  }
  const bool win = _remainMissionCount < 1;
  Time::SetTimeScale(0.0f);
  // Must come before the options are built, since they take the names and nations as they are at
  // that moment.
  FillRaceNames();
  const Options options{{"mode", _gameMode},
                        {"win", win},
                        {"name1", _name1},
                        {"nation1", _nation1},
                        {"name2", _name2},
                        {"nation2", _nation2},
                        {"isRealMulti", _isRealMulti},
                        {"retry", RunOnView(this, GameAction::GA_RETRY)},
                        {"exit", RunOnView(this, GameAction::GA_EXIT)}};
  // Adds the record's length to the positions still held in the send window: a length of 40 with 5
  // positions held gives 45. It is taken before SendGhostData adds its last sample, so that sample
  // is not counted.
  const int endFrame = _mySendRecord.length + static_cast<int>(_mySendRecord.listPosition.size());
  // The end frame is written into the record before sending, so that the window that goes out can
  // carry it. A race that ends with missions open and lives left sends neither frame.
  if (win) {
    _mySendRecord.gameClearFrame = endFrame;
    SendGhostData();
  } else if (lives == 0) {
    _mySendRecord.gameOverFrame = endFrame;
    SendGhostData();
  }
  main->ClearMulti(win);
  UIManager::Instance()->Show("GameResultPopup", options);
  if (win) main->SetAddScore(0, 1);
  main->CheckAchievement(1);
  main->CheckLeaderboard(1);
}

// ---- Leaving the game ------------------------------------------------------------------

Options GameView::NextSceneOptions() const {
  // Hands the race names and nations to the reloaded game scene through its options, as this
  // view's fields do not carry over by themselves.
  return Options{{"name1", _name1}, {"nation1", _nation1}, {"name2", _name2}, {"nation2", _nation2}};
}

void GameView::ActionRetry() {
  if (_gameMode == GameMode::GM_MULTI) {
    // Tells the other side before the scene change starts, which may first wait for the review
    // question to be answered.
    AdaptManager::Instance()->SendGameExit();
    // Back to the lobby, which starts a new opponent search at once.
    LambdaFunc callback = [] {
      SceneLoader::Instance()->SceneLoad(SceneLoader::kMain, 0, GameMode::GM_STAGE,
                                         MainManager::Instance()->SetFullAds(-1), Options{{"isMulti", true}});
    };
    RunGameAction(GameAction::GA_SCENECHANGE, Options{{"callback", callback}});
    return;
  }
  LoadGameSceneAfterChange(_stageNumber);
}

// The number is not checked against the stage count here; the result popup receives "endstage"
// when the stage just played was the last.
void GameView::ActionNext() { LoadGameSceneAfterChange(_stageNumber + 1); }

// Retry and next both leave through the scene change, then load the game scene again for
// `stage` in the same mode, after a paced full-screen ad when one is due.
void GameView::LoadGameSceneAfterChange(int stage) {
  // Everything the callback needs is copied out of the view first, so it can run later, from the
  // review popup, without touching the view. SetFullAds is called inside the callback, thus at the
  // moment the scene really changes.
  const GameMode mode = _gameMode;
  const int adsType = AdsType();
  const Options next = NextSceneOptions();
  LambdaFunc callback = [stage, mode, adsType, next] {
    SceneLoader::Instance()->SceneLoad(SceneLoader::kGame, stage, mode, MainManager::Instance()->SetFullAds(adsType),
                                       next);
  };
  RunGameAction(GameAction::GA_SCENECHANGE, Options{{"callback", callback}});
}

void GameView::ResumeAfterContinue() {
  Time::SetTimeScale(1.0f);
  // The crash count and the phase are reset before Refresh, because its end check looks at the new
  // state. Missions already done are kept, and the raised continue count feeds the next continue
  // price.
  _crashCount = 0;
  _gP = GamePhase::GP_PLAYING;
  _continueCount += 1;
  Refresh();
}

Routine GameView::ContinueAfterAd() {
  // Waits in real time because the result popup has set the time scale to 0, and a wait in game
  // time would not end.
  co_await WaitForSecondsRealtime(MetaInfo::adsFullSceneChangeDelayTime);
  ResumeAfterContinue();
}

void GameView::ActionContinue() {
  // A result of 1 resumes at once, 2 resumes after the delay for the ad, and -1 opens the shop.
  // With other values the result popup's state is left as it is.
  const int r = MainManager::Instance()->ContinueGame(_continueCount);
  if (r == 1) {
    ResumeAfterContinue();
  } else if (r == 2) {
    // Let the interstitial come up before the stage moves again.
    StartCoroutine(ContinueAfterAd());
  } else if (r == -1) {
    Ref<GameView> self(this);
    LambdaFunc exit = [self] {
      GameView* view = self.get();
      if (view == nullptr) return;
      // The phase is still GP_GAMEEND here, and ActionGameClear would return at its guard. The
      // crash count was not reset, so the stage again comes out as failed and its popup offers the
      // continue once more.
      view->_gP = GamePhase::GP_PLAYING;
      view->RunGameAction(GameAction::GA_GAMECLEAR);  // shows the failure again
    };
    UIManager::Instance()->Show("ShopPopup", Options{{"exit", exit}});
  }
}

void GameView::ActionExit() {
  if (_gameMode == GameMode::GM_MULTI) AdaptManager::Instance()->SendGameExit();
  // Read now and captured by value, so the callback does not need the view when it runs.
  const int adsType = AdsType();
  LambdaFunc callback = [adsType] {
    SceneLoader::Instance()->SceneLoad(SceneLoader::kMain, 0, GameMode::GM_STAGE,
                                       MainManager::Instance()->SetFullAds(adsType), Options{});
  };
  RunGameAction(GameAction::GA_SCENECHANGE, Options{{"callback", callback}});
}

void GameView::ActionSceneChange(const Options& pDic) {
  LambdaFunc callback;
  // Both a missing entry and an empty function are refused, as either would leave nothing to call
  // once the review question is answered.
  if (!pDic.TryGet("callback", callback) || !callback) {
    Log::Warning("GameView: a scene change without its callback does nothing");
    return;
  }
  MainManager* main = MainManager::Instance();
  // When no review question is due, the callback runs immediately, inside this call. Otherwise it
  // waits for the popup, and both answers record the choice and then run it, so the scene change
  // goes ahead either way.
  if (!main->GetCanReviewPopup()) {
    callback();
    return;
  }
  LambdaFunc yes = [callback] {
    MainManager::Instance()->SetReview(true);
    SupportKit::OpenStorePage(MainManager::Instance()->packageName);
    callback();
  };
  LambdaFunc no = [callback] {
    MainManager::Instance()->SetReview(false);
    callback();
  };
  UIManager::Instance()->Show("MessagePopup", Options{{"type", MessagePopupType::MP_TYPE_YESNO},
                                                      {"msg", TextManager::Instance()->GetText(TextList::REVIEW)},
                                                      {"ads", false},
                                                      {"yes", yes},
                                                      {"no", no}});
}

// ---- Lost connections ------------------------------------------------------------------

void GameView::ActionSelfDisconnect() {
  if (_gameMode == GameMode::GM_MULTI) {
    // Uses up the whole crash allowance, so that ClearMultiResult finds 0 lives and, with missions
    // open and ghost status other than 3, counts the race as lost.
    _crashCount = MetaInfo::multiCrashCountMax;
    RunGameAction(GameAction::GA_GAMECLEAR);
  } else if (UIManager::Instance()->IsTopView(GetViewName())) {
    RunGameAction(GameAction::GA_PAUSE);
  }
}

void GameView::ActionEnemyDisconnect() {
  if (_gameMode == GameMode::GM_MULTI) {
    // Counting all missions as done is what makes ClearMultiResult see a win for the player who
    // stayed.
    _remainMissionCount = 0;
    RunGameAction(GameAction::GA_GAMECLEAR);
  } else if (UIManager::Instance()->IsTopView(GetViewName())) {
    RunGameAction(GameAction::GA_PAUSE);
  }
}

// ---- Buttons and the back key ----------------------------------------------------------

void GameView::OnClickPause() {
  if (!CanHandle()) return;
  if (Button* button = _btnPause.get()) MyUtils::PlayClickAction(button->transform());
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  RunGameAction(GameAction::GA_PAUSE);
  Log::Info("OnClickPause");
}

void GameView::OnClickItem() {
  if (!CanHandle()) return;
  if (Button* button = _btnItem.get()) MyUtils::PlayClickAction(button->transform());
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  RunGameAction(GameAction::GA_ITEMUSE);
  Log::Info("OnClickItem");
}

void GameView::OnClickCamera() {
  if (!CanHandle()) return;
  // Switching the camera is left to the control itself and does not pass through RunGameAction,
  // since neither the phase nor the time scale changes.
  if (CameraControlButton* camera = _btnCameraCon.get()) camera->ChangeCameraStatus();
  if (Button* button = _btnCamera.get()) MyUtils::PlayClickAction(button->transform());
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  Log::Info("OnClickCamera");
}

void GameView::BackKeyAction() {
  // In a race the back key does nothing, so there the pause popup opens through the pause button.
  if (_gameMode == GameMode::GM_STAGE || _gameMode == GameMode::GM_CHALLENGE) RunGameAction(GameAction::GA_PAUSE);
}

}  // namespace dm::game
