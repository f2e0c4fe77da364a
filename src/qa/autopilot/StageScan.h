#pragma once
// Reads the built stage for the autopilot: the bus's geometry and pose, an occupancy grid of
// everything that stands still, and the targets it has to visit (missions in order, with
// their arrows, and the pickups that are still there).
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "qa/autopilot/OccupancyGrid.h"

namespace dm {
class GameObject;
}

namespace dm::game {

class PlayerController;

enum class TargetKind { Arrow, Crossing, Slot, Coin, Life, Star };

struct StageTarget {
  TargetKind kind = TargetKind::Arrow;
  Ref<GameObject> object;  // what disappears once the target is done
  glm::vec2 centre{0.0f};
  glm::vec2 half{1.0f};    // trigger half extents (x, z) in the target's frame
  float heading = 0.0f;    // the target's forward direction
  bool directed = true;    // slots: the bus must face the slot's way
  int missionIndex = 0;    // which mission it belongs to (pickups: -1)
  std::string name;
};

// The bus's footprint, wheelbase and steering limit from its assembled controller.
BusShape ReadBusShape(const PlayerController& player);
// The reference point's pose of the bus now.
Pose2 ReadBusPose(const PlayerController& player, const BusShape& shape);
// The bus's signed speed along its heading (m/s).
float ReadBusSpeed(const PlayerController& player);

// Free cells: the ground tiles; blocked: everything solid that does not move (walls, cones,
// parked buses, barriers, posts). Traffic, gate arms, speed bumps and triggers are left out.
void BuildStageGrid(const GameObject* bus, OccupancyGrid& grid, float cellSize = 0.25f);

// The missions not yet done, in order: each mission's arrows first, then the mission.
std::vector<StageTarget> ReadMissionTargets();
// The pickups still lying on the stage.
std::vector<StageTarget> ReadPickups();
// The target is gone (done or taken) or inactive for good.
bool TargetDone(const StageTarget& target);

// A collider that moves on its own or opens out of the way: traffic and gate arms.
bool IsDynamicObstacle(const GameObject* object);

}  // namespace dm::game
