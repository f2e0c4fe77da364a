/*
 * Runs two independent countdowns, one per direction, and sends a car whenever one reaches zero.
 * Each car is a child of the generator, is moved by its own tween and is destroyed when that tween
 * completes.
 */
#include "game/objects/HighwayCarGenerator.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/json/FieldVisitor.h"
#include "engine/resources/Prefab.h"
#include "engine/tween/Tweening.h"
#include "game/objects/ObjectUtil.h"
#include "game/stage/MetaInfo.h"

namespace dm::game {
namespace {
constexpr const char* kModelFolder = "Prefabs/InGame/Object/";
constexpr float kLeftYaw = -90.0f;
constexpr float kRightYaw = 90.0f;

// The list must not be empty: the upper bound is exclusive, so a list of 4 gives indices 0 to 3.
const std::string& DrawEntry(const std::vector<std::string>& list) {
  return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}
}  // namespace

float HighwayCarGenerator::DrawInterval() const { return Random::Range(genMinTime, genMaxTime); }

void HighwayCarGenerator::Start() {
  genLeftTime = DrawInterval();
  genRightTime = DrawInterval();
}

void HighwayCarGenerator::Update() {
  const float dt = Time::deltaTime();
  genLeftTime -= dt;
  genRightTime -= dt;
  if (genLeftTime <= 0.0f) {
    // Redrawn before the car is made, so a model that fails to load just skips one turn.
    genLeftTime = DrawInterval();
    SendCar(genLeftList, kLeftYaw);
  }
  if (genRightTime <= 0.0f) {
    genRightTime = DrawInterval();
    SendCar(genRightList, kRightYaw);
  }
}

void HighwayCarGenerator::SendCar(const std::vector<glm::vec3>& lanes, float yaw) {
  // Half cars, half buses.
  const bool bus = Random::Range(0, 2) == 1;
  const std::string& model = DrawEntry(bus ? MetaInfo::playerCarList : MetaInfo::objCarList);
  GameObject* car = InstantiatePrefab(kModelFolder + model, transform());
  if (car == nullptr) return;
  objects::MakeTraffic(*car);
  Transform* t = car->transform();
  // Without lanes the car keeps the position its prefab gave it.
  if (!lanes.empty()) t->SetLocalPosition(lanes[static_cast<size_t>(Random::Range(0, static_cast<int>(lanes.size())))]);
  // The yaw must be set before forward() is read for the end point.
  t->SetLocalEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
  // With the generator turned by 180 degrees, a car at x = -380 with yaw 90 faces world -x, so its
  // local end is -380 + 760 = 380.
  const glm::vec3 end = t->localPosition() - kTravel * t->forward();
  DOLocalMove(t, end, kTravelSeconds).SetEase(Ease::Linear).OnComplete([car] { Destroy(car); });
}

void HighwayCarGenerator::Fields(FieldVisitor& visitor) {
  visitor.Field("genMinTime", genMinTime);
  visitor.Field("genMaxTime", genMaxTime);
  visitor.Field("genRightList", genRightList);
  visitor.Field("genLeftList", genLeftList);
}

}  // namespace dm::game
