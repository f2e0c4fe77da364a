/*
 * Turns the live scene into the flat data the route planner works on: the bus's shape, pose and
 * speed, a grid of drivable ground, and lists of mission targets and pickups. World x and z become
 * the x and y of the 2D vectors, and height matters only for deciding whether a collider stands in
 * the way. ReadBusShape comes before ReadBusPose, which needs its reference point. Moving
 * obstacles and gates are kept out of the grid; IsDynamicObstacle tells them apart. TargetDone
 * later checks a target against the scene through the object it was read from.
 */
#include "qa/autopilot/StageScan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/objects/ArrowObject.h"
#include "game/objects/CrossObject.h"
#include "game/objects/GateObject.h"
#include "game/objects/ItemObject.h"
#include "game/objects/ParkingArea.h"
#include "game/stage/StageMap.h"
#include "game/vehicle/PlayerController.h"

namespace dm::game {

namespace {

// Matches the heading of Pose2: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives pi / 2.
float HeadingOf(const Transform* t) {
  const glm::vec3 f = t->forward();
  return std::atan2(f.x, f.z);
}

// The search starts at `t` itself and matches any part of a name, so numbered copies of an object
// are found too.
bool HasAncestorNamed(const Transform* t, const char* part) {
  for (; t != nullptr; t = t->parent()) {
    if (t->gameObject()->name().find(part) != std::string::npos) return true;
  }
  return false;
}

// `t` counts as under itself. A null root gives false, which TargetDone relies on when the mission
// group is gone.
bool IsUnder(const Transform* t, const Transform* root) {
  for (; t != nullptr; t = t->parent()) {
    if (t == root) return true;
  }
  return false;
}

// The box of a box collider on the ground: centre, half extents (x, z), heading.
bool BoxOnGround(const BoxCollider& box, glm::vec2& centre, glm::vec2& half, float& heading) {
  const Transform* t = box.transform();
  const glm::vec3 c = t->TransformPoint(box.center());
  const glm::vec3 scale = t->lossyScale();
  centre = {c.x, c.z};
  // A mirrored object has a negative scale, so the absolute value keeps the extents positive: size
  // 4 at scale -2 gives a half extent of 4.
  half = {std::fabs(box.size().x * scale.x) * 0.5f, std::fabs(box.size().z * scale.z) * 0.5f};
  heading = HeadingOf(t);
  return true;
}

Transform* MissionGroup() {
  GameObject* group = GameObject::Find("MissionObject");
  return group != nullptr ? group->transform() : nullptr;
}

// Without a box the target takes the object's own position and heading, and `half` keeps its
// default. Pickups pass -1 as the mission index.
StageTarget TriggerTarget(TargetKind kind, GameObject* object, const BoxCollider* box, int missionIndex) {
  StageTarget target;
  target.kind = kind;
  target.object = object;
  target.missionIndex = missionIndex;
  target.name = object->name();
  if (box != nullptr) {
    BoxOnGround(*box, target.centre, target.half, target.heading);
  } else {
    const glm::vec3 p = object->transform()->position();
    target.centre = {p.x, p.z};
    target.heading = HeadingOf(object->transform());
  }
  return target;
}

}  // namespace

// Wheels and body box are measured in the bus's local space, so their z values can be combined
// directly. The front axle is the first steering one; the rear is the mean of all axles that do
// not steer, and becomes the reference point the planner moves. An axle missing either wheel is
// skipped.
BusShape ReadBusShape(const PlayerController& player) {
  BusShape shape;
  const Transform* bus = player.transform();
  float frontZ = 0.0f;
  float rearSum = 0.0f;
  int rearCount = 0;
  bool haveFront = false;
  for (const WheelInfo& axle : player.truck_Infos) {
    const WheelCollider* left = axle.leftWheel.get();
    const WheelCollider* right = axle.rightWheel.get();
    if (left == nullptr || right == nullptr) continue;
    const float z = 0.5f * (bus->InverseTransformPoint(left->transform()->position()).z +
                            bus->InverseTransformPoint(right->transform()->position()).z);
    if (axle.steering && !haveFront) {
      frontZ = z;
      haveFront = true;
    } else if (!axle.steering) {
      rearSum += z;
      ++rearCount;
    }
  }
  const float rearZ = rearCount > 0 ? rearSum / static_cast<float>(rearCount) : -2.75f;
  if (!haveFront) frontZ = rearZ + 5.7f;
  // The floor of 1 m keeps the wheelbase positive when the axles coincide or are listed the wrong
  // way round.
  shape.wheelbase = std::max(1.0f, frontZ - rearZ);
  shape.referenceZ = rearZ;
  shape.maxSteerRadians = player.maxSteeringAngle * 0.017453292f;
  // The body box of the bus, else the usual bus size.
  float halfLength = 5.2f;
  float centreZ = 0.0f;
  if (const auto* box = player.GetComponent<BoxCollider>()) {
    shape.halfWidth = box->size().x * 0.5f;
    halfLength = box->size().z * 0.5f;
    centreZ = box->center().z;
  }
  // Both lengths are taken from the rear axle: with the box centred at 0, a half length of 5.2 and
  // the axle at -2.75, the front is 7.95 and the rear 2.45.
  shape.front = centreZ + halfLength - rearZ;
  shape.rear = rearZ - (centreZ - halfLength);
  return shape;
}

// The shape must come from ReadBusShape for the same bus, or the pose refers to another point on
// its axis than the planner assumes.
Pose2 ReadBusPose(const PlayerController& player, const BusShape& shape) {
  const Transform* t = player.transform();
  const glm::vec3 p = t->TransformPoint(glm::vec3(0.0f, 0.0f, shape.referenceZ));
  Pose2 pose;
  pose.x = p.x;
  pose.z = p.z;
  pose.heading = HeadingOf(t);
  return pose;
}

// Signed speed along the bus's heading: negative when rolling backwards, with sideways sliding and
// vertical motion left out.
float ReadBusSpeed(const PlayerController& player) {
  const Rigidbody* body = player.GetComponent<Rigidbody>();
  if (body == nullptr) return 0.0f;
  const glm::vec3 v = body->velocity();
  const glm::vec3 f = player.transform()->forward();
  return v.x * f.x + v.z * f.z;
}

// The layer numbers are looked up once, on the first call. The Traffic layer and a GateObject
// count on any ancestor as well, the HitObject layer only on the object itself.
bool IsDynamicObstacle(const GameObject* object) {
  static const int traffic = Layers::NameToLayer("Traffic");
  static const int hitObject = Layers::NameToLayer("HitObject");
  if (object == nullptr) return false;
  if (object->layer() == traffic || object->layer() == hitObject) return true;
  for (const Transform* t = object->transform(); t != nullptr; t = t->parent()) {
    const GameObject* go = t->gameObject();
    if (go->layer() == traffic) return true;
    if (go->GetComponent<GateObject>() != nullptr) return true;
  }
  return false;
}

// Sorts the solid colliders into ground and obstacles, then paints ground first and obstacles over
// it. Without a current Runtime the grid is left as it was.
void BuildStageGrid(const GameObject* bus, OccupancyGrid& grid, float cellSize) {
  const int groundLayer = Layers::NameToLayer("Ground");
  const int playerLayer = Layers::NameToLayer("Player");
  const int ghostLayer = Layers::NameToLayer("Ghost");
  const int knockedLayer = Layers::NameToLayer("HitEndObject");
  const int uiLayer = Layers::NameToLayer("UI");
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) return;
  const std::vector<Collider*> colliders = runtime->FindObjectsOfType<Collider>();

  struct Box {
    glm::vec2 centre;
    glm::vec2 half;
    float heading;
  };
  std::vector<Box> ground;
  std::vector<Box> solid;
  // The bounds start inside out, so the first ground box sets both corners.
  glm::vec2 lo(std::numeric_limits<float>::max());
  glm::vec2 hi(-std::numeric_limits<float>::max());
  const Transform* busRoot = bus != nullptr ? bus->transform() : nullptr;
  for (Collider* collider : colliders) {
    if (collider == nullptr || !collider->enabled() || collider->isTrigger()) continue;
    GameObject* go = collider->gameObject();
    const int layer = go->layer();
    if (busRoot != nullptr && IsUnder(go->transform(), busRoot)) continue;
    if (layer == playerLayer || layer == ghostLayer || layer == knockedLayer || layer == uiLayer) continue;
    // Ground is exempt from this test, so a ground tile stays drivable whatever its parents are.
    if (layer != groundLayer && (IsDynamicObstacle(go) || HasAncestorNamed(go->transform(), "Object_Bump"))) continue;
    Box box{};
    if (const auto* b = dynamic_cast<const BoxCollider*>(collider)) {
      BoxOnGround(*b, box.centre, box.half, box.heading);
      // Only what reaches the height of the bus's body stands in its way.
      const glm::vec3 top = b->transform()->TransformPoint(b->center() + glm::vec3(0.0f, b->size().y * 0.5f, 0.0f));
      if (layer != groundLayer && top.y < 0.15f) continue;
    } else {
      const Bounds bounds = collider->bounds();
      if (layer != groundLayer && bounds.max().y < 0.15f) continue;
      // Other collider shapes are replaced by their world-aligned bounds, hence heading 0; a
      // slanted one blocks more than its real outline.
      box.centre = {bounds.center.x, bounds.center.z};
      box.half = {bounds.extents.x, bounds.extents.z};
      box.heading = 0.0f;
    }
    if (layer == groundLayer) {
      ground.push_back(box);
      // Half extents of the upright rectangle around the turned box: half (3, 1) at a quarter turn
      // gives r = 1 and q = 3.
      const float r = std::fabs(std::cos(box.heading)) * box.half.x + std::fabs(std::sin(box.heading)) * box.half.y;
      const float q = std::fabs(std::sin(box.heading)) * box.half.x + std::fabs(std::cos(box.heading)) * box.half.y;
      lo = glm::min(lo, box.centre - glm::vec2(r, q));
      hi = glm::max(hi, box.centre + glm::vec2(r, q));
    } else {
      solid.push_back(box);
    }
  }
  if (ground.empty()) {
    // No ground tiles: an open field around the bus.
    const glm::vec3 p = bus != nullptr ? bus->transform()->position() : glm::vec3(0.0f);
    lo = glm::vec2(p.x, p.z) - glm::vec2(100.0f);
    hi = glm::vec2(p.x, p.z) + glm::vec2(100.0f);
    grid.Reset(lo.x, lo.y, hi.x, hi.y, cellSize, false);
  } else {
    // Everything starts blocked and only ground is freed, so gaps between tiles and the 1 m rim
    // around them stay closed to the bus.
    grid.Reset(lo.x - 1.0f, lo.y - 1.0f, hi.x + 1.0f, hi.y + 1.0f, cellSize, true);
    for (const Box& b : ground) grid.FillRect(b.centre, b.half, b.heading, false);
  }
  // Must follow the ground pass, which would otherwise free the cells under obstacles again.
  for (const Box& b : solid) grid.FillRect(b.centre, b.half, b.heading, true);
  grid.ComputeDistances();
}

// Targets come out in the order of the group's children, and the arrows hanging from a mission
// precede the mission's own target, sharing its index. A mission without arrows, slot or crossing
// adds nothing.
std::vector<StageTarget> ReadMissionTargets() {
  std::vector<StageTarget> targets;
  Transform* group = MissionGroup();
  if (group == nullptr) return targets;
  for (int m = 0; m < group->childCount(); ++m) {
    Transform* mission = group->GetChild(m);
    // The arrow chain rides on the mission: each arrow holds the next one.
    Transform* arrow = nullptr;
    for (Transform* child : mission->children()) {
      if (child->gameObject()->GetComponent<ArrowObject>() != nullptr) {
        arrow = child;
        break;
      }
    }
    // Follows the chain one level at a time, taking the first child with an ArrowObject, until an
    // arrow holds no other.
    while (arrow != nullptr) {
      targets.push_back(TriggerTarget(TargetKind::Arrow, arrow->gameObject(),
                                      arrow->gameObject()->GetComponent<BoxCollider>(), m));
      Transform* next = nullptr;
      for (Transform* child : arrow->children()) {
        if (child->gameObject()->GetComponent<ArrowObject>() != nullptr) {
          next = child;
          break;
        }
      }
      arrow = next;
    }
    GameObject* go = mission->gameObject();
    if (auto* slot = go->GetComponent<ParkingArea>()) {
      StageTarget target = TriggerTarget(TargetKind::Slot, go, go->GetComponent<BoxCollider>(), m);
      target.heading = HeadingOf(mission);
      target.directed = slot->_isDirection;
      targets.push_back(target);
      continue;
    }
    CrossObject* cross = go->GetComponent<CrossObject>();
    if (cross == nullptr) cross = go->GetComponentInChildren<CrossObject>(true);
    if (cross != nullptr) {
      // The area comes from the crossing's own box, but the object stored is the mission, because
      // TargetDone checks whether that still hangs under the group.
      targets.push_back(TriggerTarget(TargetKind::Crossing, go, cross->GetComponent<BoxCollider>(), m));
      continue;
    }
    if (go->GetComponent<ArrowObject>() != nullptr) {
      // A lone arrow as the mission itself.
      targets.push_back(TriggerTarget(TargetKind::Arrow, go, go->GetComponent<BoxCollider>(), m));
    }
  }
  return targets;
}

std::vector<StageTarget> ReadPickups() {
  std::vector<StageTarget> pickups;
  GameObject* objects = GameObject::Find("Object");
  if (objects == nullptr) return pickups;
  for (ItemObject* item : objects->GetComponentsInChildren<ItemObject>(false)) {
    if (item->isDestroy) continue;
    // Any item type other than life and star is treated as a coin.
    TargetKind kind = TargetKind::Coin;
    if (item->type == ItemObject::ItemType::life) kind = TargetKind::Life;
    if (item->type == ItemObject::ItemType::star) kind = TargetKind::Star;
    StageTarget target = TriggerTarget(kind, item->gameObject(), item->GetComponent<BoxCollider>(), -1);
    pickups.push_back(target);
  }
  return pickups;
}

// A target whose object no longer exists is done, whatever its kind; this is also how a passed
// arrow is recognised.
bool TargetDone(const StageTarget& target) {
  GameObject* go = target.object.get();
  if (go == nullptr) return true;
  switch (target.kind) {
    case TargetKind::Coin:
    case TargetKind::Life:
    case TargetKind::Star: {
      const ItemObject* item = go->GetComponent<ItemObject>();
      return item == nullptr || item->isDestroy;
    }
    case TargetKind::Arrow:
      // A passed arrow destroys itself; a hidden one waits for the one before it.
      return false;
    case TargetKind::Slot:
    case TargetKind::Crossing:
      // A slot or crossing is done once it has left the mission group, or when the group itself
      // cannot be found.
      return !IsUnder(go->transform(), MissionGroup());
  }
  return false;
}

}  // namespace dm::game
