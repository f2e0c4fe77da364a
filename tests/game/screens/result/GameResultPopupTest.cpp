// The result popup over a real game: the layout of each mode, the stars this play adds, the
// reward road's figures and what it pays, continue prices and free counts, the review
// question before leaving, and the race's rematch button.
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/BridgeTypes.h"
#include "game/progress/MainManager.h"
#include "game/screens/result/ResultTestSupport.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/TextManager.h"
#include "game/ui/screens/MessagePopupType.h"

namespace dm::game {
namespace {

using testing::ResultTest;

// Wins the stage by detaching the mission objects one after another and letting the game recount
// after each. Child 0 is taken every time because the remaining children move up when one leaves.
void ClearAll(GameView* view) {
  GameObject* group = view->missionObject();
  while (group->transform()->childCount() > 0) {
    group->transform()->GetChild(0)->SetParent(nullptr);
    view->RefreshMission(false, true);
  }
}

// Reports crashes until the game itself leaves the playing phase, so the helper does not depend on
// how many a mode allows. It does nothing if the game is not being played.
void CrashOut(GameView* view) {
  while (view->gamePhase() == GamePhase::GP_PLAYING) view->AddCrashCount({0.0f, 0.0f, 0.0f});
}

// Passed presents fade through their CanvasGroup, so alpha and not the active flag tells whether a
// marker can be seen.
float Alpha(Transform* marker) { return marker->gameObject()->GetComponent<CanvasGroup>()->alpha; }

// The marker's first child carries the text with the present's amount.
std::string Label(Transform* marker) {
  return marker->GetChild(0)->gameObject()->GetComponent<Text>()->text;
}

// Options for a won stage shown without playing one. The plain keys hold the values before this
// play and the keys ending in 2 those after it; gold and gold2 are equal, so any change of the
// gold label comes from presents on the road.
Options StageWin(int star, int star2, int reward, int reward2, bool endStage = false) {
  return Options{{"mode", GameMode::GM_STAGE}, {"win", true},          {"gold", 100},  {"gold2", 100},
                 {"star", star},               {"star2", star2},       {"reward", reward}, {"reward2", reward2},
                 {"endstage", endStage}};
}

TEST_F(ResultTest, TheRewardRoadStaysInsideTheBoxClearOfItsBorder) {
  StartGame(GameMode::GM_STAGE, 5);
  ClearAll(view);
  GameResultPopup* popup = Result();
  ASSERT_NE(popup, nullptr);
  // Corner 0 is the lower left one, so its y is the bottom edge in world space. That allows
  // comparing widgets that have different parents.
  const auto bottomOf = [&](const char* name) {
    return RectTransform::Require(Widget(popup, name)->gameObject())->GetWorldCorners()[0].y;
  };
  constexpr float kBorder = 12.0f;  // the board picture's frame, in pixels at 1280 x 720
  for (const char* piece : {"grdRoad", "imgRoadCapL", "imgRoadCapR"}) {
    EXPECT_GE(bottomOf(piece), bottomOf("imgBox") + kBorder) << piece;
  }
}

TEST_F(ResultTest, AClearedStageShowsStarsAndTheRoadAndPlacesRetryByWhetherANextStageExists) {
  // Stage 5 has a successor and 400 is the last one, which covers both places of the retry button.
  for (const int stage : {5, 400}) {
    SCOPED_TRACE(stage);
    ResetGame();
    StartGame(GameMode::GM_STAGE, stage);
    ClearAll(view);
    GameResultPopup* popup = Result();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(UIManager::Instance()->IsTopView("GameResultPopup"));
    for (const char* shown : {"pnlStage_Win", "pnlReward", "imgGold", "imgBox", "imgTitle"}) {
      EXPECT_TRUE(Active(popup, shown)) << shown;
    }
    for (const char* hidden : {"pnlStage_Lose", "pnlChallenge", "pnlChallenge_Lose", "pnlMulti", "btnContinue"}) {
      EXPECT_FALSE(Active(popup, hidden)) << hidden;
    }
    const bool last = stage == 400;
    EXPECT_EQ(Active(popup, "btnNext"), !last);
    // Without btnNext the retry button stands alone and moves to the middle, x = 0; beside btnNext
    // it sits at -196.
    EXPECT_EQ(X(popup, "btnRetry"), last ? 0.0f : -196.0f);
    EXPECT_EQ(Widget(popup, "btnExit")->localPosition(), glm::vec3(313.0f, 418.0f, 0.0f));
    EXPECT_EQ(TextOf(popup, "lblGold"), std::to_string(MainManager::Instance()->GetUserGold()));
    EXPECT_EQ(WidgetAs<Image>(popup, "imgTitle")->sprite()->resourcePath(),
              "Sprites/01_ingame/result/result_text_clear");
  }
}

// The best goes from 1 star to 3, so star 1 is drawn finished at once while stars 2 and 3 grow in
// from alpha 0 and scale 4 to alpha 1 and scale 1.
TEST_F(ResultTest, OnlyTheStarsBeyondTheBestSoFarAreAnimatedTheLaterOnesLater) {
  GameResultPopup* popup = ShowResult(StageWin(1, 3, 100, 144));
  ASSERT_NE(popup, nullptr);
  auto* star1 = WidgetAs<Image>(popup, "imgStar1");
  auto* star2 = WidgetAs<Image>(popup, "imgStar2");
  auto* star3 = WidgetAs<Image>(popup, "imgStar3");
  EXPECT_EQ(star1->color.a, 1.0f);
  EXPECT_EQ(star1->transform()->localScale().x, 1.0f);
  for (Image* star : {star2, star3}) {
    EXPECT_TRUE(star->gameObject()->activeSelf());
    EXPECT_EQ(star->color.a, 0.0f);
    EXPECT_EQ(star->transform()->localScale().x, 4.0f);
  }
  EXPECT_FALSE(Active(popup, "pnlRewardBtn"));  // hidden while anything moves
  Run(0.4f);                                    // star 2 starts at 0.3 s, star 3 at 0.5 s
  EXPECT_GT(star2->color.a, 0.0f);
  EXPECT_LT(star2->transform()->localScale().x, 4.0f);
  EXPECT_EQ(star3->color.a, 0.0f);
  // Also outlasts the road: 44 points at five pixels each are 220 pixels, or 2.2 s at 100 pixels a
  // second, against 2.4 s run in total.
  Run(2.0f);
  for (Image* star : {star2, star3}) {
    EXPECT_FLOAT_EQ(star->color.a, 1.0f);
    EXPECT_FLOAT_EQ(star->transform()->localScale().x, 1.0f);
  }
  EXPECT_FALSE(popup->starSequence().IsPlaying());
  EXPECT_FALSE(Active(popup, "btnVideoReward"));

  // A replay with fewer stars than the best shows this play's stars, still.
  UIManager::Instance()->Hide("GameResultPopup", false);
  // The same widget pointers are used again after reopening, which works because the hidden popup
  // is reused. The best was 3 and this play earned 1, so stars 2 and 3 disappear.
  popup = ShowResult(StageWin(3, 1, 100, 104));
  EXPECT_TRUE(star1->gameObject()->activeSelf());
  EXPECT_EQ(star1->color.a, 1.0f);
  EXPECT_FALSE(star2->gameObject()->activeSelf());
  EXPECT_FALSE(star3->gameObject()->activeSelf());
  EXPECT_EQ(star1->transform()->localScale().x, 1.0f);  // nothing new to animate
}

TEST_F(ResultTest, TheRoadRunsFivePixelsAPointAndPaysThePresentItPasses) {
  // 650 + 52 points: 260 pixels in 2.6 s, passing the shield present at 680.
  GameResultPopup* popup = ShowResult(StageWin(0, 3, 650, 702));
  ASSERT_NE(popup, nullptr);
  // 52 points at five pixels each are 260 pixels, and at 100 pixels a second that takes 2.6 s. The
  // movement of the bus and the scrolling of the road have to last equally long.
  EXPECT_FLOAT_EQ(popup->roadMove().Duration(), 2.6f);
  EXPECT_FLOAT_EQ(popup->roadScroll().Duration(), 2.6f);
  const std::vector<Transform*> markers = popup->Markers();
  ASSERT_EQ(markers.size(), 2 * MetaInfo::RewardItemList.size());
  EXPECT_EQ(Label(markers[8]), "1");  // the shield at 680
  EXPECT_EQ(markers[8]->gameObject()->name(), "ItemMarker");
  EXPECT_EQ(markers[0]->gameObject()->name(), "GoldMarker");
  EXPECT_EQ(Alpha(markers[8]), 1.0f);  // on the road ahead of the bus
  EXPECT_EQ(Alpha(markers[7]), 0.0f);  // 600, long gone

  // After one second the road has moved 100 pixels, which is 20 points: 670, still short of the
  // present at 680.
  Run(1.0f);
  EXPECT_EQ(popup->paidCount(), 0);
  // 2.8 s in total, past the end of the movement, so the one present between 650 and 702 has been
  // paid.
  Run(1.8f);
  EXPECT_FALSE(popup->roadMove().IsPlaying());
  EXPECT_EQ(popup->paidCount(), 1);
  EXPECT_EQ(Alpha(markers[8]), 0.0f);
  EXPECT_EQ(Alpha(markers[9]), 1.0f);             // 740 is still ahead
  EXPECT_EQ(TextOf(popup, "lblGold"), "100");     // a shield present pays no gold
  EXPECT_TRUE(Active(popup, "pnlRewardBtn"));
  // The road's start of -164, less 3250 pixels for the 650 points held before, less 260 for the 52
  // points won now.
  EXPECT_EQ(Widget(popup, "pnlItem")->GetChild(0)->localPosition().x, -164.0f - 3250.0f - 260.0f);
}

// The present lies exactly at the final score, so reaching a present is enough to be paid for it.
// The 20 points take 1.0 s, and the gold label goes from 100 to 110.
TEST_F(ResultTest, AGoldPresentCountsTheGoldLabelUp) {
  // 100 + 20 points passes the 10 gold at 120.
  GameResultPopup* popup = ShowResult(StageWin(0, 1, 100, 120));
  ASSERT_NE(popup, nullptr);
  Run(1.3f);
  EXPECT_EQ(popup->paidCount(), 1);
  EXPECT_EQ(TextOf(popup, "lblGold"), "110");
}

// For 12, a fifth is 2 in whole numbers. Four presents of 2 leave 4 for the fifth, and 2 + 2 + 2 +
// 2 + 4 = 12, which lifts the gold from 100 to 112. The markers after these lie beyond the end of
// the drive. A mission text that is not a number counts as 0 and pays nothing.
TEST_F(ResultTest, AChallengeRoadPaysWhatTheRunEarnedInPresentsOfAFifth) {
  struct Case {
    std::string mission;
    int goldPaid;
    std::vector<std::string> labels;
    int paid;
    std::string endGold;
    std::string endChallenge;
  };
  const std::vector<Case> cases = {
      {"12", 12, {"2", "2", "2", "2", "4", "2", "2", "2", "2", "2"}, 5, "112", "12"},
      {"3", 3, {"0", "0", "0", "0", "3", "0", "0", "0"}, 3, "100", "0"},
      {"lots", 0, {"0", "0", "0", "0", "0"}, 0, "100", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    // The popup is reused between cases, so it is hidden first and each ShowResult has to rebuild
    // the markers and the labels.
    UIManager::Instance()->Hide("GameResultPopup", false);
    GameResultPopup* popup = ShowResult(Options{{"mode", GameMode::GM_CHALLENGE}, {"win", true}, {"gold", 100},
                                                {"gold2", 100 + c.goldPaid}, {"mission", c.mission}});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Active(popup, "pnlChallenge"));
    EXPECT_TRUE(Active(popup, "pnlReward"));
    EXPECT_FALSE(Active(popup, "pnlChallenge_Lose"));
    EXPECT_FALSE(Active(popup, "btnNext"));
    EXPECT_EQ(X(popup, "btnRetry"), 0.0f);
    std::vector<std::string> labels;
    for (Transform* marker : popup->Markers()) {
      labels.push_back(Label(marker));
      EXPECT_EQ(marker->gameObject()->name(), "ChallengeMarker");
    }
    EXPECT_EQ(labels, c.labels);
    // Both labels start from the old values; the earned gold is added only as the bus reaches the
    // presents.
    EXPECT_EQ(TextOf(popup, "lblGold"), "100");
    EXPECT_EQ(TextOf(popup, "lblChallenge"), "0");
    Run(6.0f);
    EXPECT_EQ(popup->paidCount(), c.paid);
    EXPECT_EQ(TextOf(popup, "lblGold"), c.endGold);
    EXPECT_EQ(TextOf(popup, "lblChallenge"), c.endChallenge);
  }
}

// With 0.07 s frames a present can jump from one side of the bus to the other without ever
// touching it. Payment must therefore go by having reached the bus, not by overlapping it in some
// frame.
TEST_F(ResultTest, SlowFramesStillPayEveryPresentThatReachesTheBus) {
  GameResultPopup* popup = ShowResult(Options{{"mode", GameMode::GM_CHALLENGE}, {"win", true}, {"gold", 100},
                                              {"gold2", 112}, {"mission", std::string("12")}});
  ASSERT_NE(popup, nullptr);
  rt_.RunFrames(100, 0.07f);  // 7 pixels of road a frame, more than the bus's width
  EXPECT_EQ(popup->paidCount(), 5);
  EXPECT_EQ(TextOf(popup, "lblGold"), "112");
  for (Transform* marker : popup->Markers()) {
    // Paid or still ahead; none left showing behind the bus.
    if (marker->position().x < Widget(popup, "imgCar")->position().x) {
      // A marker to the left of the bus has been passed, so it must have faded even when a single
      // frame carried it across.
      EXPECT_EQ(Alpha(marker), 0.0f);
    }
  }
}

// Plays the loss through the game and does not build the options by hand, so the values the game
// passes for a lost challenge are covered too.
TEST_F(ResultTest, ALostChallengeShowsNoRoad) {
  StartGame(GameMode::GM_CHALLENGE, 0);
  CrashOut(view);
  GameResultPopup* popup = Result();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->isWin());
  EXPECT_TRUE(Active(popup, "pnlChallenge_Lose"));
  for (const char* hidden : {"pnlChallenge", "pnlReward", "pnlStage_Win", "pnlStage_Lose", "btnContinue"}) {
    EXPECT_FALSE(Active(popup, hidden)) << hidden;
  }
  EXPECT_EQ(WidgetAs<Image>(popup, "imgPopup")->sprite()->resourcePath(), "Sprites/02_common/popup_fail");
}

// A price of 0 means the continue is free, and the label then shows what is left of five: none
// used gives 5, two used give 3. With a price the label is that price, whatever the number of
// continues used.
TEST_F(ResultTest, AFailedStageOffersItsContinueFreeWithTheCountLeftOrForItsPrice) {
  struct Case {
    int continueGold;
    int continueCount;
    bool free;
    std::string label;
  };
  for (const Case& c : {Case{0, 0, true, "5"}, Case{0, 2, true, "3"}, Case{100, 0, false, "100"},
                       Case{100, 5, false, "100"}, Case{1100, 20, false, "1100"}}) {
    SCOPED_TRACE(c.continueCount);
    UIManager::Instance()->Hide("GameResultPopup", false);
    GameResultPopup* popup =
        ShowResult(Options{{"mode", GameMode::GM_STAGE}, {"win", false}, {"star", 0}, {"star2", 0},
                           {"mission", std::string("<color=#5F3382>1</color> / 3")},
                           {"continueGold", c.continueGold}, {"continueCount", c.continueCount}});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Active(popup, "btnContinue"));
    EXPECT_EQ(Active(popup, "imgContinueX"), c.free);
    EXPECT_EQ(Active(popup, "imgContinueGold"), !c.free);
    EXPECT_EQ(TextOf(popup, "lblContinue"), c.label);
    EXPECT_EQ(TextOf(popup, "lblContinueText"), c.free ? "FREE CONTINUES" : "CONTINUE");  // what the count counts
    // The mission text carries its own colour markup and must reach the label unchanged.
    EXPECT_EQ(TextOf(popup, "lblMission"), "<color=#5F3382>1</color> / 3");
    EXPECT_FALSE(Active(popup, "btnNext"));
    EXPECT_FALSE(Active(popup, "pnlReward"));
    EXPECT_TRUE(Active(popup, "pnlStage_Lose"));
    // A video can pay for the first continue only when that one has a price.
    const bool videoForContinue = c.continueGold != 0 && c.continueCount == 0;
    // Of these rows only price 100 with no continue used yet gets the continue picture. Price 0
    // has nothing to pay for, and counts 5 and 20 are no longer the first continue.
    EXPECT_EQ(WidgetAs<Image>(popup, "btnVideoReward")->sprite()->resourcePath(),
              videoForContinue ? "Sprites/02_common/ad_continue/ad_continue_en" : "Sprites/02_common/ad_reward/ad_reward_en");
  }
}

TEST_F(ResultTest, ContinuingAFailedStageResumesItAndThePopupLeavesOnceTimeRunsAgain) {
  StartGame(GameMode::GM_STAGE, 6);
  CrashOut(view);
  GameResultPopup* popup = Result();
  ASSERT_NE(popup, nullptr);
  // The label is compared with MainManager's own figure for no continues used, so the popup and
  // the saved rules cannot drift apart.
  EXPECT_EQ(TextOf(popup, "lblContinue"), std::to_string(MainManager::Instance()->GetFreeContinue(0)));
  Press(popup, "btnContinue");
  EXPECT_EQ(view->continueCount(), 1);
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(UIManager::Instance()->IsTopView("GameResultPopup"));  // for a tenth of a second of play
  // The popup waits on scaled time, so it can leave only because continuing set the time scale
  // back to 1.
  Run(0.2f);
  EXPECT_EQ(UIManager::Instance()->GetView("GameResultPopup"), nullptr);
  EXPECT_TRUE(UIManager::Instance()->IsTopView("GameView"));

  // The second failure of the same game reuses the popup with the new count.
  CrashOut(view);
  // The same object must come back, and it has to take the new count from its options and not keep
  // the one from the first failure.
  EXPECT_EQ(Result(), popup);
  EXPECT_EQ(popup->continueCount(), 1);
  EXPECT_EQ(TextOf(popup, "lblContinue"), std::to_string(MainManager::Instance()->GetFreeContinue(1)));
}

// Sets up the state in which the first review question is due: none asked so far, and a result
// stored for the first stage on the review list.
TEST_F(ResultTest, LeavingFromTheResultAsksForAReviewFirstAndDeclineStillLeaves) {
  StartGame(GameMode::GM_STAGE, 20);
  MainManager* main = MainManager::Instance();
  UserInfo& user = main->GetUserInfo();
  user.reviewCount = 0;
  while (static_cast<int>(user.starList.size()) <= MetaInfo::ReviewStageList[0]) user.starList.push_back(0);
  // Valid only because the loop above has grown the list until this index exists.
  user.starList[static_cast<size_t>(MetaInfo::ReviewStageList[0])] = 2;
  ClearAll(view);
  GameResultPopup* popup = Result();
  ASSERT_NE(popup, nullptr);
  Press(popup, "btnExit");
  EXPECT_EQ(UIManager::Instance()->GetView("GameResultPopup"), nullptr);
  ASSERT_EQ(ShowCount("MessagePopup"), 1);
  EXPECT_EQ(Option<std::string>("MessagePopup", "msg"), TextManager::Instance()->GetText(TextList::REVIEW));
  // Leaving waits for the answer: the scene may not start loading while the question is open.
  EXPECT_FALSE(SceneLoader::Instance()->loading());
  UIManager::Instance()->Hide("MessagePopup", false);
  CallOption("MessagePopup", "no");
  // Saying no counts as having been asked, so the counter moves on, and the exit that was put off
  // then goes ahead.
  EXPECT_EQ(user.reviewCount, 1);
  EXPECT_TRUE(SceneLoader::Instance()->loading());
}

TEST_F(ResultTest, RetryAndNextLeaveThroughTheGameAndTheBackKeyExits) {
  struct Case {
    const char* button;
    bool backKey;
  };
  for (const Case c : {Case{"btnRetry", false}, Case{"btnNext", false}, Case{"", true}}) {
    SCOPED_TRACE(c.button);
    ResetGame();
    // Puts the counter past the end of the review list, so leaving is not held up by the question.
    MainManager::Instance()->GetUserInfo().reviewCount = static_cast<int>(MetaInfo::ReviewStageList.size());
    StartGame(GameMode::GM_STAGE, 7);
    ClearAll(view);
    ASSERT_NE(Result(), nullptr);
    // The back key takes the place of btnExit here. Pressing and releasing in separate frames
    // keeps the key from staying down for later cases.
    if (c.backKey) {
      Input::InjectKey(Key::Escape, true);
      Frames(1);
      Input::InjectKey(Key::Escape, false);
      Frames(1);
    } else {
      Press(Result(), c.button);
    }
    EXPECT_TRUE(SceneLoader::Instance()->loading());
    // Retry and exit close the popup at once; next leaves it for the scene change.
    EXPECT_EQ(Result() == nullptr, std::string(c.button) != "btnNext");
    rt_.RunFrames(20, kFrame);  // let the load settle before the next case
  }
}

TEST_F(ResultTest, ARaceShowsTheWinnerFirstAndTheRematchButtonOnlyForARealOpponentOnce) {
  struct Case {
    bool win;
    bool real;
  };
  MainManager* main = MainManager::Instance();
  for (const Case c : {Case{true, true}, Case{false, true}, Case{false, false}}) {
    // Gives each row its own number in a failure message: 3 for a win over a real opponent, 1 for
    // a loss to one, 0 for a loss to one that is not real.
    SCOPED_TRACE(c.win * 2 + c.real);
    UIManager::Instance()->Hide("GameResultPopup", false);
    // These flags live in MainManager and survive the popup. Left over from the row before, they
    // would change the state of the rematch button.
    main->multiMyRematch = false;
    main->multiEnemyDisconnect = false;
    main->multiEnemyRematch = false;
    GameResultPopup* popup = ShowResult(Options{{"mode", GameMode::GM_MULTI}, {"win", c.win}, {"name1", std::string("ME")},
                                                {"nation1", std::string("kr")}, {"name2", std::string("RIVAL")},
                                                {"nation2", std::string("jp")}, {"isRealMulti", c.real}});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Active(popup, "pnlMulti"));
    for (const char* hidden : {"imgTitle", "imgGold", "imgBox", "pnlReward", "btnNext", "btnContinue", "pnlRewardBtn"}) {
      EXPECT_FALSE(Active(popup, hidden)) << hidden;
    }
    EXPECT_EQ(Widget(popup, "btnExit")->localPosition(), glm::vec3(403.0f, 418.0f, 0.0f));
    // Name 1 is the winner's place, not the player's, so on a loss the rival's name comes first
    // and imgReward1 is hidden.
    EXPECT_EQ(TextOf(popup, "lblName1"), c.win ? "ME" : "RIVAL");
    EXPECT_EQ(TextOf(popup, "lblName2"), c.win ? "RIVAL" : "ME");
    EXPECT_EQ(Active(popup, "imgReward1"), c.win);
    auto* retry = WidgetAs<Button>(popup, "btnRetry");
    EXPECT_EQ(retry->interactable(), c.real);
    if (!c.real) continue;

    // The request list keeps growing over the cases, so the check compares its size before and
    // after the press.
    const size_t before = AdaptManager::Instance()->matchRequests().size();
    Press(popup, "btnRetry");
    EXPECT_TRUE(main->multiMyRematch);
    // Disabled by the press itself, so the request cannot be sent a second time while the answer
    // is awaited.
    EXPECT_FALSE(retry->interactable());
    EXPECT_TRUE(UIManager::Instance()->IsTopView("GameResultPopup"));
    const std::vector<int>& sent = AdaptManager::Instance()->matchRequests();
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back(), static_cast<int>(SENDTYPE::GAME_REMATCH));
  }

  // Both asked for the rematch: the start goes out too; an opponent who left disables it.
  UIManager::Instance()->Hide("GameResultPopup", false);
  main->multiMyRematch = false;
  // The opponent has already asked, so this press completes the pair and the last message sent has
  // to be the start, not the request.
  main->multiEnemyRematch = true;
  GameResultPopup* popup = ShowResult(Options{{"mode", GameMode::GM_MULTI}, {"win", true}, {"isRealMulti", true}});
  Press(popup, "btnRetry");
  EXPECT_EQ(AdaptManager::Instance()->matchRequests().back(), static_cast<int>(SENDTYPE::GAME_START_REMATCH));
  main->multiMyRematch = false;
  main->multiEnemyDisconnect = true;
  // A change of the flags does not reach the button by itself; Refresh_Multi reads them again.
  // multiMyRematch was cleared first, so only the disconnect can be what disables it.
  popup->Refresh_Multi();
  EXPECT_FALSE(WidgetAs<Button>(popup, "btnRetry")->interactable());
  main->multiEnemyDisconnect = false;
  main->multiEnemyRematch = false;
}

TEST_F(ResultTest, ARewardedVideoForTheFirstPaidContinueBecomesThatContinue) {
  MainManager* main = MainManager::Instance();
  const int gold = main->GetUserGold();
  int nextCalls = 0;
  // Stands for the continue that the game passes in. It counts its calls through a reference to
  // the local, so running it twice would show.
  LambdaFunc next = [&nextCalls] { ++nextCalls; };
  GameResultPopup* popup = ShowResult(Options{{"mode", GameMode::GM_STAGE}, {"win", false}, {"continueGold", 100},
                                              {"continueCount", 0}, {"next", next}});
  ASSERT_NE(popup, nullptr);
  AdaptManager::Instance()->Receive(RECVTYPE::ADS_REWARD);  // the video paid out
  // The video credits the price of the first continue at once, which gives the player the gold for
  // it.
  EXPECT_EQ(main->GetUserGold(), gold + MetaInfo::ContinueGoldList[0]);
  EXPECT_EQ(nextCalls, 0);
  // The continue runs in a later frame and not inside Receive, where the count was still 0. By the
  // end it has run once and the popup has closed itself.
  Frames(2);
  EXPECT_EQ(nextCalls, 1);
  EXPECT_EQ(UIManager::Instance()->GetView("GameResultPopup"), nullptr);
}

}  // namespace
}  // namespace dm::game
