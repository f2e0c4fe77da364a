// The autopilot's planning on a car park laid out in code: 100 x 60 m, two rows of parked
// buses with one free bay in each, the bus starting at one end. Measures the distance field
// of the occupancy grid, a search into a bay that needs a turn and a reverse, and a whole
// route (an arrow, a coin and the bay). Counters: search expansions and path length.
#include <benchmark/benchmark.h>

#include "qa/autopilot/HybridAStar.h"
#include "qa/autopilot/OccupancyGrid.h"
#include "qa/autopilot/RoutePlanner.h"

namespace {

using dm::game::BusShape;
using dm::game::OccupancyGrid;
using dm::game::Pose2;
using dm::game::RoutePlanner;
using dm::game::RouteSettings;
using dm::game::StageTarget;
using dm::game::TargetKind;

constexpr float kPi = 3.14159265f;
constexpr float kBayWidth = 4.0f;

// Rows of parked buses across x at z = 20 and z = 45, each bay 4 m wide; bay 12 of each
// row is free. A wall runs round the lot.
OccupancyGrid CarPark() {
  OccupancyGrid grid;
  grid.Reset(-50.0f, -10.0f, 50.0f, 60.0f, 0.25f, true);
  grid.FillRect({0.0f, 25.0f}, {49.0f, 34.0f}, 0.0f, false);
  for (float rowZ : {20.0f, 45.0f}) {
    for (int bay = 0; bay < 24; ++bay) {
      if (bay == 12) continue;
      const float x = -46.0f + kBayWidth * static_cast<float>(bay);
      grid.FillRect({x, rowZ}, {1.25f, 5.2f}, 0.0f, true);
    }
  }
  grid.ComputeDistances();
  return grid;
}

StageTarget FreeBay(float rowZ, float heading) {
  StageTarget slot;
  slot.kind = TargetKind::Slot;
  slot.centre = {-46.0f + kBayWidth * 12.0f, rowZ};
  slot.half = {1.9f, 6.0f};
  slot.heading = heading;
  slot.name = "bay";
  return slot;
}

void BM_GridDistances(benchmark::State& state) {
  OccupancyGrid grid = CarPark();
  for (auto _ : state) {
    grid.ComputeDistances();
    benchmark::DoNotOptimize(grid.Distance(0.0f, 0.0f));
  }
  state.counters["cells"] = static_cast<double>(grid.width()) * grid.height();
}
BENCHMARK(BM_GridDistances)->Unit(benchmark::kMillisecond);

// The far row's bay facing back toward the start: drive round, turn and back in.
void BM_PlanIntoBayInReverse(benchmark::State& state) {
  const OccupancyGrid grid = CarPark();
  const BusShape shape;
  RoutePlanner planner(grid, shape, RouteSettings{});
  const StageTarget bay = FreeBay(45.0f, kPi);
  double points = 0.0;
  int expansions = 0;
  for (auto _ : state) {
    std::vector<dm::game::PathPoint> path;
    Pose2 parked;
    expansions = 0;
    const bool found = planner.PlanIntoSlot(Pose2{-40.0f, 0.0f, kPi / 2}, 0, bay, path, parked, expansions);
    if (!found) state.SkipWithError("no way into the bay");
    points = static_cast<double>(path.size());
  }
  state.counters["expansions"] = expansions;
  state.counters["path_m"] = points * 0.3;
}
BENCHMARK(BM_PlanIntoBayInReverse)->Unit(benchmark::kMillisecond);

// A whole route: an arrow in the aisle, a coin near it, then the near row's bay forward.
void BM_PlanRoute(benchmark::State& state) {
  const OccupancyGrid grid = CarPark();
  const BusShape shape;
  RoutePlanner planner(grid, shape, RouteSettings{});
  StageTarget arrow;
  arrow.kind = TargetKind::Arrow;
  arrow.centre = {-10.0f, 32.0f};
  arrow.half = {2.0f, 1.0f};
  arrow.heading = kPi / 2;
  StageTarget coin;
  coin.kind = TargetKind::Coin;
  coin.centre = {10.0f, 33.0f};
  coin.half = {1.2f, 1.2f};
  const std::vector<StageTarget> missions{arrow, FreeBay(20.0f, kPi)};
  int expansions = 0;
  for (auto _ : state) {
    const dm::game::RoutePlan plan = planner.Plan(Pose2{-40.0f, 0.0f, kPi / 2}, 0, missions, {coin});
    if (!plan.ok) state.SkipWithError(plan.detail.c_str());
    expansions = plan.expansions;
  }
  state.counters["expansions"] = expansions;
}
BENCHMARK(BM_PlanRoute)->Unit(benchmark::kMillisecond);

}  // namespace
