// The play state and rules of one game: the start, crashes and lives, the shield, pickups,
// missions, the clocks and the end checks per mode.
#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/GPGSManager.h"
#include "game/match/GhostObject.h"
#include "game/objects/ItemObject.h"
#include "game/platform/AdaptManager.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameController.h"
#include "game/stage/GameViewTestSupport.h"
#include "game/stage/MetaInfo.h"
#include "game/vehicle/CameraControlButton.h"
#include "game/vehicle/HandleButton.h"

namespace dm::game {
namespace {

using testing::GameViewTest;
using Item = ItemObject::ItemType;

// Compares the children's own active flags in sibling order, so the length of the expected list is
// checked too: {true, false, false} needs exactly three missions with the first one active.
bool ActiveMissions(GameObject* group, std::vector<bool> expected) {
  std::vector<bool> actual;
  for (Transform* child : group->transform()->children()) actual.push_back(child->gameObject()->activeSelf());
  return actual == expected;
}

TEST_F(GameViewTest, TheViewStaysOutOfSightWhileItsStageIsBuilt) {
  BuildStage(2);
  view = UIManager::Instance()->Show<GameView>(Options{{"gameMode", GameMode::GM_MULTI}, {"stageNumber", 3}});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->transform()->localPosition(), GameView::kHiddenPosition);  // before SetChild2
}

TEST_F(GameViewTest, TheStageIsPreviewedWithTimeStoppedThenPlayStartsFromThePopupsExit) {
  // Stage 5 with three missions. The number lies past the stages with hints, so isTutorial() is
  // false and the preview's exit leads straight into play.
  ShowView(GameMode::GM_STAGE, 5, {}, 3);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_START);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(ActiveMissions(missionGroup, {true, true, true}));  // all show in the preview
  EXPECT_EQ(view->transform()->localPosition(), GameView::kHiddenPosition);
  EXPECT_EQ(view->remainMissionCountMax(), 3);
  EXPECT_FALSE(view->isTutorial());
  ASSERT_EQ(ShowCount("CameraMovePopup"), 1);

  // The popup's "exit" option is the callback that starts play. Until it is called the phase stays
  // GP_START and the time scale stays 0.
  CallOption("CameraMovePopup", "exit");
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The preview showed all three missions; play narrows them to the first, and the later ones wait
  // for their turn.
  EXPECT_TRUE(ActiveMissions(missionGroup, {true, false, false}));
  EXPECT_EQ(view->transform()->localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(ShowCount("TutorialPopup"), 0);

  const auto& events = AdaptManager::Instance()->firebaseEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().name, "StageEnter");
  EXPECT_EQ(events.front().pairs, (AdaptManager::EventPairs{{"StageNo", "5"}}));
}

TEST_F(GameViewTest, AHandLaidStageUnderTheHarnessGoesToThePreviewAndIntoPlay) {
  BuildStage(2);
  GameObject* root = GameObject::Find("GameRoot");
  // The root is switched off before the component is added, so that refreshObject is already false
  // when the harness wakes. Added to an active root, it would wake with the field's default.
  root->SetActive(false);
  auto* harness = root->AddComponent<GameController>();
  harness->refreshObject = false;  // the plain missions here have no templates
  root->SetActive(true);           // wakes the harness
  view = dynamic_cast<GameView*>(harness->gameView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_START);
  EXPECT_EQ(view->remainMissionCountMax(), 2);
  ASSERT_EQ(ShowCount("CameraMovePopup"), 1);
  CallOption("CameraMovePopup", "exit");
  ASSERT_EQ(ShowCount("TutorialPopup"), 1);  // the harness plays as stage 1
  CallOption("TutorialPopup", "exit");
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameViewTest, StagesOneAndThreeTeachBeforePlayTheOthersStartFromThePreview) {
  // `hints` is what isTutorial() must report, `tutorialPopup` whether a lesson stands between the
  // preview and play. They differ on stages 2 and 4, which give hints but no lesson.
  struct Case {
    GameMode mode;
    int stage;
    const char* preview;
    bool tutorialPopup;
    bool hints;
  };
  // Challenge 1 and race 3 reuse the numbers of the two teaching stages, to show that the lesson
  // depends on the mode as well as on the number.
  for (const Case c : {Case{GameMode::GM_STAGE, 1, "CameraMovePopup", true, true},
                       Case{GameMode::GM_STAGE, 2, "CameraMovePopup", false, true},
                       Case{GameMode::GM_STAGE, 3, "CameraMovePopup", true, true},
                       Case{GameMode::GM_STAGE, 4, "CameraMovePopup", false, true},
                       Case{GameMode::GM_CHALLENGE, 1, "CameraMovePopup", false, false},
                       Case{GameMode::GM_MULTI, 3, "MultiStartPopup", false, false}}) {
    SCOPED_TRACE(c.stage);
    // Each case needs a fresh game, because the checks below expect exactly one preview and at
    // most one lesson.
    ResetGame();
    ShowView(c.mode, c.stage);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->isTutorial(), c.hints);
    ASSERT_EQ(ShowCount(c.preview), 1);
    CallOption(c.preview, "exit");
    EXPECT_EQ(ShowCount("TutorialPopup"), c.tutorialPopup ? 1 : 0);
    if (!c.tutorialPopup) {
      EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);
      continue;
    }
    EXPECT_EQ(view->gamePhase(), GamePhase::GP_START);  // the lesson first, time still stopped
    // The view is already in its place although play has not begun, as the lesson points at one of
    // its controls.
    EXPECT_EQ(view->transform()->localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(Option<int>("TutorialPopup", "stageNum"), c.stage);
    // Stage 1 teaches the camera button and stage 3 the steering control. The popup must receive
    // the position of that very control, in the view's local space.
    const Transform* taught = view->transform()->FindDeep(c.stage == 1 ? "btnCameraControl" : "btnHand");
    ASSERT_NE(taught, nullptr);
    EXPECT_EQ(Option<glm::vec3>("TutorialPopup", "targetPos"), taught->localPosition());
    CallOption("TutorialPopup", "exit");
    EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);
  }
}

TEST_F(GameViewTest, InTheButtonLayoutStageThreesLessonTeachesTheRightSteeringButton) {
  // The control layout is chosen before the view is shown, so that the view is built with the
  // steering buttons in use.
  MainManager::Instance()->GetHardWareInfo().controlType = 2;
  ShowView(GameMode::GM_STAGE, 3);
  ASSERT_NE(view, nullptr);
  CallOption("CameraMovePopup", "exit");
  ASSERT_EQ(ShowCount("TutorialPopup"), 1);
  EXPECT_TRUE(Option<bool>("TutorialPopup", "steerButtons"));
  const Transform* button = view->transform()->FindDeep("btnSteerRight");
  ASSERT_NE(button, nullptr);
  // The button's world position is brought into the view's space before comparing, which holds
  // even if the button sits under a nested parent. The tolerance absorbs the rounding of that
  // conversion.
  EXPECT_LT(glm::distance(Option<glm::vec3>("TutorialPopup", "targetPos"),
                          view->transform()->InverseTransformPoint(button->position())),
            0.01f);
  CallOption("TutorialPopup", "exit");
}

TEST_F(GameViewTest, TheSecondCrashEndsANumberedStageTheFirstLeavesOneLife) {
  StartGame(GameMode::GM_STAGE, 7);
  auto* body = bus->GetComponent<Rigidbody>();
  // The body is made dynamic and given a speed, so that the zero velocity checked after the crash
  // is the work of the crash and not the state it began in.
  body->SetKinematic(false);
  body->SetVelocity({0.0f, 0.0f, 5.0f});
  view->AddCrashCount({0.0f, 1.0f, 2.0f});
  EXPECT_EQ(view->GetCrashCount(), 1);
  EXPECT_EQ(view->LivesLeft(), 1);
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f));  // a counted crash stops the bus
  EXPECT_NE(GameObject::Find("Particle_Crash"), nullptr);
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);
  EXPECT_EQ(ShowCount("GameResultPopup"), 0);

  // The second crash uses up the last life: the game ends, time stops and the result reports a
  // loss with none of the two missions done.
  view->AddCrashCount({0.0f, 1.0f, 2.0f});
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_GAMEEND);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  ASSERT_EQ(ShowCount("GameResultPopup"), 1);
  EXPECT_FALSE(Option<bool>("GameResultPopup", "win"));
  EXPECT_EQ(Option<std::string>("GameResultPopup", "mission"), "<color=#5F3382>0</color> / 2");

  // A later report (the clock, a disconnect) decides nothing more.
  view->RunGameAction(GameAction::GA_GAMECLEAR);
  view->AddCrashCount({0.0f, 1.0f, 2.0f});
  EXPECT_EQ(ShowCount("GameResultPopup"), 1);
}

TEST_F(GameViewTest, AShieldMakesCrashesHarmlessAndASecondShieldAddsToTheRunningOne) {
  StartGame(GameMode::GM_STAGE, 7);
  // Two shields are stocked because the test uses two, the second while the first is still
  // running.
  MainManager::Instance()->AddItem(0, 2);
  const int items = MainManager::Instance()->GetItem(0);
  view->RunGameAction(GameAction::GA_ITEMUSE);
  EXPECT_FLOAT_EQ(view->itemTime(), 15.0f);
  EXPECT_EQ(MainManager::Instance()->GetItem(0), items - 1);
  EXPECT_EQ(view->itemUseCount(), 1);

  auto* body = bus->GetComponent<Rigidbody>();
  body->SetKinematic(false);
  body->SetVelocity({0.0f, 0.0f, 5.0f});
  view->AddCrashCount({0.0f, 1.0f, 2.0f});
  EXPECT_EQ(view->GetCrashCount(), 0);
  // The shielded crash neither counts nor stops the bus, unlike the counted crash of the test
  // before.
  EXPECT_NE(body->velocity(), glm::vec3(0.0f));
  // Kinematic again, so that the bus does not travel on through the many frames simulated below.
  body->SetKinematic(true);

  // Run the shield down to its last moments, then take another: one clock runs both.
  Frames(745);  // 14.9 s
  ASSERT_GT(view->itemTime(), 0.0f);
  // 745 frames of 0.02 s take 14.9 s off the 15 s, which leaves about 0.1 s; the bound allows for
  // small timing differences.
  ASSERT_LT(view->itemTime(), 0.15f);
  view->RunGameAction(GameAction::GA_ITEMUSE);
  const float afterSecond = view->itemTime();
  EXPECT_GT(afterSecond, 15.0f);
  Frames(50);  // 1 s: a single clock takes 1 s off
  // The sum is about 15.1 s, and 50 frames bring it to about 14.1 s. Two clocks running side by
  // side would take off 2 s and miss the tolerance.
  EXPECT_NEAR(view->itemTime(), afterSecond - 1.0f, 0.11f);
  // 800 frames are 16 s, more than the 14.1 s left, so this also shows that the time stops at
  // exactly 0 and does not go negative.
  Frames(800);
  EXPECT_EQ(view->itemTime(), 0.0f);
}

TEST_F(GameViewTest, PickupsApplyPerKindAndALifeNeverTakesTheCountBelowZero) {
  StartGame(GameMode::GM_STAGE, 9, {}, 3);
  MainManager* main = MainManager::Instance();
  const int gold = main->GetUserGold();

  // With no crash to undo the count stays at 0. After the crash below, the same pickup takes it
  // from 1 back to 0.
  view->GetItem(Item::life, 0);
  EXPECT_EQ(view->GetCrashCount(), 0);
  view->AddCrashCount({0.0f, 0.0f, 0.0f});
  view->GetItem(Item::life, 0);
  EXPECT_EQ(view->GetCrashCount(), 0);

  // The second argument of GetItem names the coin within the stage: taking coin 1 pays at once and
  // marks that coin as taken.
  ASSERT_TRUE(main->GetStageCoinIsRemain(9, 1));
  view->GetItem(Item::coin, 1);
  EXPECT_EQ(main->GetUserGold(), gold + MetaInfo::stageCoin);
  EXPECT_FALSE(main->GetStageCoinIsRemain(9, 1));
  // In a numbered stage a coin is money and no score, so the mission count stays untouched;
  // challenge mode treats it the other way round.
  EXPECT_EQ(view->missionClearCount(), 0);

  EXPECT_FALSE(view->isGetStar());
  view->GetItem(Item::star, 0);
  EXPECT_TRUE(view->isGetStar());
}

TEST_F(GameViewTest, ALifeLyingUnderTheBusWaitsForACrashAndIsTakenInTheNextStep) {
  StartGame(GameMode::GM_STAGE, 9);
  GameObject* life = InstantiatePrefab("Prefabs/InGame/Object/Item_Life", GameObject::Find("Object")->transform());
  ASSERT_NE(life, nullptr);
  // The item is laid right on the bus, so they overlap from before the crash. The life must
  // therefore be taken while the contact lasts, not just at the moment it begins.
  life->transform()->SetPosition(bus->transform()->position());
  auto* item = life->GetComponent<ItemObject>();
  ASSERT_NE(item, nullptr);
  Frames(10);
  EXPECT_FALSE(item->isDestroy);  // nothing to undo
  EXPECT_EQ(view->GetCrashCount(), 0);

  // The Ref turns empty once the object is destroyed, so it can be tested after the pickup, when
  // the plain pointers `life` and `item` must no longer be used.
  Ref<GameObject> lifeRef(life);
  view->AddCrashCount(bus->transform()->position());
  ASSERT_EQ(view->GetCrashCount(), 1);
  Frames(3);
  EXPECT_EQ(view->GetCrashCount(), 0);
  EXPECT_FALSE(lifeRef);  // taken and gone
}

TEST_F(GameViewTest, ChallengeCoinsCountAsTheScoreAndTheFirstCrashEndsTheRun) {
  StartGame(GameMode::GM_CHALLENGE, 0, {}, 1);
  MainManager* main = MainManager::Instance();
  const int gold = main->GetUserGold();
  // Seven coins raise the score to 7 while the gold stays as it was. The crash below then forfeits
  // them, so the result shows 0.
  for (int i = 0; i < 7; ++i) view->GetItem(Item::coin, 0);
  EXPECT_EQ(view->missionClearCount(), 7);
  EXPECT_EQ(main->GetUserGold(), gold);  // paid only at the end

  view->AddCrashCount({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_GAMEEND);
  EXPECT_FALSE(Option<bool>("GameResultPopup", "win"));
  EXPECT_EQ(Option<std::string>("GameResultPopup", "mission"), "0");  // crashed out: nothing earned
  EXPECT_EQ(Option<int>("GameResultPopup", "gold2"), gold);
  EXPECT_EQ(main->GetUserGold(), gold);
}

// The clock ticks every 0.25 s, and the game ends on tick 244, at 244 * 0.25 = 61 s, one second
// after the display reaches 0.
TEST_F(GameViewTest, TheChallengeClockShowsSixtyFirstZeroForItsLastSecondAndEndsOnTick244) {
  StartGame(GameMode::GM_CHALLENGE, 0, {}, 1);
  Text* clock = view->transform()->FindDeep("lblTimer")->gameObject()->GetComponent<Text>();
  ASSERT_NE(clock, nullptr);
  EXPECT_TRUE(clock->gameObject()->activeSelf());
  EXPECT_EQ(clock->text, "60");
  for (int i = 0; i < 7; ++i) view->GetItem(Item::coin, 0);
  const int gold = MainManager::Instance()->GetUserGold();
  const double start = Time::timeAsDouble();

  // Tick 239 is 59.75 s in. The quarter second left still shows as "1", so the display rounds up
  // and turns to "0" on tick 240.
  RunUntilTick(239);
  EXPECT_EQ(clock->text, "1");
  RunUntilTick(240);
  EXPECT_EQ(clock->text, "0");
  RunUntilTick(243);
  EXPECT_EQ(clock->text, "0");
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);
  // The tolerance is just over one 0.02 s frame, since a tick can fall only on a frame.
  EXPECT_NEAR(Time::timeAsDouble() - start, 243 * 0.25, 0.021);

  RunUntilTick(244);
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_GAMEEND);
  EXPECT_NEAR(Time::timeAsDouble() - start, 61.0, 0.021);
  EXPECT_FALSE(Option<bool>("GameResultPopup", "win"));  // time up, mission left
  EXPECT_EQ(Option<std::string>("GameResultPopup", "mission"), "7");
  // Running out of time is a loss as well, but it pays the seven coins, one gold each, where a
  // crash pays nothing.
  EXPECT_EQ(MainManager::Instance()->GetUserGold(), gold + 7);
}

TEST_F(GameViewTest, DoneMissionsLeaveTheGroupAndTheLastOneClearsTheStage) {
  StartGame(GameMode::GM_STAGE, 5, {}, 2);
  EXPECT_TRUE(view->isTutorial() == false);
  Transform* first = missionGroup->transform()->GetChild(0);
  EXPECT_NE(first->Find("ParticleGenerator"), nullptr);  // the active mission is marked

  // A done mission is moved out of the group, then reported.
  first->SetParent(nullptr);
  DestroyImmediate(first->gameObject());
  // The first flag tells whether the bus stands on a parking area, the second that a mission was
  // just done. The remaining count follows from the children left in the group, so the mission
  // must be detached before this call.
  view->RefreshMission(false, true);
  EXPECT_EQ(view->remainMissionCount(), 1);
  EXPECT_EQ(view->MissionText(), "1 / 2");
  EXPECT_TRUE(missionGroup->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_EQ(ShowCount("GameResultPopup"), 0);

  Transform* last = missionGroup->transform()->GetChild(0);
  // The last mission is detached but not destroyed: leaving the group is enough to bring the
  // remaining count to zero and win the stage.
  last->SetParent(nullptr);
  view->RefreshMission(false, true);
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_GAMEEND);
  EXPECT_TRUE(Option<bool>("GameResultPopup", "win"));
}

TEST_F(GameViewTest, TutorialHintsEndWithTheFirstMissionDone) {
  StartGame(GameMode::GM_STAGE, 2, {}, 2);
  EXPECT_TRUE(view->isTutorial());
  // Entering a parking area without finishing the mission sets the parking state and keeps the
  // hints on.
  view->RefreshMission(true, false);
  EXPECT_TRUE(view->isTutorial());
  EXPECT_TRUE(view->isOnParkingArea());
  missionGroup->transform()->GetChild(0)->SetParent(nullptr);
  view->RefreshMission(false, true);
  EXPECT_FALSE(view->isTutorial());
}

TEST_F(GameViewTest, ARaceStartedWithoutAMatchIsTheLocalPlayerAgainstASimulatedOpponent) {
  MainManager::Instance()->nation = "de";
  StartGame(GameMode::GM_MULTI, 4);  // as `--start multi:4` does: no names, no nations
  ASSERT_NE(view->ghost(), nullptr);
  // The opponent's record is set to fail at frame 1, which the ghost reaches on the second tick;
  // this ends the race quickly so that the result's names can be read.
  view->ghost()->GetRecordCar().gameOverFrame = 1;
  RunUntilTick(2);
  ASSERT_EQ(view->gamePhase(), GamePhase::GP_GAMEEND);
  EXPECT_EQ(Option<std::string>("GameResultPopup", "name1"), GPGSManager::LocalPlayerName());
  EXPECT_EQ(Option<std::string>("GameResultPopup", "nation1"), "de");
  const std::string rival = Option<std::string>("GameResultPopup", "name2");
  EXPECT_FALSE(rival.empty());
  const auto& nations = MetaInfo::multiFakeNation;
  // The opponent's nation may be any entry of the list, so the check is for membership and not for
  // a fixed value.
  EXPECT_NE(std::find(nations.begin(), nations.end(), Option<std::string>("GameResultPopup", "nation2")), nations.end());
}

TEST_F(GameViewTest, ARaceIsWonWhenTheOpponentsGhostFailsFirstAndLostWhenItClearsFirst) {
  for (const bool ghostFails : {true, false}) {
    SCOPED_TRACE(ghostFails);
    ResetGame();
    // Taken anew in each round, so that texts sent in the earlier round do not enter the count of
    // four below.
    const int sentBefore = static_cast<int>(AdaptManager::Instance()->crossDataSent().size());
    const int gold = MainManager::Instance()->GetUserGold();
    StartGame(GameMode::GM_MULTI, 4, Options{{"isRealMulti", false}, {"name2", std::string("RIVAL")}});
    ASSERT_NE(view->ghost(), nullptr);
    RecordCar& record = view->ghost()->GetRecordCar();
    (ghostFails ? record.gameOverFrame : record.gameClearFrame) = 3;

    RunUntilTick(3);
    EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);
    // One sample is recorded per tick. After three ticks the ghost stands at frame 2, one short of
    // its end frame, so the race is still open.
    EXPECT_EQ(view->myRecord().listPosition.size(), 3u);
    RunUntilTick(4);  // the 4th tick steps the ghost to frame 3
    EXPECT_EQ(view->gamePhase(), GamePhase::GP_GAMEEND);
    // Status 3 means the ghost failed and 2 that it cleared. The local player's result is the
    // opposite, and the reward is paid on a win alone.
    EXPECT_EQ(view->ghostStatus(), ghostFails ? 3 : 2);
    EXPECT_EQ(Option<bool>("GameResultPopup", "win"), ghostFails);
    EXPECT_EQ(Option<std::string>("GameResultPopup", "name2"), "RIVAL");
    EXPECT_FALSE(Option<bool>("GameResultPopup", "isRealMulti"));
    EXPECT_EQ(MainManager::Instance()->GetUserGold(), gold + (ghostFails ? MetaInfo::multiReward : 0));

    // Three ticks sent their samples; the end sent the window once more with its end frame.
    const auto& sent = AdaptManager::Instance()->crossDataSent();
    ASSERT_EQ(static_cast<int>(sent.size()) - sentBefore, 4);
    RecordCar last;
    ASSERT_TRUE(ParseRecordCar(sent.back(), "test", last));
    // The player's own record closes with the opposite outcome: a failed ghost gives it a clear
    // frame, a cleared ghost a game-over frame. Frame 3 is the index of the last of its four
    // samples.
    EXPECT_EQ(ghostFails ? last.gameClearFrame : last.gameOverFrame, 3);
    EXPECT_EQ(last.listPosition.size(), 4u);
  }
}

TEST_F(GameViewTest, ACrossDataTextFillsTheGhostsRecord) {
  StartGame(GameMode::GM_MULTI, 4, Options{{"isRealMulti", true}});
  ASSERT_NE(view->ghost(), nullptr);
  EXPECT_EQ(view->ghost()->carIndex(), 0);  // a real opponent shows bus 0
  view->RecvGhostData(
      R"({"length":2,"carIndex":-1,"gameClearFrame":-1,"gameOverFrame":-1,)"
      R"("listPosition":[{"x":10.0,"y":0.0,"z":30.0}],"listEulerAngles":[{"x":0.0,"y":900.0,"z":0.0}]})");
  // The reference stays bound to the ghost's own record, so the last check sees whatever the
  // second text would have changed.
  const RecordCar& record = view->ghost()->GetRecordCar();
  // The text's length of 2 puts its single sample at index 2, which makes three entries.
  // Coordinates travel as tenths: 10 and 30 arrive as 1.0 and 3.0.
  ASSERT_EQ(record.listPosition.size(), 3u);
  EXPECT_EQ(record.listPosition[2], glm::vec3(1.0f, 0.0f, 3.0f));
  // Text that does not parse must leave the record as it was.
  view->RecvGhostData("not json");
  EXPECT_EQ(record.listPosition.size(), 3u);
}

}  // namespace
}  // namespace dm::game
