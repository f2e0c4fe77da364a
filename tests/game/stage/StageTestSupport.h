/*
 * Gives stage tests a small asset folder of their own inside the per-test data folder, filled with
 * minimal prefab templates and added as one more resource root. The two component classes expose
 * their float options through Fields, so the numbers in the template JSON have matching members to
 * land in. SetUp depends on its order: the base fixture creates the data folder and resets the
 * roots, then the component types are registered, the templates written and the resources
 * refreshed.
 */
#pragma once
// Stage templates written into a scratch asset folder, and stand-ins for the behaviours
// that carry map options (the real ones are used when they are registered).
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/json/FieldVisitor.h"
#include "engine/resources/Resources.h"
#include "game/support/GameTestFixture.h"

namespace dm::game::testing {

class StandInCart : public Component {
  DM_COMPONENT(CartObject)
 public:
  float _moveVelo = 5.0f;
  float _waitTime = 1.0f;
  float _distance = 10.0f;
  void Fields(FieldVisitor& v) override {
    v.Field("_moveVelo", _moveVelo);
    v.Field("_waitTime", _waitTime);
    v.Field("_distance", _distance);
  }
};

class StandInPatrolCar2 : public Component {
  DM_COMPONENT(PatrolCar2Object)
 public:
  float _moveVelo = 3.0f;
  float _waitTime = 2.0f;
  float _maxVeloDelay = 4.0f;
  void Fields(FieldVisitor& v) override {
    v.Field("_moveVelo", _moveVelo);
    v.Field("_waitTime", _waitTime);
    v.Field("_maxVeloDelay", _maxVeloDelay);
  }
};

class StageTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A type already registered under this name stays in use, and the template below still fits it
    // by name. The check also avoids registering the name a second time.
    if (!ComponentRegistry::Has("CartObject")) ComponentRegistry::Register<StandInCart>();
    if (!ComponentRegistry::Has("PatrolCar2Object")) ComponentRegistry::Register<StandInPatrolCar2>();
    WriteAsset("Prefabs/Ingame/Plane/Ground.prefab", R"({"name":"Ground"})");
    WriteAsset("Prefabs/Ingame/Object/Wall.prefab", R"({"name":"Wall"})");
    WriteAsset("Prefabs/Ingame/Object/Cart.prefab",
               R"({"name":"Cart","components":[{"type":"CartObject","_moveVelo":5.0,"_waitTime":1.0,"_distance":10.0}]})");
    WriteAsset("Prefabs/Ingame/Object/PatrolCar2.prefab",
               R"({"name":"PatrolCar2","components":[{"type":"PatrolCar2Object","_moveVelo":3.0,"_waitTime":2.0,"_maxVeloDelay":4.0}]})");
    WriteAsset("Prefabs/Ingame/Player/PlayerCar.prefab", R"({"name":"PlayerCar"})");
    WriteAsset("Prefabs/Ingame/MissionObject/ArrowMObject.prefab", R"({"name":"ArrowMObject"})");
    WriteAsset("Prefabs/Ingame/MissionObject/ParkingArea.prefab", R"({"name":"ParkingArea"})");
    // Added after GameTest::SetUp, whose ClearRoots would otherwise drop this root again.
    Resources::AddRoot(AssetRoot());
    Resources::Refresh();
  }

  std::string AssetRoot() const { return (dataDir_ / "assets").string(); }
  void WriteAsset(const std::string& rel, const std::string& text) const {
    const std::filesystem::path file = dataDir_ / "assets" / rel;
    // An ofstream creates no folders, so the parent chain is made first. Writing the same path
    // again replaces the earlier text.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
};

}  // namespace dm::game::testing
