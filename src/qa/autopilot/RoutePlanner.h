#pragma once
// Turns the stage's targets into one drive: the missions in order up to the next parking
// slot (or the last mission), the star on the way, and coins and a life where they cost
// little extra. Each leg is searched from where the previous one ended; a slot is entered
// along its own axis, forward or in reverse, from an approach pose in front of or behind it.
#include <chrono>
#include <string>
#include <vector>

#include "qa/autopilot/HybridAStar.h"
#include "qa/autopilot/StageScan.h"

namespace dm::game {

struct RouteSettings {
  PlannerSettings planner;
  float coinDetour = 20.0f;  // extra metres a coin is worth
  float lifeDetour = 30.0f;  // extra metres a life is worth, when there is a crash to undo
  bool wantLife = false;
  // The whole drive's search budget; past it the plan ends with "no plan" and says so.
  float maxSeconds = 30.0f;
};

struct RoutePlan {
  bool ok = false;
  std::vector<PathPoint> path;
  std::vector<StageTarget> visits;  // what the drive passes, in order
  bool endsInSlot = false;
  StageTarget slot;                 // the slot it ends in, when it does
  Pose2 slotPose;                   // the reference point's pose parked in the slot
  int expansions = 0;
  std::string detail;
};

class RoutePlanner {
 public:
  RoutePlanner(const OccupancyGrid& grid, const BusShape& shape, const RouteSettings& settings);

  RoutePlan Plan(const Pose2& start, int startDirection, const std::vector<StageTarget>& missions,
                 const std::vector<StageTarget>& pickups);

  // The drive into a slot from `start`: search to an approach pose on the slot's axis, then
  // straight in. Appends to `out`; false when no way in was found.
  bool PlanIntoSlot(const Pose2& start, int startDirection, const StageTarget& slot, std::vector<PathPoint>& out,
                    Pose2& parked, int& expansions);

  // Where the reference point is with the bus parked in the slot facing `heading`.
  Pose2 ParkedPose(const StageTarget& slot, float heading) const;

 private:
  bool PlanLeg(const Pose2& start, int startDirection, const StageTarget& target, std::vector<PathPoint>& out,
               int& expansions);

  // The search time left before the deadline of the current Plan, at most `cap`; `cap` when no
  // Plan is running (PlanIntoSlot called on its own).
  float SecondsLeft(float cap) const;

  const OccupancyGrid& grid_;
  BusShape shape_;
  RouteSettings settings_;
  std::chrono::steady_clock::time_point deadline_{};
};

// Adds the pickups worth taking to the visits (the star always, coins and a life when the
// detour is small) at the place in the order where each costs least.
std::vector<StageTarget> OrderVisits(const glm::vec2& start, const std::vector<StageTarget>& missions,
                                     const std::vector<StageTarget>& pickups, const RouteSettings& settings);

}  // namespace dm::game
