// Cost of placing a stage object: instantiating a 50-object prefab under a group and
// destroying it again, as the stage builder and the traffic generator do.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/ResourceComponents.h"
#include "engine/resources/Resources.h"

namespace {

// A bus-like template: a root with 7 parts of 7 pieces each (1 + 7 + 42 = 50 objects),
// every one with a transform and a mesh.
std::string FiftyObjectPrefab() {
  std::string text = R"({"name": "Bus_Bench", "layer": "Player", "components": [{"type": "MeshFilter", "mesh": "primitive:box"}], "children": [)";
  for (int part = 0; part < 7; ++part) {
    if (part > 0) text += ",";
    text += R"({"name": "Part_)" + std::to_string(part) + R"(", "position": [0, 0, )" + std::to_string(part) +
            R"(], "rotation": [0, 90, 0], "components": [{"type": "MeshFilter", "mesh": "primitive:cylinder"}], "children": [)";
    for (int piece = 0; piece < 6; ++piece) {
      if (piece > 0) text += ",";
      text += R"({"name": "Piece_)" + std::to_string(piece) + R"(", "position": [0.5, 0, 0], "scale": [0.5, 0.5, 0.5],)" +
              R"( "components": [{"type": "MeshFilter", "mesh": "primitive:box"}]})";
    }
    text += "]}";
  }
  text += "]}";
  return text;
}

void BM_InstantiateAndDestroyPrefab(benchmark::State& state) {
  dm::Log::SetQuiet(true);
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("dm_prefab_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Prefabs");
  std::ofstream(root / "Prefabs" / "Bus_Bench.prefab") << FiftyObjectPrefab();
  dm::Resources::ClearRoots();
  dm::Resources::AddRoot(root.string());
  dm::RegisterResourceComponents();

  dm::Runtime rt;
  dm::GameObject* group = dm::GameObject::Create("Object");
  const auto prefab = dm::Resources::Load<dm::Prefab>("Prefabs/Bus_Bench");
  if (!prefab) {
    state.SkipWithError("the benchmark prefab did not load");
    return;
  }
  for (auto _ : state) {
    dm::GameObject* bus = dm::Instantiate(*prefab, group->transform());
    benchmark::DoNotOptimize(bus);
    dm::Destroy(bus);
    rt.Tick(1.0f / 60.0f);  // the end-of-frame destroy, as in play
  }
  state.counters["objects_left"] = static_cast<double>(rt.objectCount());  // the group only
  state.SetItemsProcessed(state.iterations() * 50);

  dm::Resources::ClearRoots();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_InstantiateAndDestroyPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace
