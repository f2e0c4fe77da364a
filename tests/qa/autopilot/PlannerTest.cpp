// The drive planner on small hand-made grids: straight into a slot, a slot that can only be
// backed into, a way around a wall, a way that does not exist, and the body check itself.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "qa/autopilot/HybridAStar.h"
#include "qa/autopilot/OccupancyGrid.h"
#include "qa/autopilot/RoutePlanner.h"
#include "qa/autopilot/StageScan.h"

namespace dm::game {
namespace {

constexpr float kPi = 3.14159265f;

// A 40 x 60 m yard with a border wall, 0.25 m cells.
OccupancyGrid Yard() {
  OccupancyGrid grid;
  grid.Reset(-20.0f, -10.0f, 20.0f, 50.0f, 0.25f, false);
  return grid;
}

// A bay of `width` metres from z = open to open + depth, open toward -z, walled on the
// other three sides.
void Bay(OccupancyGrid& grid, float x, float open, float width, float depth) {
  grid.FillRect({x - width * 0.5f - 0.3f, open + depth * 0.5f}, {0.3f, depth * 0.5f}, 0.0f, true);
  grid.FillRect({x + width * 0.5f + 0.3f, open + depth * 0.5f}, {0.3f, depth * 0.5f}, 0.0f, true);
  grid.FillRect({x, open + depth + 0.3f}, {width * 0.5f + 0.6f, 0.3f}, 0.0f, true);
}

bool PathFree(const OccupancyGrid& grid, const BusShape& shape, const std::vector<PathPoint>& path, float margin) {
  for (const PathPoint& p : path) {
    if (!grid.PoseFree(p.pose, shape, margin)) return false;
  }
  return true;
}

bool HasReverse(const std::vector<PathPoint>& path) {
  for (const PathPoint& p : path) {
    if (p.direction < 0) return true;
  }
  return false;
}

StageTarget SlotAt(float x, float z, float heading, bool directed) {
  StageTarget slot;
  slot.kind = TargetKind::Slot;
  slot.centre = {x, z};
  slot.half = {1.9f, 6.0f};
  slot.heading = heading;
  slot.directed = directed;
  slot.name = "slot";
  return slot;
}

TEST(OccupancyGridTest, TheBodyCheckSeesWallsAlongTheWholeBus) {
  OccupancyGrid grid = Yard();
  grid.FillRect({0.0f, 20.0f}, {5.0f, 0.3f}, 0.0f, true);  // a wall across x -5..5 at z 20
  grid.ComputeDistances();
  const BusShape shape;
  Pose2 pose;
  pose.z = 10.0f;
  EXPECT_TRUE(grid.PoseFree(pose, shape, 0.3f));
  pose.z = 13.0f;  // the front bumper (8 m ahead of the reference) pokes into the wall
  EXPECT_FALSE(grid.PoseFree(pose, shape, 0.0f));
  pose.z = 22.5f;  // the rear overhang reaches back over the wall
  EXPECT_FALSE(grid.PoseFree(pose, shape, 0.0f));
  pose = Pose2{9.0f, 20.0f, kPi / 2};  // beyond the wall's end, facing +x, clear of it
  EXPECT_TRUE(grid.PoseFree(pose, shape, 0.3f));
  pose.x = 6.0f;  // the rear overhang over the wall's end
  EXPECT_FALSE(grid.PoseFree(pose, shape, 0.0f));
  // Off the grid counts as blocked.
  EXPECT_FALSE(grid.PoseFree(Pose2{0.0f, 48.0f, 0.0f}, shape, 0.0f));
}

TEST(PlannerTest, DrivesForwardIntoASlotAhead) {
  OccupancyGrid grid = Yard();
  Bay(grid, 0.0f, 28.0f, 3.8f, 12.0f);
  grid.ComputeDistances();
  const BusShape shape;
  RoutePlanner planner(grid, shape, RouteSettings{});
  std::vector<PathPoint> path;
  Pose2 parked;
  int expansions = 0;
  ASSERT_TRUE(planner.PlanIntoSlot(Pose2{0.0f, 0.0f, 0.0f}, 0, SlotAt(0.0f, 34.0f, 0.0f, true), path, parked, expansions));
  EXPECT_FALSE(HasReverse(path));
  EXPECT_NEAR(path.back().pose.x, parked.x, 0.05f);
  EXPECT_NEAR(path.back().pose.z, parked.z, 0.05f);
  EXPECT_NEAR(WrapAngle(path.back().pose.heading), 0.0f, 0.01f);
  EXPECT_TRUE(PathFree(grid, shape, path, 0.0f));
}

TEST(PlannerTest, BacksIntoASlotThatFacesTheBus) {
  // The bay opens toward the bus, but the slot wants the bus facing out of it.
  OccupancyGrid grid = Yard();
  Bay(grid, 0.0f, 28.0f, 3.8f, 12.0f);
  grid.ComputeDistances();
  const BusShape shape;
  RoutePlanner planner(grid, shape, RouteSettings{});
  std::vector<PathPoint> path;
  Pose2 parked;
  int expansions = 0;
  // Parked facing -z (toward the opening and the bus): the only way is to back in.
  ASSERT_TRUE(planner.PlanIntoSlot(Pose2{0.0f, 0.0f, 0.0f}, 0, SlotAt(0.0f, 34.0f, kPi, true), path, parked, expansions));
  EXPECT_TRUE(HasReverse(path));
  EXPECT_EQ(path.back().direction, -1);
  EXPECT_NEAR(std::fabs(WrapAngle(path.back().pose.heading)), kPi, 0.01f);
  EXPECT_TRUE(PathFree(grid, shape, path, 0.0f));
}

TEST(PlannerTest, FindsTheWayAroundAWallAndReportsNoneWhenItIsClosed) {
  OccupancyGrid grid = Yard();
  grid.FillRect({-6.0f, 20.0f}, {14.0f, 0.3f}, 0.0f, true);  // a wall from x -20 to 8: gap on the right
  grid.ComputeDistances();
  const BusShape shape;
  PlanGoal goal;
  goal.kind = PlanGoal::Kind::Area;
  goal.areaCentre = {0.0f, 38.0f};
  goal.areaHalf = {1.5f, 1.5f};
  HybridAStar search(grid, shape, PlannerSettings{});
  const PlanResult around = search.Plan(Pose2{0.0f, 0.0f, 0.0f}, goal);
  ASSERT_TRUE(around.found);
  EXPECT_TRUE(PathFree(grid, shape, around.path, 0.0f));
  float rightmost = -100.0f;
  for (const PathPoint& p : around.path) rightmost = std::max(rightmost, p.pose.x);
  EXPECT_GT(rightmost, 8.0f) << "the drive goes through the gap";

  grid.FillRect({14.0f, 20.0f}, {6.0f, 0.3f}, 0.0f, true);  // close the gap
  grid.ComputeDistances();
  PlannerSettings quick;
  quick.maxExpansions = 40000;
  HybridAStar closed(grid, shape, quick);
  EXPECT_FALSE(closed.Plan(Pose2{0.0f, 0.0f, 0.0f}, goal).found);
}

TEST(PlannerTest, EndsWithNoPlanOnItsBudgetOrOnAHostileStage) {
  // A search that cannot succeed stops at its time budget: the goal's pen has a gap of 2.6 m,
  // wide enough for the grid's shortest way but too narrow for the bus and its margin.
  OccupancyGrid grid = Yard();
  grid.FillRect({0.0f, 38.0f}, {4.7f, 0.3f}, 0.0f, true);
  grid.FillRect({-2.7f, 32.0f}, {1.4f, 0.3f}, 0.0f, true);
  grid.FillRect({2.7f, 32.0f}, {1.4f, 0.3f}, 0.0f, true);
  grid.FillRect({-4.4f, 35.0f}, {0.3f, 3.0f}, 0.0f, true);
  grid.FillRect({4.4f, 35.0f}, {0.3f, 3.0f}, 0.0f, true);
  grid.ComputeDistances();
  PlanGoal goal;
  goal.kind = PlanGoal::Kind::Area;
  goal.areaCentre = {0.0f, 35.0f};
  goal.areaHalf = {0.5f, 0.5f};
  PlannerSettings hurried;
  hurried.maxExpansions = 1 << 30;
  hurried.maxSeconds = 0.0f;
  const PlanResult timedOut = HybridAStar(grid, BusShape{}, hurried).Plan(Pose2{0.0f, 0.0f, 0.0f}, goal);
  EXPECT_FALSE(timedOut.found);
  EXPECT_TRUE(timedOut.outOfTime) << timedOut.expansions << " expansions";
  EXPECT_LE(timedOut.expansions, 1024);

  // A flattened bus, a pose that is not a number, a ground that is not finite or too wide:
  // each is "no plan" at once, never a conversion of NaN or a grid without bound.
  BusShape flat;
  flat.halfWidth = 0.0f;
  const float nan = std::nanf("");
  EXPECT_FALSE(HybridAStar(grid, flat, PlannerSettings{}).Plan(Pose2{0.0f, 0.0f, 0.0f}, goal).found);
  EXPECT_FALSE(HybridAStar(grid, BusShape{}, PlannerSettings{}).Plan(Pose2{nan, 0.0f, 0.0f}, goal).found);
  RoutePlanner flatPlanner(grid, flat, RouteSettings{});
  EXPECT_EQ(flatPlanner.Plan(Pose2{}, 0, {SlotAt(0.0f, 34.0f, 0.0f, true)}, {}).detail,
            "the bus has no usable size or position");
  for (const float edge : {nan, std::numeric_limits<float>::infinity(), 1.0e6f}) {
    OccupancyGrid hostile;
    hostile.Reset(-edge, 0.0f, edge, 10.0f, 0.25f, false);
    EXPECT_FALSE(hostile.usable()) << edge;
    EXPECT_EQ(hostile.width(), 1);
    int cx = 0;
    int cz = 0;
    EXPECT_FALSE(hostile.CellOf(nan, 1.0e30f, cx, cz));
    RoutePlanner planner(hostile, BusShape{}, RouteSettings{});
    const RoutePlan plan = planner.Plan(Pose2{}, 0, {SlotAt(0.0f, 34.0f, 0.0f, true)}, {});
    EXPECT_FALSE(plan.ok);
    EXPECT_NE(plan.detail.find("not finite or wider than"), std::string::npos) << plan.detail;
  }
}

TEST(RouteOrderTest, TakesTheStarAlwaysAndCoinsOnlyWhenCheap) {
  std::vector<StageTarget> missions{SlotAt(0.0f, 60.0f, 0.0f, true)};
  StageTarget nearCoin;
  nearCoin.kind = TargetKind::Coin;
  nearCoin.centre = {2.0f, 30.0f};
  StageTarget farCoin = nearCoin;
  farCoin.centre = {40.0f, 30.0f};
  StageTarget star = farCoin;
  star.kind = TargetKind::Star;
  StageTarget life = nearCoin;
  life.kind = TargetKind::Life;
  RouteSettings settings;
  const auto visits = OrderVisits({0.0f, 0.0f}, missions, {nearCoin, farCoin, star, life}, settings);
  ASSERT_EQ(visits.size(), 3u) << "slot, near coin and star; no far coin, no life without a crash";
  EXPECT_EQ(visits.back().kind, TargetKind::Slot) << "the slot stays last";
  settings.wantLife = true;
  EXPECT_EQ(OrderVisits({0.0f, 0.0f}, missions, {life}, settings).size(), 2u);
}

}  // namespace
}  // namespace dm::game
