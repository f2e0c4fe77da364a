// Whole games, headless: the game scene is loaded the way the lobby loads it, the stage
// builder lays out a small map, the preview is closed with the back key, and the bus is
// driven with the keyboard controls through the real physics until the game is decided.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/platform/AdaptManager.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameView.h"
#include "game/support/GameTestFixture.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/UIManager.h"

namespace dm::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kClearStage = 6;
constexpr int kCrashStage = 7;
constexpr float kSlotZ = 60.0f;

class GameViewPlayTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Screen::Reset();
    Input::Reset();
    app::SetUp(rt_, {app::kInput | app::kPointerEvents | app::kPhysics | app::kTweens | app::kAudio});
    // The test maps stand as stages of their own, found before the game's maps.
    const std::filesystem::path maps = dataDir_ / "maps" / "Json" / "mapData";
    std::filesystem::create_directories(maps);
    std::filesystem::copy_file(DM_TEST_DATA_DIR "/maps/play_clear.json", maps / (std::to_string(kClearStage) + ".json"));
    std::filesystem::copy_file(DM_TEST_DATA_DIR "/maps/play_crash.json", maps / (std::to_string(kCrashStage) + ".json"));
    Resources::ClearRoots();
    Resources::AddRoot((dataDir_ / "maps").string());
    Resources::AddRoot(DM_ASSETS_DIR);
    Resources::AddRoot(DM_GENERATED_ASSETS_DIR);
    MainManager::Instance()->GetUserInfo().carIndex = 0;
    Time::SetTimeScale(1.0f);
  }
  void TearDown() override {
    Input::Reset();
    Physics::ResetLayerCollisionMatrix();
    Time::SetTimeScale(1.0f);
    GameTest::TearDown();
  }

  void Frames(int n) { rt_.RunFrames(n, kFrame); }
  GameView* View() const {
    GameObject* object = GameObject::Find("GameView");
    return object != nullptr ? object->GetComponent<GameView>() : nullptr;
  }
  GameObject* Bus() const {
    GameObject* player = GameObject::Find("Player");
    return player != nullptr && player->transform()->childCount() > 0 ? player->transform()->GetChild(0)->gameObject()
                                                                      : nullptr;
  }
  float BusZ() const { return Bus()->transform()->position().z; }
  float Speed() const { return glm::length(Bus()->GetComponent<Rigidbody>()->velocity()); }

  void Hold(dm::Key key, bool down) { Input::InjectKey(key, down); }
  void Tap(dm::Key key) {
    Hold(key, true);
    Frames(1);
    Hold(key, false);
    Frames(1);
  }
  // Runs frames until `done` holds; false when it did not within `seconds`.
  template <class Pred>
  bool RunUntil(Pred done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      rt_.Tick(kFrame);
    }
    return done();
  }

  // Loads the game scene for a stage as the lobby does and starts play from its preview.
  GameView* Play(int stage) {
    SceneLoader::Instance()->SceneLoad(SceneLoader::kGame, stage, GameMode::GM_STAGE, false);
    const bool shown = RunUntil(
        [&] { return View() != nullptr && View()->gamePhase() == GamePhase::GP_START && UIManager::Instance()->IsTopView("CameraMovePopup"); },
        20.0f);
    EXPECT_TRUE(shown) << "the stage was not built and previewed";
    if (!shown) return nullptr;
    Frames(30);
    Tap(dm::Key::Escape);  // the back key ends the preview
    EXPECT_EQ(View()->gamePhase(), GamePhase::GP_PLAYING);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Frames(30);  // the bus settles on its springs
    return View();
  }
};

TEST_F(GameViewPlayTest, ArrowsACrossingAndACoinThenParkingInGearThreeClearTheStage) {
  GameView* view = Play(kClearStage);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(Bus(), nullptr);
  EXPECT_EQ(view->remainMissionCountMax(), 2);  // the arrows ride on the crossing
  MainManager* main = MainManager::Instance();
  const int gold = main->GetUserGold();
  ASSERT_TRUE(main->GetStageCoinIsRemain(kClearStage, 0));

  // Up the road on the accelerator, through the arrows, the crossing and the coin.
  Hold(dm::Key::X, true);
  ASSERT_TRUE(RunUntil([&] { return BusZ() > kSlotZ - 22.0f; }, 20.0f));
  Hold(dm::Key::X, false);
  EXPECT_EQ(view->remainMissionCount(), 1) << "the crossing was not done on the way";
  EXPECT_EQ(main->GetUserGold(), gold + MetaInfo::stageCoin);
  EXPECT_FALSE(main->GetStageCoinIsRemain(kClearStage, 0));

  // Roll on slowly into the slot and stop in its middle.
  ASSERT_TRUE(RunUntil(
      [&] {
        const bool tooFast = Speed() > 3.0f;
        Hold(dm::Key::Z, tooFast);
        return BusZ() > kSlotZ - 0.8f;
      },
      30.0f));
  Hold(dm::Key::Z, true);
  ASSERT_TRUE(RunUntil([&] { return Speed() < 0.05f; }, 10.0f));
  Frames(10);
  EXPECT_TRUE(view->isOnParkingArea());
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);  // parked, not yet in park
  Hold(dm::Key::Z, false);

  Tap(dm::Key::Alpha4);  // gear position 3
  ASSERT_TRUE(RunUntil([&] { return view->gamePhase() == GamePhase::GP_GAMEEND; }, 3.0f));
  EXPECT_EQ(view->remainMissionCount(), 0);
  EXPECT_EQ(view->GetCrashCount(), 0);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(main->GetStageStar(kClearStage), 2);  // both lives, no star
}

TEST_F(GameViewPlayTest, TwoCrashesIntoAWallFailTheStage) {
  GameView* view = Play(kCrashStage);
  ASSERT_NE(view, nullptr);

  Hold(dm::Key::X, true);
  ASSERT_TRUE(RunUntil([&] { return view->GetCrashCount() == 1; }, 10.0f)) << "the bus never hit the wall";
  Hold(dm::Key::X, false);
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);
  EXPECT_EQ(view->LivesLeft(), 1);

  // Back off, then into the wall once more.
  Tap(dm::Key::Alpha3);  // reverse
  Hold(dm::Key::X, true);
  Frames(90);
  Hold(dm::Key::X, false);
  EXPECT_EQ(view->GetCrashCount(), 1);
  Tap(dm::Key::Alpha1);  // forward
  Hold(dm::Key::X, true);
  ASSERT_TRUE(RunUntil([&] { return view->gamePhase() == GamePhase::GP_GAMEEND; }, 10.0f));
  Hold(dm::Key::X, false);
  EXPECT_EQ(view->GetCrashCount(), 2);
  EXPECT_EQ(view->LivesLeft(), 0);
  EXPECT_EQ(view->remainMissionCount(), 1);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const auto& events = AdaptManager::Instance()->firebaseEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "StageResult");
}

// A bus that leaves the stage over its edge comes back to its start with one crash, so the
// game never hangs on a bus falling for ever.
TEST_F(GameViewPlayTest, ABusFallenOffTheStageComesBackWithACrash) {
  GameView* view = Play(kCrashStage);
  ASSERT_NE(view, nullptr);
  const glm::vec3 start = Bus()->transform()->position();
  Bus()->transform()->SetPosition(start + glm::vec3(200.0f, -30.0f, 0.0f));
  Frames(5);
  EXPECT_EQ(view->GetCrashCount(), 1);
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_PLAYING);
  Frames(30);
  EXPECT_LT(glm::distance(Bus()->transform()->position(), start), 0.5f);
  EXPECT_LT(Speed(), 0.5f);
}

}  // namespace
}  // namespace dm::game
