// Ray casts and overlap tests; body defaults that prefabs rely on.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/json/Json.h"
#include "engine/json/JsonReader.h"
#include "engine/math/Euler.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace dm::test {
namespace {

class QueriesTest : public PhysicsTest {};

// EXPECT_TRUE is used because ASSERT needs a void function. On bad text the test is marked failed
// with the text shown, and j is returned as ParseJson left it, so the caller goes on.
Json Parse(std::string_view text) {
  Json j;
  EXPECT_TRUE(ParseJson(text, j)) << text;
  return j;
}

TEST_F(QueriesTest, RaycastFindsTheNearestMatchingCollider) {
  Ground();
  // Each box is 1 deep, so its front face lies half a unit before its centre: Near at z = 4.5, Far
  // at 9.5, Sensor at 1.5. The distances below follow from that.
  Box("Near", {0, 1, 5}, {1, 2, 1});
  GameObject* far = Box("Far", {0, 1, 10}, {1, 2, 1});
  far->SetLayer(Layers::NameToLayer("Traffic"));
  Box("Sensor", {0, 1, 2}, {1, 2, 1}, true);
  // Placed by code and queried before any step: the query sees them.
  RaycastHit hit;
  // Sensor is the closest collider on this ray. Ignoring triggers is what lets Near win.
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100.0f, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody(), nullptr);

  // Triggers count by default.
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 3}, hit));
  // The direction passed here has length 3, so this also shows that a ray need not be given a unit
  // vector.
  EXPECT_EQ(hit.collider->gameObject()->name(), "Sensor");
  // A layer mask picks Far alone; too short a ray misses it.
  const std::uint32_t traffic = Layers::GetMask({"Traffic"});
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100.0f, traffic));
  EXPECT_EQ(hit.collider->gameObject(), far);
  // Far's front face is 9.5 away, half a unit beyond this ray's 9.0.
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 9.0f, traffic));
  // Straight down onto the ground; nothing upward.
  ASSERT_TRUE(Physics::Raycast({3, 4, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({3, 4, 0}, {0, 1, 0}));

  // The ray starts one unit further back, so the faces are met at 2.5, 5.5 and 10.5. The checks by
  // index need the hits sorted by distance. The ground is not among them, because the ray runs
  // level at y = 1 and the slab's top is at y = 0.
  const auto all = Physics::RaycastAll({0, 1, -1}, {0, 0, 1}, 100.0f);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->gameObject()->name(), "Sensor");
  EXPECT_EQ(all[1].collider->gameObject()->name(), "Near");
  EXPECT_EQ(all[2].collider->gameObject()->name(), "Far");
}

TEST_F(QueriesTest, RaycastFollowsMovedBodiesAndMeshes) {
  Rigidbody* crate = DynamicBox("Crate", {0, 0, 0}, {1, 1, 1});
  // With gravity left on, the step below would pull the crate off the ray's line.
  crate->SetUseGravity(false);
  GameObject* ramp = GameObject::Create("Ramp");
  ramp->transform()->SetPosition({20, 0, 0});
  ramp->transform()->SetLocalScale({4, 1, 4});
  auto* mesh = ramp->AddComponent<MeshCollider>();
  mesh->SetMeshPath("primitive:plane");
  // One step runs with the crate at the origin. It is then moved by its transform and queried
  // without another step, so the ray must meet the new pose: front face at 8 - 0.5 = 7.5.
  Steps(1);
  crate->transform()->SetPosition({0, 0, 8});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  EXPECT_EQ(hit.rigidbody(), crate);
  // The plane, scaled to 4 x 4, seen from above at its edge.
  ASSERT_TRUE(Physics::Raycast({21.9f, 3, 1.9f}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  // The ramp is centred on x = 20 and reaches 2 to each side, so its edge is at x = 22: a ray at
  // 21.9 hits and one at 22.1 passes by.
  EXPECT_FALSE(Physics::Raycast({22.1f, 3, 0}, {0, -1, 0}));
}

TEST_F(QueriesTest, OverlapBoxFindsWhatItTouches) {
  Ground();
  GameObject* a = Box("A", {0, 0.5f, 0}, {1, 1, 1});
  Box("B", {3, 0.5f, 0}, {1, 1, 1});
  GameObject* c = Box("C", {0, 0.5f, 1.6f}, {1, 1, 1}, true);
  // The second argument holds half extents: the query covers z from 0.4 to 1.2. A ends at 0.5 and
  // C begins at 1.1, so each is touched by a tenth. Read as full sizes, the box would span 0.6 to
  // 1.0 and find neither. Its underside at y = 0.1 clears the ground.
  const auto found = Physics::OverlapBox({0, 0.5f, 0.8f}, {0.4f, 0.4f, 0.4f});
  ASSERT_EQ(found.size(), 2u);
  // Reading the results by index also fixes their order: A, created first, comes before C.
  EXPECT_EQ(found[0]->gameObject(), a);
  EXPECT_EQ(found[1]->gameObject(), c);
  EXPECT_EQ(Physics::OverlapBox({0, 0.5f, 0.8f}, {0.4f, 0.4f, 0.4f}, glm::quat(1, 0, 0, 0), Physics::AllLayers,
                                QueryTriggerInteraction::Ignore)
                .size(),
            1u);
  EXPECT_EQ(Physics::OverlapSphere({3, 0.5f, 0}, 0.2f).size(), 1u);
  // The sphere's lowest point is y = 1.5, above the ground and the boxes.
  EXPECT_TRUE(Physics::OverlapSphere({6, 2, 0}, 0.5f).empty());
}

TEST_F(QueriesTest, DragDecaysVelocityPerStep) {
  // Gravity is shared by the whole physics system, not held per test; the fixture's TearDown puts
  // it back.
  Physics::SetGravity({0, 0, 0});
  Rigidbody* fast = DynamicBox("Puck", {0, 0, 0}, {1, 1, 1});
  fast->SetDrag(2.0f);
  fast->SetVelocity({10, 0, 0});
  Steps(50);  // 1 s: v * (1 - 2 * 0.02)^50, and Bullet's e^-2 within a percent of it
  // 0.96 to the 50th power is about 0.130, so some 1.30 of the 10 m/s should be left, give or take
  // 0.05.
  EXPECT_NEAR(fast->velocity().x, 10.0f * std::pow(1.0f - 2.0f * 0.02f, 50.0f), 0.05f);
  // A fresh body: the engine's defaults.
  Rigidbody* plain = DynamicBox("Plain", {5, 0, 0}, {1, 1, 1});
  // DynamicBox passes a mass of 1 itself; it leaves drag, angular drag, gravity and the kinematic
  // flag untouched.
  EXPECT_EQ(plain->mass(), 1.0f);
  EXPECT_EQ(plain->drag(), 0.0f);
  EXPECT_FLOAT_EQ(plain->angularDrag(), 0.05f);
  EXPECT_TRUE(plain->useGravity());
  EXPECT_FALSE(plain->isKinematic());
}

TEST_F(QueriesTest, PrefabFieldsReachTheComponents) {
  // Registration comes first because the components below are added by their type names.
  RegisterPhysicsComponents();
  GameObject* go = GameObject::Create("Bus");
  // AddComponent by name gives no concrete type, and static_cast does not check one, so this
  // relies on the name being registered for that class.
  auto* rb = static_cast<Rigidbody*>(go->AddComponent("Rigidbody"));
  const Json bodyJson = Parse(R"({"mass": 1500, "drag": 0.1, "isKinematic": true,
                                   "automaticCenterOfMass": false, "centerOfMass": [0, -1, 0]})");
  JsonReader body(bodyJson);
  rb->Fields(body);
  EXPECT_TRUE(body.Ok());
  EXPECT_EQ(rb->mass(), 1500.0f);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(rb->centerOfMass(), glm::vec3(0, -1, 0));

  GameObject* wheelObject = GameObject::Create("Wheel_Front_L", go->transform());
  auto* wheel = static_cast<WheelCollider*>(wheelObject->AddComponent("WheelCollider"));
  const Json wheelJson = Parse(R"({"radius": 0.6, "suspensionSpring": {"spring": 90000, "targetPosition": 0.3},
                                   "sidewaysFriction": {"stiffness": 2}})");
  JsonReader wheelFields(wheelJson);
  wheel->Fields(wheelFields);
  EXPECT_TRUE(wheelFields.Ok());
  EXPECT_FLOAT_EQ(wheel->radius, 0.6f);
  EXPECT_FLOAT_EQ(wheel->suspensionSpring.spring, 90000.0f);
  // The JSON gives spring and targetPosition but no damper. Reading a nested object must replace
  // just the keys present and keep the default for the rest. The same holds for mass and
  // suspensionDistance below.
  EXPECT_FLOAT_EQ(wheel->suspensionSpring.damper, 4500.0f);
  EXPECT_FLOAT_EQ(wheel->suspensionSpring.targetPosition, 0.3f);
  EXPECT_FLOAT_EQ(wheel->sidewaysFriction.peak(), 2.0f);
  EXPECT_FLOAT_EQ(wheel->mass, 20.0f);
  EXPECT_FLOAT_EQ(wheel->suspensionDistance, 0.3f);

  auto* box = static_cast<BoxCollider*>(go->AddComponent("BoxCollider"));
  const Json boxJson = Parse(R"({"isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]})");
  JsonReader boxFields(boxJson);
  box->Fields(boxFields);
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(box->size(), glm::vec3(2, 3, 4));
  for (const char* type : {"SphereCollider", "CapsuleCollider", "MeshCollider"}) {
    EXPECT_NE(go->AddComponent(type), nullptr) << type;
  }
  // No result is checked after these steps; they have to get through a kinematic body with several
  // kinds of collider, among them a MeshCollider that was given no mesh path.
  Steps(2);  // all of it attaches without complaint
}

}  // namespace
}  // namespace dm::test
