/*
 * Builds one continuous drive through a list of stage targets by chaining hybrid A* searches over
 * the occupancy grid. Plan settles the visiting order with OrderVisits, then walks it, starting
 * each leg at the last pose and direction of the path so far. Ordinary targets go to PlanLeg,
 * which aims for an area; a slot goes to PlanIntoSlot, which aims for an exact pose and ends the
 * drive. The legs share one deadline, set before the first search, and one output path that grows
 * only when a leg succeeds.
 */
#include "qa/autopilot/RoutePlanner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace dm::game {

namespace {

constexpr float kPi = 3.14159265f;

float Leg(const glm::vec2& a, const glm::vec2& b) { return glm::length(a - b); }

// How far into a trigger the bus's centre line must reach: the body is wide, so the centre
// line may stay this far outside the trigger and the body still touches it.
float BodyReach(TargetKind kind, float halfWidth) {
  // With a half width of 1.25 m a coin's area grows by about 0.69 m and an arrow's by about 0.56 m
  // on each side.
  switch (kind) {
    case TargetKind::Coin:
    case TargetKind::Life:
    case TargetKind::Star:
      return halfWidth * 0.55f;
    case TargetKind::Arrow:
    case TargetKind::Crossing:
      return halfWidth * 0.45f;
    case TargetKind::Slot:
      return 0.0f;
  }
  return 0.0f;
}

}  // namespace

// Greedy insertion: missions keep their order and pickups are placed one at a time as given, so a
// later pickup is measured against a route that already holds the earlier ones. Distances are
// straight lines that ignore obstacles. Kinds other than star, coin and life keep a limit of 0 and
// are left out.
std::vector<StageTarget> OrderVisits(const glm::vec2& start, const std::vector<StageTarget>& missions,
                                     const std::vector<StageTarget>& pickups, const RouteSettings& settings) {
  std::vector<StageTarget> visits = missions;
  for (const StageTarget& pickup : pickups) {
    float limit = 0.0f;
    if (pickup.kind == TargetKind::Star) limit = std::numeric_limits<float>::max();
    if (pickup.kind == TargetKind::Coin) limit = settings.coinDetour;
    if (pickup.kind == TargetKind::Life) limit = settings.wantLife ? settings.lifeDetour : 0.0f;
    if (limit <= 0.0f) continue;
    // Cheapest place: between two consecutive points of the route (or at its end).
    float bestCost = std::numeric_limits<float>::max();
    size_t bestAt = visits.size();
    glm::vec2 previous = start;
    // A drive ends parked in the last slot: pickups come before it.
    size_t last = visits.size();
    for (size_t i = 0; i < visits.size(); ++i) {
      if (visits[i].kind == TargetKind::Slot) last = i;
    }
    // Index i means insertion before visits[i], so `last` itself is a valid place: right before
    // the last slot, or at the very end when there is no slot.
    for (size_t i = 0; i <= last; ++i) {
      float cost = 0.0f;
      if (i < visits.size()) {
        // The extra length of going by way of the pickup: from (0, 0) to (10, 0) past (5, 3) it is
        // 5.83 + 5.83 - 10 = 1.66 m.
        cost = Leg(previous, pickup.centre) + Leg(pickup.centre, visits[i].centre) - Leg(previous, visits[i].centre);
      } else {
        cost = Leg(previous, pickup.centre);
      }
      if (cost < bestCost) {
        bestCost = cost;
        bestAt = i;
      }
      if (i < visits.size()) previous = visits[i].centre;
    }
    if (bestCost <= limit) visits.insert(visits.begin() + static_cast<std::ptrdiff_t>(bestAt), pickup);
  }
  return visits;
}

RoutePlanner::RoutePlanner(const OccupancyGrid& grid, const BusShape& shape, const RouteSettings& settings)
    : grid_(grid), shape_(shape), settings_(settings) {}

// With referenceZ -2.75 and a slot centre of (10, 20), heading 0 gives (10, 17.25) and heading pi
// gives (10, 22.75). The y of the centre holds world z.
Pose2 RoutePlanner::ParkedPose(const StageTarget& slot, float heading) const {
  // The bus's origin on the slot's centre; the reference point sits on the bus's axis.
  Pose2 pose;
  pose.heading = heading;
  pose.x = slot.centre.x + std::sin(heading) * shape_.referenceZ;
  pose.z = slot.centre.y + std::cos(heading) * shape_.referenceZ;
  return pose;
}

// Searches with the full margin first and passes closer to obstacles only when that fails. `out`
// changes only on success, while `expansions` also counts the failed attempts.
bool RoutePlanner::PlanLeg(const Pose2& start, int startDirection, const StageTarget& target,
                           std::vector<PathPoint>& out, int& expansions) {
  PlanGoal goal;
  goal.kind = PlanGoal::Kind::Area;
  goal.areaCentre = target.centre;
  const float reach = BodyReach(target.kind, shape_.halfWidth);
  goal.areaHalf = target.half + glm::vec2(reach);
  goal.areaHeading = target.heading;
  for (float margin : {settings_.planner.margin, settings_.planner.margin * 0.5f, 0.05f}) {
    PlannerSettings s = settings_.planner;
    // Read again for each attempt, so a retry gets only the time its predecessors left.
    s.maxSeconds = SecondsLeft(s.maxSeconds);
    s.margin = margin;
    HybridAStar search(grid_, shape_, s);
    PlanResult result = search.Plan(start, goal, startDirection);
    expansions += result.expansions;
    if (result.found) {
      // When a path already exists, the new leg's first point is the pose it ended on, so it is
      // dropped to avoid a duplicate.
      out.insert(out.end(), result.path.begin() + (out.empty() ? 0 : 1), result.path.end());
      return true;
    }
  }
  return false;
}

// Compares the ways in at one margin and keeps the cheapest; a smaller margin is tried only if
// none worked, even if it might give a shorter drive. `parked` is written only when a way in is
// found.
bool RoutePlanner::PlanIntoSlot(const Pose2& start, int startDirection, const StageTarget& slot,
                                std::vector<PathPoint>& out, Pose2& parked, int& expansions) {
  struct Option {
    float heading;
    int entry;  // +1 drive in forward, -1 back in
  };
  std::vector<Option> options{{slot.heading, 1}, {slot.heading, -1}};
  if (!slot.directed) {
    options.push_back({slot.heading + kPi, 1});
    options.push_back({slot.heading + kPi, -1});
  }
  float bestCost = std::numeric_limits<float>::max();
  std::vector<PathPoint> bestPath;
  const float lineMargin = std::min(0.1f, settings_.planner.margin);
  for (float margin : {settings_.planner.margin, settings_.planner.margin * 0.5f, 0.05f}) {
    for (const Option& option : options) {
      const Pose2 end = ParkedPose(slot, WrapAngle(option.heading));
      for (float approach : {11.0f, 8.0f, 14.0f, 6.0f}) {
        // The approach pose: `approach` metres before the slot along the way in.
        Pose2 from = end;
        // For heading 0 and an approach of 11 m, driving in starts at z - 11 and backing in at z +
        // 11. The heading is the parked one in both cases, as the straight run does not turn the
        // bus.
        from.x -= std::sin(end.heading) * approach * static_cast<float>(option.entry);
        from.z -= std::cos(end.heading) * approach * static_cast<float>(option.entry);
        std::vector<PathPoint> line;
        // Both checks on the straight run come before the search, so no search time goes to an
        // approach that cannot be finished.
        if (!grid_.PoseFree(from, shape_, lineMargin)) continue;
        if (!StraightPath(grid_, shape_, lineMargin, from, approach, option.entry, line)) {
          // The last metres may brush the slot's own lines and neighbours: allow a closer pass.
          line.clear();
          if (!StraightPath(grid_, shape_, 0.0f, from, approach, option.entry, line)) continue;
        }
        PlanGoal goal;
        goal.kind = PlanGoal::Kind::Pose;
        goal.pose = from;
        goal.positionTolerance = 0.5f;
        goal.headingTolerance = 0.08f;
        goal.arriveDirection = option.entry;
        PlannerSettings s = settings_.planner;
        s.maxSeconds = SecondsLeft(s.maxSeconds);
        s.margin = margin;
        // Close to the slot the bus may pass nearer to its neighbours.
        s.goalMargin = lineMargin;
        s.maxExpansions = settings_.planner.maxExpansions * 2;
        HybridAStar search(grid_, shape_, s);
        PlanResult result = search.Plan(start, goal, startDirection);
        expansions += result.expansions;
        if (!result.found) continue;
        // The search's cost ends at the approach pose, so the straight run is added here, weighted
        // for reverse, plus a direction switch if the search arrived moving the other way.
        float cost = result.cost + approach * (option.entry < 0 ? s.reverseCost : 1.0f);
        if (result.path.size() > 1 && result.path.back().direction != option.entry) cost += s.switchCost;
        if (cost >= bestCost) continue;
        bestCost = cost;
        bestPath = result.path;
        // Straight in along the slot's axis from the approach pose (the search arrives
        // within a hand's breadth of it; the tracker closes the gap on the way in).
        for (PathPoint p : line) bestPath.push_back(p);
        parked = end;
        // Lengths are tried in the order 11, 8, 14, 6; the first that beats the best cost so far
        // settles this option.
        break;  // the shortest approach that works for this option
      }
    }
    if (!bestPath.empty()) break;
  }
  if (bestPath.empty()) return false;
  out.insert(out.end(), bestPath.begin() + (out.empty() ? 0 : 1), bestPath.end());
  return true;
}

float RoutePlanner::SecondsLeft(float cap) const {
  if (deadline_ == std::chrono::steady_clock::time_point{}) return cap;
  const float left = std::chrono::duration<float>(deadline_ - std::chrono::steady_clock::now()).count();
  // Clamped at 0 because the deadline may already have passed.
  return std::clamp(left, 0.0f, cap);
}

// On failure `ok` stays false and `detail` says why, while `path` and `visits` keep the legs
// planned so far.
RoutePlan RoutePlanner::Plan(const Pose2& start, int startDirection, const std::vector<StageTarget>& missions,
                             const std::vector<StageTarget>& pickups) {
  RoutePlan plan;
  if (!grid_.usable()) {
    plan.detail = "the stage's ground is not finite or wider than " + std::to_string(static_cast<int>(OccupancyGrid::kMaxExtent)) + " m";
    return plan;
  }
  if (!ShapeUsable(shape_) || !PoseFinite(start)) {
    plan.detail = "the bus has no usable size or position";
    return plan;
  }
  deadline_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<float>(settings_.maxSeconds));
  std::vector<StageTarget> visits = OrderVisits({start.x, start.z}, missions, pickups, settings_);
  Pose2 pose = start;
  int direction = startDirection;
  for (const StageTarget& target : visits) {
    if (SecondsLeft(settings_.maxSeconds) <= 0.0f) {
      plan.detail = "the search ran past its " + std::to_string(static_cast<int>(settings_.maxSeconds)) + " s budget";
      return plan;
    }
    const size_t before = plan.path.size();
    // The first slot reached ends the plan; visits after it are not searched.
    if (target.kind == TargetKind::Slot) {
      Pose2 parked;
      if (!PlanIntoSlot(pose, direction, target, plan.path, parked, plan.expansions)) {
        plan.detail = "no way into the slot " + target.name;
        return plan;
      }
      plan.visits.push_back(target);
      plan.endsInSlot = true;
      plan.slot = target;
      plan.slotPose = parked;
      plan.ok = true;
      return plan;
    }
    if (!PlanLeg(pose, direction, target, plan.path, plan.expansions)) {
      const bool optional = target.kind == TargetKind::Coin || target.kind == TargetKind::Life ||
                            target.kind == TargetKind::Arrow || target.kind == TargetKind::Star;
      // Pose and direction stay as they were, so the next leg starts from the same place as the
      // skipped one.
      if (optional) continue;  // go on without it
      plan.detail = "no way to " + target.name;
      return plan;
    }
    plan.visits.push_back(target);
    if (plan.path.size() > before) {
      pose = plan.path.back().pose;
      direction = plan.path.back().direction;
    }
  }
  plan.ok = !plan.visits.empty();
  if (!plan.ok) plan.detail = "nothing left to drive to";
  return plan;
}

}  // namespace dm::game
