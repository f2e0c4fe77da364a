// The stage build as a whole: placing in slices of work a frame, coins, parked buses, the
// arrow chains, the challenge's one mission and the decoration pass.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Time.h"
#include "game/objects/ItemObject.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameSceneTestSupport.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/popup/MessagePopup.h"

namespace dm::game::testing {
namespace {

// Lays tiles 40 apart along x at z 0, the first named plain "Ground" and the rest numbered from 1.
// The single ParkingArea lets the map build at all: a map with no mission is refused, as the test
// near the end shows. A row of n tiles is therefore n + 1 entries to place.
GSE_MainClass GroundRow(int tiles) {
  GSE_MainClass map;
  for (int i = 0; i < tiles; ++i) {
    map.InGamePlane.push_back(MapEntry(i == 0 ? "Ground" : "Ground (" + std::to_string(i) + ")", 40.0f * i, 0.0f));
  }
  map.InGameMissionObject.push_back(MapEntry("ParkingArea"));  // something to play
  return map;
}

// A clock that moves a step (about a millisecond, exact in binary) each time the builder
// reads it: the builder reads it once per placed entry, so a slice of work is a known
// number of entries.
constexpr double kStep = 1.0 / 1024.0;
// Kept at namespace scope because the builder is given only the address of StepPerRead, so the
// count can't live in the fixture.
double g_fakeNow = 0.0;
// Advances before returning, so the first read gives kStep and no two reads are equal.
double StepPerRead() { return g_fakeNow += kStep; }

class GameSceneSliceTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    g_fakeNow = 0.0;
    // The clock is set through the class and not through a scene, so it would outlast this test;
    // TearDown has to put it back or later tests would be timed by the fake one.
    GameScene::SetWorkClock(&StepPerRead);
  }
  void TearDown() override {
    GameScene::SetWorkClock(nullptr);
    GameSceneTest::TearDown();
  }
};

// StartBuild runs the first slice at once, so the tiles can be counted before any Tick. The row
// must outlast four slices, since first + 3 * perSlice tiles are expected with the build still
// unfinished; a longer kWorkSliceSeconds would need more than 60 tiles.
TEST_F(GameSceneSliceTest, EachFramePlacesWhatFitsInItsSliceOfWorkHoweverLongTheFrames) {
  WriteMap(GameMode::GM_STAGE, 1, GroundRow(60));
  StartBuild(GameMode::GM_STAGE, 1);
  // Rounded up because the entry that crosses the limit is still placed: a limit of 4.1 steps,
  // say, would give 5 entries.
  const int perSlice = static_cast<int>(std::ceil(GameScene::kWorkSliceSeconds / kStep));
  // The first frame also makes the views: a read or so of its slice goes to them.
  const int first = Group("Plane")->childCount();
  EXPECT_GE(first, perSlice - 2);
  EXPECT_LE(first, perSlice);
  // The game stands still while the stage is built, yet the ticks below still move the build on,
  // so its pauses can't depend on scaled time.
  EXPECT_EQ(Time::timeScale(), 0.0f);
  rt_.Tick(1.0f / 60.0f);
  EXPECT_EQ(Group("Plane")->childCount(), first + perSlice);
  // Slow frames (a window drawing the stage behind the loading popup) take nothing from the
  // build: the slices stay the same.
  rt_.Tick(0.1f);
  rt_.Tick(0.1f);
  EXPECT_EQ(Group("Plane")->childCount(), first + 3 * perSlice);
  EXPECT_FALSE(scene_->buildStats().finished);
  // The peak is a full slice even though the first one may have placed slightly fewer.
  EXPECT_EQ(scene_->buildStats().mostPerFrame, perSlice);
  EXPECT_NEAR(scene_->buildStats().longestSliceSeconds, GameScene::kWorkSliceSeconds, 2 * kStep);
}

TEST_F(GameSceneSliceTest, TheWorkOfTheWholeBuildIsCounted) {
  WriteMap(GameMode::GM_STAGE, 2, GroundRow(30));
  Build(GameMode::GM_STAGE, 2);
  ASSERT_TRUE(scene_->buildStats().finished);
  // A step per entry on this clock, and a few reads at the starts and ends of the slices.
  EXPECT_GE(scene_->buildStats().workSeconds, 30 * kStep);
  // The 30 tiles and the ParkingArea make 31 entries, which leaves 14 steps for the reads at the
  // edges of the slices.
  EXPECT_LE(scene_->buildStats().workSeconds, 45 * kStep);
}

TEST_F(GameSceneTest, WithoutAWindowABuildTakesTheSameFramesEveryTime) {
  WriteMap(GameMode::GM_STAGE, 2, GroundRow(120));
  // No work clock is set here, so this is the builder's default pacing. The second Build only
  // works because SetStage resets finished before its first pause; otherwise the helper's loop
  // would see the old value and return 0 frames.
  const int first = Build(GameMode::GM_STAGE, 2);
  // Empties each group by hand so that the second build starts from the same state.
  // DestroyImmediate removes the child at once, which is what lets the inner loop end.
  for (Transform* group : GameObject::Find("GameRoot")->transform()->children()) {
    while (group->childCount() > 0) DestroyImmediate(group->GetChild(0)->gameObject());
  }
  EXPECT_EQ(Build(GameMode::GM_STAGE, 2), first);
  EXPECT_GT(first, 3) << "placing is still spread over frames";
}

TEST_F(GameSceneTest, ThreeHundredEntriesFinishInFewFramesOfRealWorkAndHandOver) {
  WriteMap(GameMode::GM_STAGE, 2, GroundRow(300));
  GameScene::SetWorkClock(&GameScene::SteadySeconds);  // as in the window
  const int frames = Build(GameMode::GM_STAGE, 2, 0.1f);
  GameScene::SetWorkClock(nullptr);
  EXPECT_TRUE(scene_->buildStats().finished);
  EXPECT_EQ(Group("Plane")->childCount(), 300);
  // Every frame but the first and the hand-over does a full slice of real work.
  EXPECT_LE(frames, 2 + static_cast<int>(scene_->buildStats().workSeconds / GameScene::kWorkSliceSeconds) + 1);
  EXPECT_GT(scene_->buildStats().workSeconds, 0.0);
}

TEST_F(GameSceneTest, TakenCoinsArePlacedInactiveAndNumberedInMapOrder) {
  // Records coin 2 of stage 3 as taken before the build, which is when the builder decides what to
  // show.
  MainManager::Instance()->GetStageCoinItem(3, 2);
  GSE_MainClass map;
  for (const char* name : {"Item_Coin", "Cone", "Item_Coin (1)", "Item_Life", "Item_Coin (2)", "Item_Coin (3)"}) {
    map.InGameObject.push_back(MapEntry(name));
  }
  WriteMap(GameMode::GM_STAGE, 3, map);
  Build(GameMode::GM_STAGE, 3);
  std::vector<std::pair<int, bool>> coins;
  for (Transform* child : Group("Object")->children()) {
    const ItemObject* item = child->gameObject()->GetComponent<ItemObject>();
    // The cone has no ItemObject and the life is another type; neither uses up a coin number.
    // Counting map entries instead would number the coins 0, 2, 4 and 5.
    if (item == nullptr || item->type != ItemObject::ItemType::coin) continue;
    coins.push_back({item->itemIndex, child->gameObject()->activeSelf()});
  }
  const std::vector<std::pair<int, bool>> expected = {{0, true}, {1, true}, {2, false}, {3, true}};
  EXPECT_EQ(coins, expected);
}

TEST_F(GameSceneTest, CoinsOutsideNumberedStagesKeepTheirNumberAndShow) {
  // Coin 0 of stage 4 is taken, and the map below is also number 4 but in another mode. Were the
  // stage rule applied here, the coin would be hidden and renumbered 0; it keeps the 7 from its
  // template.
  MainManager::Instance()->GetStageCoinItem(4, 0);
  GSE_MainClass map;
  map.InGameObject.push_back(MapEntry("Item_Coin"));
  WriteMap(GameMode::GM_MULTI, 4, map);
  Build(GameMode::GM_MULTI, 4);
  ASSERT_EQ(Group("Object")->childCount(), 1);
  const GameObject* coin = Group("Object")->GetChild(0)->gameObject();
  EXPECT_TRUE(coin->activeSelf());
  EXPECT_EQ(coin->GetComponent<ItemObject>()->itemIndex, 7);
}

TEST_F(GameSceneTest, ParkedBusesAreSolidAndNeverShowThePlayersModel) {
  // A fixed seed makes the 60 draws repeatable, so the spread expected at the end can't vary from
  // run to run.
  Random::Seed(11);
  MainManager::Instance()->GetUserInfo().carIndex = 5;
  const std::string playersModel = MetaInfo::playerCarList[5];
  GSE_MainClass map;
  for (int i = 0; i < 60; ++i) map.InGameObject.push_back(MapEntry(playersModel + " (" + std::to_string(i) + ")"));
  WriteMap(GameMode::GM_STAGE, 5, map);
  Build(GameMode::GM_STAGE, 5);
  ASSERT_EQ(Group("Object")->childCount(), 60);
  std::set<std::string> models;
  for (Transform* bus : Group("Object")->children()) {
    // Exactly one marker child means the drawn model replaces the named one instead of being added
    // to it.
    ASSERT_EQ(bus->childCount(), 1);
    models.insert(bus->GetChild(0)->gameObject()->name());
    // rfind with start position 0 can only match at the beginning, so this is a prefix test.
    EXPECT_EQ(bus->gameObject()->name().rfind(playersModel + " (", 0), 0u) << "the entry keeps its name";
    const BoxCollider* body = bus->gameObject()->GetComponent<BoxCollider>();
    ASSERT_NE(body, nullptr) << "a parked bus can be hit";
    EXPECT_FALSE(body->isTrigger());
  }
  EXPECT_EQ(models.count("Model_" + playersModel), 0u);
  EXPECT_GT(models.size(), 5u) << "models are drawn at random";
}

TEST_F(GameSceneTest, ArrowRunsChainUnderTheMissionThatFollowsThem) {
  GSE_MainClass map;
  for (const char* name : {"ArrowMObject", "ArrowMObject (1)", "ArrowMObject (2)", "ParkingArea", "ArrowMObject (3)",
                           "Crossing", "ParkingArea (1)", "ArrowMObject (4)"}) {
    map.InGameMissionObject.push_back(MapEntry(name));
  }
  WriteMap(GameMode::GM_STAGE, 6, map);
  Build(GameMode::GM_STAGE, 6);
  Transform* missions = Group("MissionObject");
  // Eight entries leave four direct children: three missions, two of which took the arrows listed
  // before them, and the last arrow, which has no mission after it.
  ASSERT_EQ(missions->childCount(), 4);
  EXPECT_EQ(missions->GetChild(0)->gameObject()->name(), "ParkingArea");
  EXPECT_EQ(missions->GetChild(1)->gameObject()->name(), "Crossing");
  EXPECT_EQ(missions->GetChild(2)->gameObject()->name(), "ParkingArea (1)");
  EXPECT_EQ(missions->GetChild(3)->gameObject()->name(), "ArrowMObject (4)") << "a run at the end stays in place";

  // ParkingArea > Arrow (active) > Arrow (1) (inactive) > Arrow (2) (inactive).
  Transform* link = missions->GetChild(0);
  const char* chain[] = {"ArrowMObject", "ArrowMObject (1)", "ArrowMObject (2)"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(link->childCount(), 1) << chain[i];
    link = link->GetChild(0);
    EXPECT_EQ(link->gameObject()->name(), chain[i]);
    EXPECT_EQ(link->gameObject()->activeSelf(), i == 0) << chain[i];
  }
  EXPECT_EQ(link->childCount(), 0);
  ASSERT_EQ(missions->GetChild(1)->childCount(), 1);
  EXPECT_EQ(missions->GetChild(1)->GetChild(0)->gameObject()->name(), "ArrowMObject (3)");
  EXPECT_EQ(missions->GetChild(2)->childCount(), 0);
}

TEST_F(GameSceneTest, ArrowsKeepTheirPlaceInTheWorldWhenChained) {
  GSE_MainClass map;
  map.InGameMissionObject = {MapEntry("ArrowMObject", 0, 10), MapEntry("ArrowMObject (1)", 5, 20),
                             MapEntry("ParkingArea", 10, 40)};
  WriteMap(GameMode::GM_STAGE, 7, map);
  Build(GameMode::GM_STAGE, 7);
  // Steps from ParkingArea to the first arrow to the second. The map's numbers are world
  // positions: read as offsets from each parent at unit scale, the second arrow would land at x 15
  // and z 70, not 5 and 20.
  Transform* second = Group("MissionObject")->GetChild(0)->GetChild(0)->GetChild(0);
  EXPECT_NEAR(second->position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(second->position().z, 20.0f, 1e-4f);
}

TEST_F(GameSceneTest, ChallengeKeepsOneMissionWithItsArrows) {
  GSE_MainClass map;
  for (const char* name : {"ArrowMObject", "ArrowMObject (1)", "ParkingArea", "Crossing", "ParkingArea (1)",
                           "Crossing (1)", "ParkingArea (2)"}) {
    map.InGameMissionObject.push_back(MapEntry(name));
  }
  WriteMap(GameMode::GM_CHALLENGE, 0, map);
  std::set<std::string> kept;
  // Every seed builds again under the same GameRoot, so the count of one also depends on each
  // build clearing the last one's mission.
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    Random::Seed(seed);
    Build(GameMode::GM_CHALLENGE, 0);
    Transform* missions = Group("MissionObject");
    ASSERT_EQ(missions->childCount(), 1) << "seed " << seed;
    const std::string name = missions->GetChild(0)->gameObject()->name();
    kept.insert(name);
    // Only the plain "ParkingArea" follows arrows in the map. Its two arrows form a chain, so it
    // has one direct child, not two.
    EXPECT_EQ(missions->GetChild(0)->childCount(), name == "ParkingArea" ? 1 : 0) << name;
  }
  EXPECT_GT(kept.size(), 2u) << "the kept mission is drawn at random";
}

TEST_F(GameSceneTest, DecoratesTheGroundAndAddsTheTerrain) {
  WriteMap(GameMode::GM_STAGE, 8, GroundRow(3));
  Build(GameMode::GM_STAGE, 8);
  EXPECT_EQ(CountNamed("Deco", "deco_highway"), kHighwayPieceCount);
  // The three cells below the row all qualify for a gate, but only the first gets one. This count
  // also keeps the loop below from passing without having checked a gate.
  EXPECT_EQ(CountNamed("Deco", "deco_gate"), 1);
  EXPECT_EQ(CountNamed("Deco", "Terrain"), 1);
  // The gate stands below the first tile, at the cell's world position.
  for (Transform* piece : Group("Deco")->children()) {
    if (piece->gameObject()->name() != "deco_gate") continue;
    EXPECT_NEAR(piece->position().z, -40.0f, 1e-4f);
    EXPECT_NEAR(piece->eulerAngles().y, 180.0f, 1e-3f);
  }
}

TEST_F(GameSceneTest, ARebuildClearsTheGroupsFirst) {
  WriteMap(GameMode::GM_STAGE, 9, GroundRow(2));
  Build(GameMode::GM_STAGE, 9);
  const int decoCount = Group("Deco")->childCount();
  Build(GameMode::GM_STAGE, 9);
  // Two tiles, not four: the second build replaces the first.
  EXPECT_EQ(Group("Plane")->childCount(), 2);
  EXPECT_EQ(Group("Deco")->childCount(), decoCount);
}

// Each case gets its own stage number, 301 to 306, so none can read a map written for another.
// Arrows alone don't count as a mission, though they sit in the mission list.
TEST_F(GameSceneTest, AMapWithNoMissionToPlayIsRefusedAndLeadsBackToTheLobby) {
  // The fixture leaves only scratch templates, so the popup needs one before the builder can show
  // it.
  WriteAsset("UI/Popup/MessagePopup.prefab", R"({"name":"MessagePopup","components":[{"type":"MessagePopup"}]})");
  Resources::Refresh();
  GSE_MainClass groundOnly = GroundRow(2);
  groundOnly.InGameMissionObject.clear();
  GSE_MainClass arrowsOnly = groundOnly;
  arrowsOnly.InGameMissionObject = {MapEntry("ArrowMObject"), MapEntry("ArrowMObject (1)", 0.0f, 10.0f)};
  struct Case {
    const char* what;
    std::string text;  // "-" writes no map at all
  };
  const Case cases[] = {{"missing", "-"},
                        {"empty", ""},
                        {"garbage", "{{{ not a map"},
                        {"no lists", "{}"},
                        {"ground only", StageMapToJson(groundOnly)},
                        {"arrows only", StageMapToJson(arrowsOnly)}};
  int number = 300;
  for (const Case& c : cases) {
    ++number;
    if (c.text != "-") WriteAsset(StageMapPath(GameMode::GM_STAGE, number) + ".json", c.text);
    Resources::Refresh();
    // A fresh capture for each case, so the line logged for an earlier map can't satisfy this one.
    LogCapture log;
    Build(GameMode::GM_STAGE, number);
    EXPECT_TRUE(scene_->buildStats().finished) << c.what;
    EXPECT_TRUE(scene_->buildStats().refused) << c.what;
    EXPECT_TRUE(log.Contains("has no mission to play; back to the lobby")) << c.what;
    auto* message = dynamic_cast<MessagePopup*>(UIManager::Instance()->TopView());
    ASSERT_NE(message, nullptr) << c.what;
    // Nothing was played, so nothing is recorded.
    EXPECT_EQ(MainManager::Instance()->GetTotalStar(), 0) << c.what;
    // Hiding the notice makes the next case show its own. The last case, 306, keeps it open to be
    // answered below.
    if (number < 300 + static_cast<int>(std::size(cases))) {
      UIManager::Instance()->Hide(MessagePopup::GetViewName(), false);
      continue;
    }
    // The notice's one button (the back key answers it too) goes back to the lobby.
    EXPECT_FALSE(SceneLoader::Instance()->loading());
    message->BackKeyAction();
    EXPECT_TRUE(SceneLoader::Instance()->loading());
  }
}

TEST_F(GameSceneTest, NoGameRootEndsTheBuildWithALogLine) {
  // The builder sits on UIRoot and survives this, but root_ now dangles, so Group must not be used
  // afterwards.
  DestroyImmediate(root_);
  LogCapture log;
  // finished never becomes true here, so the helper stops at its cap of 1000 frames.
  Build(GameMode::GM_STAGE, 1);
  EXPECT_TRUE(log.Contains("Cannot Find GameRoot!"));
  EXPECT_FALSE(scene_->buildStats().finished);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace
}  // namespace dm::game::testing
