#pragma once
// The drive planner: a search over position and heading with short forward and reverse
// arcs at a few steering angles (the bus's own wheelbase and steering limit), on an
// occupancy grid, guided by the obstacle-aware shortest distance on the grid.
#include <vector>

#include <glm/vec2.hpp>

#include "qa/autopilot/OccupancyGrid.h"

namespace dm::game {

// One point of a planned drive: the reference point's pose and the way it moves there.
struct PathPoint {
  Pose2 pose;
  int direction = 1;  // +1 forward, -1 reverse
};

// What counts as arrived. A pose goal: the reference point within `positionTolerance` of
// `pose` and its heading within `headingTolerance` (either way round when `eitherHeading`).
// An area goal: some point of the bus's centre line inside the rectangle (centre, half
// extents, heading), the body may overlap it.
struct PlanGoal {
  enum class Kind { Pose, Area };
  Kind kind = Kind::Pose;
  Pose2 pose;
  float positionTolerance = 0.8f;
  float headingTolerance = 0.14f;
  bool eitherHeading = false;
  glm::vec2 areaCentre{0.0f};
  glm::vec2 areaHalf{1.0f};
  float areaHeading = 0.0f;
  // Reach the goal moving this way only (0 either).
  int arriveDirection = 0;
};

struct PlannerSettings {
  float margin = 0.3f;          // metres kept from obstacles
  // Within goalMarginRadius of a pose goal the bus may come this close (negative: margin).
  float goalMargin = -1.0f;
  float goalMarginRadius = 9.0f;
  float step = 1.2f;            // arc length of one motion
  float reverseCost = 2.0f;     // a reversing metre costs this much
  float switchCost = 8.0f;      // each change between forward and reverse
  float steerCost = 0.3f;       // per metre at full lock
  float heuristicWeight = 1.6f;
  // The search's budget: it ends without a path after this many nodes or this long.
  int maxExpansions = 80000;
  float maxSeconds = 10.0f;
  bool allowReverse = true;
  float steerFraction = 0.85f;  // of the steering limit, so the real bus can follow
};

struct PlanResult {
  bool found = false;
  std::vector<PathPoint> path;  // from the start pose to the goal, about every 0.3 m
  float cost = 0.0f;
  int expansions = 0;
  bool outOfTime = false;  // the search stopped at its time budget
};

class HybridAStar {
 public:
  HybridAStar(const OccupancyGrid& grid, const BusShape& shape, const PlannerSettings& settings);

  PlanResult Plan(const Pose2& start, const PlanGoal& goal, int startDirection = 0);

  // Whether the reference point reaches the goal at this pose.
  bool Reached(const Pose2& pose, const PlanGoal& goal) const;

 private:
  void BuildHeuristic(const PlanGoal& goal, const Pose2& start);
  float Heuristic(const Pose2& pose, const PlanGoal& goal) const;
  float MarginAt(const Pose2& pose, const PlanGoal& goal) const;

  const OccupancyGrid& grid_;
  BusShape shape_;
  PlannerSettings settings_;
  std::vector<float> holonomic_;  // metres to the goal on the grid, per cell
};

// Poses along a straight line (forward or reverse), every `spacing` metres; true when the
// whole line is free.
bool StraightPath(const OccupancyGrid& grid, const BusShape& shape, float margin, const Pose2& from, float length,
                  int direction, std::vector<PathPoint>& out, float spacing = 0.3f);

float WrapAngle(float radians);

}  // namespace dm::game
