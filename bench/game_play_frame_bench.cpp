// One frame of play, headless: the hand-made highway stage (the car generator sends traffic
// down its lanes) is loaded the way the lobby loads it, the preview is closed with the back
// key, and the bus drives on the held accelerator. Each iteration is one runtime frame at
// 1/60 s: input, the game's components, the traffic, the physics step and the tweens.
// Nothing draws (no GL context), so this is the game's logic and physics alone.
// DM_BENCH_LOG=1 shows the log.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/resources/Resources.h"
#include "game/objects/HighwayCarGenerator.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameView.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/UIManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A stage number with no map of its own: the highway map is copied in under it.
constexpr int kStage = 398;
// Frames measured: ten seconds of play, short of the bus leaving the road.
constexpr int kPlayFrames = 600;

dm::game::GameView* View() {
  dm::GameObject* object = dm::GameObject::Find("GameView");
  return object != nullptr ? object->GetComponent<dm::game::GameView>() : nullptr;
}

// The live cars the highway generator has sent: they drive as its children until their run ends.
int TrafficCount() {
  dm::GameObject* object = dm::GameObject::Find("Object");
  if (object == nullptr) return 0;
  int cars = 0;
  for (dm::Transform* child : object->transform()->children()) {
    if (child->gameObject()->GetComponent<dm::game::HighwayCarGenerator>() != nullptr) cars += child->childCount();
  }
  return cars;
}

// Where the player's bus is (the one child of the "Player" group).
glm::vec3 BusPosition() {
  dm::GameObject* player = dm::GameObject::Find("Player");
  if (player == nullptr || player->transform()->childCount() == 0) return glm::vec3(0.0f);
  return player->transform()->GetChild(0)->position();
}

template <class Pred>
bool RunUntil(dm::Runtime& rt, Pred done, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
    if (done()) return true;
    rt.Tick(kFrame);
  }
  return done();
}

void BM_PlayFrame(benchmark::State& state) {
  dm::Log::SetQuiet(getenv("DM_BENCH_LOG") == nullptr);
  setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("dm_play_frame_bench_" + std::to_string(::getpid()));
  fs::create_directories(root / "maps" / "Json" / "mapData");
  fs::create_directories(root / "data");
  fs::copy_file(fs::path(DM_ASSETS_DIR) / "Json" / "mapData" / "M01.json",
                root / "maps" / "Json" / "mapData" / (std::to_string(kStage) + ".json"),
                fs::copy_options::overwrite_existing);
  dm::game::FileManager::SetBaseFolder((root / "data").string());
  dm::DataFolder::SetOverride((root / "data").string());
  dm::Preferences::Close();

  {
    dm::Runtime rt;
    dm::Screen::Reset();
    dm::Input::Reset();
    dm::app::SetUp(rt, {dm::app::kInput | dm::app::kPointerEvents | dm::app::kPhysics | dm::app::kTweens |
                        dm::app::kAudio});
    dm::Resources::ClearRoots();
    dm::Resources::AddRoot((root / "maps").string());
    dm::Resources::AddRoot(DM_ASSETS_DIR);
    dm::Resources::Refresh();
    dm::game::MainManager::Instance()->GetUserInfo().carIndex = 0;
    dm::Time::SetTimeScale(1.0f);

    // Into the game scene and through the preview, as a player would.
    dm::game::SceneLoader::Instance()->SceneLoad(dm::game::SceneLoader::kGame, kStage, dm::game::GameMode::GM_STAGE,
                                                 false);
    const bool previewed = RunUntil(
        rt,
        [] {
          return View() != nullptr && View()->gamePhase() == dm::game::GamePhase::GP_START &&
                 dm::game::UIManager::Instance()->IsTopView("CameraMovePopup");
        },
        30.0f);
    if (!previewed) {
      state.SkipWithError("the stage was not built and previewed");
    } else {
      rt.RunFrames(30, kFrame);
      dm::Input::InjectKey(dm::Key::Escape, true);  // the back key ends the preview
      rt.Tick(kFrame);
      dm::Input::InjectKey(dm::Key::Escape, false);
      rt.Tick(kFrame);
      if (View()->gamePhase() != dm::game::GamePhase::GP_PLAYING) {
        state.SkipWithError("play did not start");
      } else {
        rt.RunFrames(30, kFrame);  // the bus settles on its springs
        dm::Input::InjectKey(dm::Key::X, true);  // the accelerator, held from here on
        const glm::vec3 busStart = BusPosition();
        int stillPlaying = 0;
        int mostTraffic = 0;
        for (auto _ : state) {
          rt.Tick(kFrame);
          state.PauseTiming();
          if (View()->gamePhase() == dm::game::GamePhase::GP_PLAYING) ++stillPlaying;
          mostTraffic = std::max(mostTraffic, TrafficCount());
          state.ResumeTiming();
        }
        dm::Input::InjectKey(dm::Key::X, false);
        state.counters["framesPlaying"] = stillPlaying;
        state.counters["mostTraffic"] = mostTraffic;
        state.counters["busMetres"] = glm::length(BusPosition() - busStart);
      }
    }
    dm::game::UIManager::Instance()->Cleanse();
  }
  dm::Preferences::Close();
  dm::DataFolder::SetOverride("");
  fs::remove_all(root);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(kPlayFrames);

}  // namespace
