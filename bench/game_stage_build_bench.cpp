// Building a 300-entry stage headless with the real templates: 100 ground tiles (10 x 10),
// the bus, 150 obstacles and pickups and 49 missions, then the decoration round the ground.
// Reports the frames the build is spread over (the adaptive budget), the wall time of a
// whole build and the longest single frame, which is what the loading popup would feel.
// DM_BENCH_FRAMES=1 prints every frame's time; DM_BENCH_LOG=1 shows the log.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/resources/Resources.h"
#include "game/progress/FileManager.h"
#include "game/stage/GameScene.h"
#include "game/stage/StageMap.h"

namespace {

using dm::game::GSE_MainClass;
using dm::game::GSE_SubClass;

GSE_SubClass Entry(const std::string& name, float x, float z, float yaw = 0.0f) {
  GSE_SubClass e;
  e.Name = name;
  e.Transform = {dm::game::ToMapInt(x), 0, dm::game::ToMapInt(z), 0, dm::game::ToMapInt(yaw), 0, 10, 10, 10};
  return e;
}

std::string Numbered(const std::string& base, int i) { return i == 0 ? base : base + " (" + std::to_string(i) + ")"; }

GSE_MainClass ThreeHundredEntries() {
  GSE_MainClass map;
  for (int i = 0; i < 100; ++i) map.InGamePlane.push_back(Entry(Numbered("Ground", i), 40.0f * (i % 10), 40.0f * (i / 10)));
  map.InGamePlayer.push_back(Entry("PlayerCar", 0.0f, -8.0f));
  for (int i = 0; i < 150; ++i) {
    const float x = 4.0f + 2.4f * static_cast<float>(i % 150);
    if (i % 5 == 0) {
      map.InGameObject.push_back(Entry(Numbered("Item_Coin", i / 5), x, 60.0f));
    } else {
      map.InGameObject.push_back(Entry(Numbered("Cone", i), x, 100.0f + 6.0f * static_cast<float>(i % 4)));
    }
  }
  for (int i = 0; i < 49; ++i) {
    const std::string name = (i % 7 == 6) ? Numbered("ParkingArea", i / 7) : Numbered("ArrowMObject", i);
    map.InGameMissionObject.push_back(Entry(name, 20.0f + 7.0f * static_cast<float>(i % 7), 20.0f + 40.0f * (i / 7.0f)));
  }
  return map;
}

// A stage number that has no map of its own among the assets.
constexpr int kStage = 399;

void BM_BuildStage300(benchmark::State& state) {
  dm::Log::SetQuiet(getenv("DM_BENCH_LOG") == nullptr);
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("dm_stage_build_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "assets" / "Json" / "mapData");
  std::filesystem::create_directories(root / "data");
  std::ofstream(root / "assets" / "Json" / "mapData" / "399.json") << dm::game::StageMapToJson(ThreeHundredEntries());
  dm::game::FileManager::SetBaseFolder((root / "data").string());
  dm::DataFolder::SetOverride((root / "data").string());
  // The in-game view and the loading popup stand empty (the first root wins), so that the
  // numbers are the build's alone and no preview starts after it.
  std::filesystem::create_directories(root / "assets" / "UI" / "View");
  std::filesystem::create_directories(root / "assets" / "UI" / "Popup");
  std::ofstream(root / "assets" / "UI" / "View" / "GameView.prefab") << R"({"name": "GameView"})";
  std::ofstream(root / "assets" / "UI" / "Popup" / "LoadingPopup.prefab") << R"({"name": "LoadingPopup"})";
  dm::Resources::ClearRoots();
  dm::Resources::AddRoot((root / "assets").string());
  dm::Resources::AddRoot(DM_ASSETS_DIR);
  dm::Resources::Refresh();
  dm::Runtime rt;
  dm::app::SetUp(rt, {});
  dm::GameObject* gameRoot = dm::GameObject::Create("GameRoot");
  auto* scene = dm::GameObject::Create("UIRoot")->AddComponent<dm::game::GameScene>();
  // Slices of real work, as in the window.
  dm::game::GameScene::SetWorkClock(&dm::game::GameScene::SteadySeconds);
  using Clock = std::chrono::steady_clock;
  struct BuildFrames {
    int frames = 0;
    double longestMs = 0.0;
    double lastMs = 0.0;  // the frame that decorates the ground and hands over
  };
  const auto buildOnce = [&] {
    BuildFrames out;
    const auto measure = [&](const auto& work) {
      const auto begin = Clock::now();
      work();
      out.lastMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
      out.longestMs = std::max(out.longestMs, out.lastMs);
      if (getenv("DM_BENCH_FRAMES")) std::fprintf(stderr, "frame %d %.2f ms\n", out.frames, out.lastMs);
      ++out.frames;
    };
    measure([&] { scene->StartCoroutine(scene->SetStage(dm::game::GameMode::GM_STAGE, kStage)); });
    while (!scene->buildStats().finished && out.frames < 1000) measure([&] { rt.Tick(1.0f / 60.0f); });
    rt.Tick(1.0f / 60.0f);  // the routine's last frame
    return out;
  };
  // A game scene arrives empty: the last stage goes with the old scene, outside the build.
  const auto clearStage = [&] {
    for (dm::Transform* group : gameRoot->transform()->children()) {
      while (group->childCount() > 0) dm::DestroyImmediate(group->GetChild(0)->gameObject());
    }
    rt.Tick(1.0f / 60.0f);
  };
  buildOnce();  // templates loaded once, as after the first stage of a session
  BuildFrames last;
  double longestMs = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    clearStage();
    state.ResumeTiming();
    last = buildOnce();
    longestMs = std::max(longestMs, last.longestMs);
    if (scene->buildStats().placed != 300) {
      state.SkipWithError(("placed " + std::to_string(scene->buildStats().placed) + " of 300").c_str());
      break;
    }
  }
  const int frames = last.frames;
  const int decorations = scene->buildStats().decorations;
  state.counters["longestFrameMs"] = longestMs;
  state.counters["decorateFrameMs"] = last.lastMs;
  state.counters["frames"] = frames;
  state.counters["decorations"] = decorations;
  dm::game::GameScene::SetWorkClock(nullptr);
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_BuildStage300)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
