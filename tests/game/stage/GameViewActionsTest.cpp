// The game actions: what each one opens with which options, the result of each mode,
// continues and their prices, leaving with the review question and the ad pacing, and the
// lost connections of a race.
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/AdmobManager.h"
#include "game/platform/SupportKit.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameViewTestSupport.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/TextManager.h"
#include "game/ui/screens/MessagePopupType.h"
#include "game/vehicle/BreakAccelButton.h"

namespace dm::game {
namespace {

using testing::GameViewTest;

// Ends a numbered stage as failed: its two lives crashed away.
void CrashOut(GameView* view) {
  while (view->gamePhase() == GamePhase::GP_PLAYING) view->AddCrashCount({0.0f, 0.0f, 0.0f});
}

// Clears every mission of the stage.
void ClearAll(GameView* view) {
  // Detaching child 0 shrinks the child count, so the loop ends by itself. RefreshMission runs
  // after each detach, so the view sees the missions finish one at a time, and the call after the
  // last one ends the game.
  GameObject* group = view->missionObject();
  while (group->transform()->childCount() > 0) {
    group->transform()->GetChild(0)->SetParent(nullptr);
    view->RefreshMission(false, true);
  }
}

TEST_F(GameViewTest, PauseStopsTimeReleasesTheControlsAndOffersRetryContinueAndExit) {
  StartGame(GameMode::GM_STAGE, 6);
  auto* pedals = view->transform()->FindDeep("btnBreakAccel")->gameObject()->GetComponent<BreakAccelButton>();
  // The key is held for one frame so that the pedals take it in. No frame runs between its release
  // and the pause, so the cursor's fall from 1 to 0 comes from the pause and not from the key
  // going up.
  Input::InjectKey(Key::X, true);
  Frames(1);
  Input::InjectKey(Key::X, false);
  ASSERT_EQ(pedals->GetCursor(), 1);

  view->RunGameAction(GameAction::GA_PAUSE);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(pedals->GetCursor(), 0);
  ASSERT_EQ(ShowCount("GamePausePopup"), 1);
  EXPECT_FALSE(Option<bool>("GamePausePopup", "multi"));
  // The options are callbacks, and the cast tells whether one was really set. An empty function
  // under the right key would fail here.
  for (const char* key : {"retry", "continue", "exit"}) EXPECT_TRUE(static_cast<bool>(Option<LambdaFunc>("GamePausePopup", key))) << key;

  // The test plays the popup's part: it takes the popup down, then runs the callback that was
  // handed over for the button.
  UIManager::Instance()->Hide("GamePausePopup", false);
  CallOption("GamePausePopup", "continue");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);
}

TEST_F(GameViewTest, TheBackKeyPausesNumberedStagesAndChallengesButNotARace) {
  for (const GameMode mode : {GameMode::GM_STAGE, GameMode::GM_CHALLENGE, GameMode::GM_MULTI}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // ShowCount has to start from zero in each round. The expected counts are 1, 1 and 0, so a
    // count carried over from the stage would break the challenge and the race.
    ResetGame();
    StartGame(mode, 6);
    // The key is down for one frame and up for the next, so one press is seen and the next mode
    // starts with no key held.
    Input::InjectKey(Key::Escape, true);
    Frames(1);
    Input::InjectKey(Key::Escape, false);
    Frames(1);
    EXPECT_EQ(ShowCount("GamePausePopup"), mode == GameMode::GM_MULTI ? 0 : 1);
  }
}

TEST_F(GameViewTest, ARacesPauseKeepsTheRaceRunning) {
  StartGame(GameMode::GM_MULTI, 6);
  view->RunGameAction(GameAction::GA_PAUSE);
  // Unlike in a numbered stage, the time scale stays at 1, and "multi" tells the popup that it
  // stands over a running race.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(Option<bool>("GamePausePopup", "multi"));
}

TEST_F(GameViewTest, TheItemButtonOpensTheShopWithTimeStoppedWhenNoShieldIsHeld) {
  StartGame(GameMode::GM_STAGE, 6);
  MainManager* main = MainManager::Instance();
  while (main->GetItem(0) > 0) main->UseItem(0);
  auto* item = view->transform()->FindDeep("btnItem")->gameObject()->GetComponent<Button>();
  // The items were spent through MainManager and not through the view, so no shield time has
  // started. A press with none left therefore leads to the shop, and itemTime stays 0.
  item->Press();  // the in-game button, wired to OnClickItem
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(view->itemTime(), 0.0f);
  ASSERT_EQ(ShowCount("ShopPopup"), 1);
  UIManager::Instance()->Hide("ShopPopup", false);
  CallOption("ShopPopup", "exit");
  EXPECT_EQ(Time::timeScale(), 1.0f);

  // The buttons act only while the in-game view is on top.
  view->RunGameAction(GameAction::GA_PAUSE);
  // The pause popup now lies over the game, so this press must be ignored. The count of 1 is the
  // shop opened earlier.
  item->Press();
  EXPECT_EQ(ShowCount("ShopPopup"), 1);
}

TEST_F(GameViewTest, AClearedStageReportsGoldStarsRewardAndTheEndOfTheGame) {
  // Stars add up: one for clearing, one for no crash and one for the star picked up. Stage 5
  // without a crash and with the star gives 1 + 1 + 1 = 3; one crash and no star leaves 1. The
  // last two cases sit on either side of the final stage: 399 still has a next one, 400 sets
  // "endstage".
  struct Case {
    int stage;
    int crashes;
    bool star;
    int stars;
    bool endstage;
  };
  for (const Case c : {Case{5, 0, true, 3, false}, Case{5, 1, false, 1, false}, Case{5, 1, true, 2, false},
                       Case{399, 0, false, 2, false}, Case{400, 0, false, 2, true}}) {
    SCOPED_TRACE(c.stage * 10 + c.crashes);
    ResetGame();
    MainManager* main = MainManager::Instance();
    // The reward score and the stored stars are read before the game starts, as clearing changes
    // both and the popup must report the old values beside the new.
    const int rewardBefore = main->GetRewardPresentScore();
    const int starsBefore = main->GetStageStar(c.stage);
    StartGame(GameMode::GM_STAGE, c.stage);
    for (int i = 0; i < c.crashes; ++i) view->AddCrashCount({0.0f, 0.0f, 0.0f});
    if (c.star) view->GetItem(ItemObject::ItemType::star, 0);
    // Gold is read after the star is picked up and just before the clear, so the popup's "gold" is
    // the total at the moment the stage ends.
    const int gold = main->GetUserGold();
    ClearAll(view);

    ASSERT_EQ(view->gamePhase(), GamePhase::GP_GAMEEND);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Option<GameMode>("GameResultPopup", "mode"), GameMode::GM_STAGE);
    EXPECT_TRUE(Option<bool>("GameResultPopup", "win"));
    EXPECT_EQ(Option<int>("GameResultPopup", "star"), starsBefore);
    EXPECT_EQ(Option<int>("GameResultPopup", "star2"), c.stars);
    EXPECT_EQ(Option<int>("GameResultPopup", "gold"), gold);
    EXPECT_EQ(Option<int>("GameResultPopup", "gold2"), main->GetUserGold());
    EXPECT_EQ(Option<int>("GameResultPopup", "reward"), rewardBefore);
    EXPECT_EQ(Option<int>("GameResultPopup", "reward2"), main->GetRewardPresentScore());
    EXPECT_GT(main->GetRewardPresentScore(), rewardBefore);
    EXPECT_EQ(Option<bool>("GameResultPopup", "endstage"), c.endstage);
    // The stored stars keep the best result: a clear with fewer stars than before leaves them as
    // they were.
    EXPECT_EQ(main->GetStageStar(c.stage), std::max(starsBefore, c.stars));
    for (const char* key : {"retry", "next", "exit"}) EXPECT_TRUE(HasOption("GameResultPopup", key)) << key;
    // A price for continuing belongs to a failure, so a win must not carry one.
    EXPECT_FALSE(HasOption("GameResultPopup", "continueGold"));
  }
}

TEST_F(GameViewTest, EveryEndOfANumberedStageSendsItsResultEventOnce) {
  StartGame(GameMode::GM_STAGE, 12);
  MainManager::Instance()->AddItem(0, 2);
  view->RunGameAction(GameAction::GA_ITEMUSE);
  // At 0.02 s a frame, 800 frames are 16 s, longer than the 15 s of one shield. The second wait
  // matters most: a hit under a shield takes no life and CrashOut runs no frames, so with a shield
  // still up its loop would not end.
  Frames(800);
  view->RunGameAction(GameAction::GA_ITEMUSE);
  Frames(800);
  CrashOut(view);
  // The game is already over by the crashes. A clear arriving afterwards must not send a second
  // result.
  view->RunGameAction(GameAction::GA_GAMECLEAR);
  int results = 0;
  for (const auto& event : AdaptManager::Instance()->firebaseEvents()) {
    // The list holds events of other names too, so the results are picked out by name before they
    // are counted.
    if (event.name != "StageResult") continue;
    ++results;
    EXPECT_EQ(event.pairs, (AdaptManager::EventPairs{{"StageNo", "12"}, {"Item", "2"}, {"Continue", "0"}}));
  }
  EXPECT_EQ(results, 1);
}

TEST_F(GameViewTest, TheFirstFiveContinuesAreFreeTheSixthCostsAHundredGold) {
  StartGame(GameMode::GM_STAGE, 8);
  MainManager* main = MainManager::Instance();
  // Adding the difference sets the gold to exactly 150, whatever was held. That pays for one
  // continue at 100 and leaves too little for the next.
  main->AddGold(150 - main->GetUserGold());
  for (int continues = 0; continues < 6; ++continues) {
    SCOPED_TRACE(continues);
    CrashOut(view);
    EXPECT_EQ(Option<int>("GameResultPopup", "continueCount"), continues);
    // The price follows the continues already used: counts 0 to 4 are free, and count 5, the sixth
    // continue, costs 100.
    EXPECT_EQ(Option<int>("GameResultPopup", "continueGold"), continues < 5 ? 0 : 100);
    CloseResult();
    CallOption("GameResultPopup", "next");  // "next" of a failure is the continue
    EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);
    // A continue gives both lives back, so the next CrashOut again needs the full number of hits.
    EXPECT_EQ(view->GetCrashCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(view->continueCount(), continues + 1);
  }
  EXPECT_EQ(main->GetUserGold(), 50);

  // 200 gold for the seventh, with 50 held: the shop, and on closing it the failure again.
  CrashOut(view);
  const int failures = ShowCount("GameResultPopup");
  CloseResult();
  CallOption("GameResultPopup", "next");
  ASSERT_EQ(ShowCount("ShopPopup"), 1);
  EXPECT_EQ(main->GetUserGold(), 50);
  UIManager::Instance()->Hide("ShopPopup", false);
  CallOption("ShopPopup", "exit");
  // The refused continue takes no gold and is not counted, so the failure comes back with the same
  // price of 200 and the game stays ended.
  EXPECT_EQ(ShowCount("GameResultPopup"), failures + 1);
  EXPECT_EQ(Option<int>("GameResultPopup", "continueGold"), 200);
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_GAMEEND);
}

TEST_F(GameViewTest, AFreeContinueThatShowsAnAdResumesAfterTheAdsDelay) {
  StartGame(GameMode::GM_STAGE, 8);
  MainManager* main = MainManager::Instance();
  // With the review count at the end of the list no review question is due, so the ad is the one
  // thing standing between the failure and the resume.
  main->GetUserInfo().reviewCount = static_cast<int>(MetaInfo::ReviewStageList.size());
  main->adsFullPoint = MetaInfo::adsFullShowPoint;  // the next ad point shows an ad
  const int adsBefore = AdmobManager::Instance()->fullAdsShown();
  CrashOut(view);
  CloseResult();
  CallOption("GameResultPopup", "next");
  EXPECT_EQ(AdmobManager::Instance()->fullAdsShown(), adsBefore + 1);
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_GAMEEND);
  Frames(10);  // time stays stopped, the delay runs on real time
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_GAMEEND);
  // Ten frames are 0.2 s and fifteen more make 0.5 s, so the game must resume somewhere between
  // the two and not at once.
  Frames(15);
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);
  EXPECT_EQ(view->GetCrashCount(), 0);
}

TEST_F(GameViewTest, OnlyANumberedStageRecordsAndPaysItsCoins) {
  MainManager* main = MainManager::Instance();
  // The race goes first, so coin 0 of stage 7 cannot have been recorded by the stage round when
  // the race is checked.
  for (const GameMode mode : {GameMode::GM_MULTI, GameMode::GM_STAGE}) {
    ResetGame();
    ASSERT_NE(StartGame(mode, 7), nullptr);
    const int gold = main->GetUserGold();
    view->GetItem(ItemObject::ItemType::coin, 0);
    const bool stage = mode == GameMode::GM_STAGE;
    // After the race the coin is still there to collect and the gold is unchanged. After the stage
    // it is gone and stageCoin has been paid.
    EXPECT_EQ(main->GetStageCoinIsRemain(7, 0), !stage) << static_cast<int>(mode);
    EXPECT_EQ(main->GetUserGold(), gold + (stage ? MetaInfo::stageCoin : 0)) << static_cast<int>(mode);
  }
}

TEST_F(GameViewTest, AChallengeEndsWithItsScoreAndWinsWhenItsMissionIsDone) {
  // The last argument is the number of missions. With one, a single detach in ClearAll finishes
  // the challenge.
  StartGame(GameMode::GM_CHALLENGE, 0, {}, 1);
  MainManager* main = MainManager::Instance();
  const int gold = main->GetUserGold();
  // The same coin number is picked up four times and counts four times. The score is then the text
  // "4", and the gold rises by one a coin from the total held before the first.
  for (int i = 0; i < 4; ++i) view->GetItem(ItemObject::ItemType::coin, 0);
  ClearAll(view);
  EXPECT_TRUE(Option<bool>("GameResultPopup", "win"));
  EXPECT_EQ(Option<std::string>("GameResultPopup", "mission"), "4");
  EXPECT_EQ(Option<int>("GameResultPopup", "gold"), gold);
  EXPECT_EQ(Option<int>("GameResultPopup", "gold2"), gold + 4);
  EXPECT_FALSE(HasOption("GameResultPopup", "next"));
}

TEST_F(GameViewTest, LeavingAsksForAReviewFirstWhenTheProgressCallsForIt) {
  StartGame(GameMode::GM_STAGE, 20);
  MainManager* main = MainManager::Instance();
  UserInfo& user = main->GetUserInfo();
  user.reviewCount = 0;
  while (static_cast<int>(user.starList.size()) <= MetaInfo::ReviewStageList[0]) user.starList.push_back(0);
  // The list was padded up to this index first. Two stars on the first review stage, with a review
  // count of 0, make the question due.
  user.starList[static_cast<size_t>(MetaInfo::ReviewStageList[0])] = 2;
  ASSERT_TRUE(main->GetCanReviewPopup());

  CrashOut(view);
  CloseResult();
  CallOption("GameResultPopup", "exit");
  ASSERT_EQ(ShowCount("MessagePopup"), 1);
  EXPECT_EQ(Option<MessagePopupType>("MessagePopup", "type"), MessagePopupType::MP_TYPE_YESNO);
  EXPECT_EQ(Option<std::string>("MessagePopup", "msg"), TextManager::Instance()->GetText(TextList::REVIEW));
  EXPECT_FALSE(Option<bool>("MessagePopup", "ads"));
  EXPECT_FALSE(SceneLoader::Instance()->loading());  // nothing moves before the answer

  std::string opened;
  // The opener holds a reference to the local string, so it is removed again right after the
  // answer. It returns true to report the page as opened.
  Application::SetUrlOpener([&opened](const std::string& url) {
    opened = url;
    return true;
  });
  UIManager::Instance()->Hide("MessagePopup", false);
  CallOption("MessagePopup", "yes");
  Application::SetUrlOpener(nullptr);
  EXPECT_NE(opened.find(main->packageName), std::string::npos);
  EXPECT_EQ(SupportKit::lastStorePage(), main->packageName);
  // Answering yes moves the count from 0 straight to 2, not to 1.
  EXPECT_EQ(user.reviewCount, 2);
  EXPECT_TRUE(SceneLoader::Instance()->loading());
}

TEST_F(GameViewTest, LeavingPacesAdsByStageTierAndARaceNeverShowsOne) {
  struct Case {
    GameMode mode;
    int stage;
    int points;  // ad points the exit adds
  };
  // The exit adds 180 points at stage 20 and 360 from stage 21, a challenge counts like the higher
  // tier, and a race adds nothing.
  for (const Case c : {Case{GameMode::GM_STAGE, 20, 180}, Case{GameMode::GM_STAGE, 21, 360},
                       Case{GameMode::GM_CHALLENGE, 0, 360}, Case{GameMode::GM_MULTI, 4, 0}}) {
    SCOPED_TRACE(c.stage);
    ResetGame();
    MainManager* main = MainManager::Instance();
    main->GetUserInfo().reviewCount = static_cast<int>(MetaInfo::ReviewStageList.size());  // no review question
    main->adsFullPoint = 0;
    const int ads = AdmobManager::Instance()->fullAdsShown();
    const int exits = AdaptManager::Instance()->gameExitsSent();
    StartGame(c.mode, c.stage);
    view->RunGameAction(GameAction::GA_EXIT);
    EXPECT_EQ(ShowCount("MessagePopup"), 0);
    // An ad shown on the way out uses up adsFullShowPoint points, so each one is added back. The
    // sum is what the exit added, whether or not it reached the limit.
    EXPECT_EQ(main->adsFullPoint + (AdmobManager::Instance()->fullAdsShown() - ads) * MetaInfo::adsFullShowPoint,
              c.points);
    EXPECT_EQ(AdaptManager::Instance()->gameExitsSent() - exits, c.mode == GameMode::GM_MULTI ? 1 : 0);
    EXPECT_TRUE(SceneLoader::Instance()->loading());
    Frames(1);
  }
}

TEST_F(GameViewTest, ALostConnectionDecidesARaceAndPausesOtherGames) {
  struct Case {
    GameMode mode;
    GameAction action;
    bool win;
  };
  // In a race the side that lost its connection loses: the enemy's loss is a win, one's own a
  // defeat. In the other two cases the win value is not read, as those games go on behind the
  // pause popup.
  for (const Case c : {Case{GameMode::GM_MULTI, GameAction::GA_ENEMYDISCONNECT, true},
                       Case{GameMode::GM_MULTI, GameAction::GA_SELFDISCONNECT, false},
                       Case{GameMode::GM_STAGE, GameAction::GA_ENEMYDISCONNECT, false},
                       Case{GameMode::GM_CHALLENGE, GameAction::GA_SELFDISCONNECT, false}}) {
    SCOPED_TRACE(static_cast<int>(c.action) * 10 + static_cast<int>(c.mode));
    ResetGame();
    StartGame(c.mode, 4);
    view->RunGameAction(c.action);
    if (c.mode == GameMode::GM_MULTI) {
      EXPECT_EQ(view->gamePhase(), GamePhase::GP_GAMEEND);
      EXPECT_EQ(Option<bool>("GameResultPopup", "win"), c.win);
    } else {
      EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);
      EXPECT_EQ(ShowCount("GamePausePopup"), 1);
      view->RunGameAction(c.action);  // the pause popup is on top now: nothing more
      EXPECT_EQ(ShowCount("GamePausePopup"), 1);
    }
  }
}

}  // namespace
}  // namespace dm::game
