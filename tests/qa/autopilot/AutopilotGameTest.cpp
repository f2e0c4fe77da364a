// Whole headless games on the hand-made maps: the game scene is loaded as the lobby loads
// it and the autopilot gets past the preview (and the tutorials), plans, and drives the
// real bus through the real controls and physics until the game is decided.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Startup.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/resources/Resources.h"
#include "qa/autopilot/Autopilot.h"
#include "game/progress/MainManager.h"
#include "engine/core/Random.h"
#include "game/support/GameTestFixture.h"
#include "game/ui/SceneLoader.h"
#include "qa/ScriptRunner.h"
#include "game/ui/UIManager.h"

namespace dm::game {
namespace {

class AutopilotGameTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The race's built-in ghost is drawn at random, and the fast one can finish first: the
    // same draw every run, whatever ran before in this process.
    Random::Seed(0x5EED5EEDull);
    Screen::Reset();
    Input::Reset();
    app::SetUp(rt_, {app::kInput | app::kPointerEvents | app::kPhysics | app::kTweens | app::kAudio});
    MainManager::Instance()->GetUserInfo().carIndex = 0;
    Time::SetTimeScale(1.0f);
  }
  void TearDown() override {
    Input::Reset();
    Time::SetTimeScale(1.0f);
    GameTest::TearDown();
  }

  AutopilotReport Play(GameMode mode, int number, float skill = 1.0f, bool planOnWorker = false) {
    SceneLoader::Instance()->SceneLoad(SceneLoader::kGame, number, mode, false);
    AutopilotOptions options;
    options.skill = skill;
    options.planOnWorker = planOnWorker;
    // Frames here take no wall time: while a plan is searched on the worker, game time runs
    // on at 0.02 s a frame, as much as the machine's speed makes it.
    if (planOnWorker) options.timeLimitSeconds = 3600.0f;
    const auto begin = std::chrono::steady_clock::now();
    AutopilotReport report = RunAutopilot(rt_, options);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("[ autopilot ] mode %d map %d skill %.1f: %s wall=%.1fs\n", static_cast<int>(mode), number,
                static_cast<double>(skill), report.Line().c_str(), wall);
    return report;
  }
};

struct MapCase {
  GameMode mode;
  int number;
};

class AutopilotClearsMap : public AutopilotGameTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(AutopilotClearsMap, WithoutACrash) {
  const MapCase m = GetParam();
  const AutopilotReport report = Play(m.mode, m.number);
  EXPECT_TRUE(report.decided) << report.Line();
  EXPECT_TRUE(report.cleared) << report.Line();
  EXPECT_EQ(report.crashes, 0) << report.Line();
}

INSTANTIATE_TEST_SUITE_P(HandMadeMaps, AutopilotClearsMap,
                         ::testing::Values(MapCase{GameMode::GM_STAGE, 1}, MapCase{GameMode::GM_STAGE, 2},
                                           MapCase{GameMode::GM_STAGE, 3}, MapCase{GameMode::GM_STAGE, 4},
                                           MapCase{GameMode::GM_MULTI, 1}, MapCase{GameMode::GM_CHALLENGE, 0}),
                         [](const ::testing::TestParamInfo<MapCase>& info) {
                           const char* mode = info.param.mode == GameMode::GM_STAGE   ? "Stage"
                                              : info.param.mode == GameMode::GM_MULTI ? "Multi"
                                                                                       : "Challenge";
                           return std::string(mode) + std::to_string(info.param.number);
                         });

// A cart crosses the road between the bus and its slot: the autopilot waits for it to
// pass instead of running into it, and so takes clearly longer than on the empty road.
TEST_F(AutopilotGameTest, WaitsForACartCrossingTheRoad) {
  constexpr int kWithCart = 7;
  constexpr int kEmptyRoad = 8;
  const std::filesystem::path maps = dataDir_ / "maps" / "Json" / "mapData";
  std::filesystem::create_directories(maps);
  const auto writeMap = [&](int stage, const std::string& objects) {
    std::ofstream(maps / (std::to_string(stage) + ".json"))
        << R"m({"InGamePlane":[)m"
           R"m({"Name":"Ground","Transform":[0,0,0,0,0,0,10,10,10],"Option":[]},)m"
           R"m({"Name":"Ground (1)","Transform":[0,0,400,0,0,0,10,10,10],"Option":[]},)m"
           R"m({"Name":"Ground (2)","Transform":[0,0,800,0,0,0,10,10,10],"Option":[]}],)m"
        << R"m("InGameObject":[)m" << objects << "],"
        << R"m("InGamePlayer":[{"Name":"PlayerCar","Transform":[0,0,-80,0,0,0,10,10,10],"Option":[]}],)m"
           R"m("InGameMissionObject":[{"Name":"ParkingArea","Transform":[0,0,600,0,0,0,10,10,10],"Option":[]}]})m";
  };
  // 1 m/s across 10 m from x = -5, at z = 18: in the bus's lane from about 3.6 s to 6.4 s.
  writeMap(kWithCart, R"m({"Name":"Cart","Transform":[-50,0,180,0,900,0,10,10,10],"Option":[10,30,100]})m");
  writeMap(kEmptyRoad, "");
  Resources::ClearRoots();
  Resources::AddRoot((dataDir_ / "maps").string());
  Resources::AddRoot(DM_ASSETS_DIR);
  Resources::AddRoot(DM_GENERATED_ASSETS_DIR);
  Resources::Refresh();
  const AutopilotReport empty = Play(GameMode::GM_STAGE, kEmptyRoad);
  const AutopilotReport withCart = Play(GameMode::GM_STAGE, kWithCart);
  ASSERT_TRUE(empty.cleared) << empty.Line();
  EXPECT_TRUE(withCart.cleared) << withCart.Line();
  EXPECT_EQ(withCart.crashes, 0) << withCart.Line();
  EXPECT_GT(withCart.gameTime, empty.gameTime + 1.5f) << "no wait for the cart: " << withCart.Line();
}

// In the window the search runs on a worker while the bus stands on the brake; the drive
// that follows is the same kind of clear, and the plans are counted as before.
TEST_F(AutopilotGameTest, PlanningOnAWorkerClearsTheMapToo) {
  const AutopilotReport report = Play(GameMode::GM_STAGE, 3, 1.0f, /*planOnWorker=*/true);
  EXPECT_TRUE(report.cleared) << report.Line();
  EXPECT_EQ(report.crashes, 0) << report.Line();
  EXPECT_GE(report.replans, 1) << report.Line();
}

// The three ghost records of a race map come from three skills: they must differ clearly.
TEST_F(AutopilotGameTest, ASlowDriverClearsTooButTakesLonger) {
  const AutopilotReport fast = Play(GameMode::GM_STAGE, 3, 1.0f);
  const AutopilotReport slow = Play(GameMode::GM_STAGE, 3, 0.0f);
  ASSERT_TRUE(fast.cleared) << fast.Line();
  ASSERT_TRUE(slow.cleared) << slow.Line();
  EXPECT_GT(slow.gameTime, fast.gameTime * 1.3f) << fast.Line() << " / " << slow.Line();
}

// The player script's verb: the game started, the preview still up, one line plays it out.
TEST_F(AutopilotGameTest, TheScriptVerbPlaysTheGameUntilItIsDecided) {
  ScriptRunner* runner = rt_.AddSystem<ScriptRunner>();
  const ParsedScript script = ParseScript("autopilot 120\n");
  ASSERT_TRUE(script.ok()) << script.error;
  SceneLoader::Instance()->SceneLoad(SceneLoader::kGame, 2, GameMode::GM_STAGE, false);
  runner->Load(script.lines);
  for (int i = 0; i < 20000 && !runner->finished(); ++i) rt_.Tick(0.02f);
  ASSERT_TRUE(runner->finished());
  EXPECT_EQ(runner->exitCode(), 0) << runner->failure();
  EXPECT_EQ(MainManager::Instance()->GetStageStar(2), 3);
}

TEST_F(AutopilotGameTest, TheScriptVerbFailsWhenNoGameIsRunning) {
  ScriptRunner* runner = rt_.AddSystem<ScriptRunner>();
  const ParsedScript script = ParseScript("autopilot 1\n");
  ASSERT_TRUE(script.ok()) << script.error;
  runner->Load(script.lines);
  for (int i = 0; i < 200 && !runner->finished(); ++i) rt_.Tick(0.02f);
  ASSERT_TRUE(runner->finished());
  EXPECT_EQ(runner->exitCode(), 1);
  EXPECT_NE(runner->failure().find("no game"), std::string::npos) << runner->failure();
}

}  // namespace
}  // namespace dm::game
