// How long the record serializer takes on the game's largest texts: a big stage map (read once
// while the stage loads; does it fit in one frame?) and the drive-sample window sent and
// received every 0.25 s in a race.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/FieldVisitor.h"
#include "engine/json/JsonUtility.h"

namespace {

// Times dm::JsonUtility in both directions on data built in memory. Each record names its members
// in Fields, and nested records are reached through the vectors that hold them. StageMapText and
// FiveSamples prepare the input before the timed loop starts, so the loops measure conversion
// plus, when reading, the making and freeing of the target record.
struct PlacedObject {
  std::string Name;
  std::vector<std::int32_t> Transform;
  std::vector<std::int32_t> Option;
  void Fields(dm::FieldVisitor& v) {
    v.Field("Name", Name);
    v.Field("Transform", Transform);
    v.Field("Option", Option);
  }
};

struct StageMap {
  std::vector<PlacedObject> InGamePlane;
  std::vector<PlacedObject> InGameObject;
  std::vector<PlacedObject> InGamePlayer;
  std::vector<PlacedObject> InGameMissionObject;
  void Fields(dm::FieldVisitor& v) {
    v.Field("InGamePlane", InGamePlane);
    v.Field("InGameObject", InGameObject);
    v.Field("InGamePlayer", InGamePlayer);
    v.Field("InGameMissionObject", InGameMissionObject);
  }
};

struct Point {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  void Fields(dm::FieldVisitor& v) {
    v.Field("x", x);
    v.Field("y", y);
    v.Field("z", z);
  }
};

struct DriveWindow {
  std::int32_t length = 0;
  std::int32_t carIndex = -1;
  std::int32_t gameClearFrame = -1;
  std::int32_t gameOverFrame = -1;
  std::vector<Point> listPosition;
  std::vector<Point> listEulerAngles;
  void Fields(dm::FieldVisitor& v) {
    v.Field("length", length);
    v.Field("carIndex", carIndex);
    v.Field("gameClearFrame", gameClearFrame);
    v.Field("gameOverFrame", gameOverFrame);
    v.Field("listPosition", listPosition);
    v.Field("listEulerAngles", listEulerAngles);
  }
};

// A map with `entries` placed objects, numbers shaped like real ones (tenths of units).
std::string StageMapText(int entries) {
  StageMap map;
  for (int i = 0; i < entries; ++i) {
    PlacedObject entry;
    entry.Name = "Object_Cone (" + std::to_string(i) + ")";
    // The product is taken first, then the remainder, so positions stay within -2000 to 1999 and
    // yaw within 0 to 3599. Entry 100 gets x = 1700, z = -700 and yaw 1800, which is 180 degrees
    // in tenths.
    entry.Transform = {i * 37 % 4000 - 2000, 0, i * 53 % 4000 - 2000,  // position
                       0, i * 90 % 3600, 0,                         // angles
                       10, 10, 10};                                 // scale
    if (i % 10 == 0) entry.Option = {25, 10, 150};
    (i % 3 == 0 ? map.InGamePlane : map.InGameObject).push_back(entry);
  }
  // The player comes on top of `entries`: an argument of 1000 gives 334 planes, 666 objects and
  // this one.
  map.InGamePlayer.push_back({"PlayerCar", {0, 0, 0, 0, 0, 0, 10, 10, 10}, {}});
  return dm::JsonUtility::ToJson(map);
}

void BM_ReadStageMap(benchmark::State& state) {
  const std::string text = StageMapText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A new map on each pass, so that every read fills empty vectors instead of reusing the
    // capacity of the last one.
    StageMap map;
    benchmark::DoNotOptimize(dm::JsonUtility::FromJson(text, map));
    benchmark::DoNotOptimize(map.InGameObject.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadStageMap)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

DriveWindow FiveSamples() {
  DriveWindow window;
  window.length = 120;
  for (int i = 0; i < 5; ++i) {
    // Fractional values give the writer digits to format: sample 2 has x = 125.45678 and z =
    // -89.125.
    window.listPosition.push_back({123.45678f + i, 0.5f, -87.125f - i});
    window.listEulerAngles.push_back({0.0f, 2734.5623f + i, 3599.9f});
  }
  return window;
}

void BM_WriteDriveWindow(benchmark::State& state) {
  const DriveWindow window = FiveSamples();
  for (auto _ : state) benchmark::DoNotOptimize(dm::JsonUtility::ToJson(window));
}
BENCHMARK(BM_WriteDriveWindow)->Unit(benchmark::kMicrosecond);

void BM_ReadDriveWindow(benchmark::State& state) {
  // The text comes from the writer itself, so the reader is timed on exactly the layout that
  // ToJson produces.
  const std::string text = dm::JsonUtility::ToJson(FiveSamples());
  for (auto _ : state) {
    DriveWindow window;
    benchmark::DoNotOptimize(dm::JsonUtility::FromJson(text, window));
  }
}
BENCHMARK(BM_ReadDriveWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
