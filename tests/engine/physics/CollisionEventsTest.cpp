// Contacts: points, normals, the Collision record, layers, and bodies pushed by movers.
#include "PhysicsFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/MeshCollider.h"

namespace dm::test {
namespace {

// Small scenes are built with the fixture's helpers, stepped a fixed number of times, then judged
// by recorded events and final positions. EventRecorder components count enter, stay and exit
// under the other object's name, so the names given to the helpers are also the keys in the
// checks. Some tests change gravity or the layer matrix before or between steps. Expected heights
// follow from the box sizes: a unit box resting on the ground at y 0 has its centre at 0.5.
class CollisionEventsTest : public PhysicsTest {};

TEST_F(CollisionEventsTest, FallingBoxReportsContactOnBothSides) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<EventRecorder>();
  // The underside starts 1 above the ground, so the box gains speed before it lands.
  Rigidbody* box = DynamicBox("Crate", {2, 1.5f, 3}, {1, 1, 1}, 10.0f);
  auto* boxLog = box->gameObject()->AddComponent<EventRecorder>();
  Steps(60);

  ASSERT_EQ(boxLog->collisions["Ground"].enter, 1);
  EXPECT_GT(boxLog->collisions["Ground"].stay, 20) << "resting contact stays";
  EXPECT_EQ(boxLog->collisions["Ground"].exit, 0);
  EXPECT_EQ(groundLog->collisions["Crate"].enter, 1);

  const Collision& onBox = boxLog->lastEnter;
  EXPECT_EQ(onBox.gameObject, ground);
  EXPECT_EQ(onBox.rigidbody, nullptr);
  // Fatal, because with no contacts the loop below would pass without checking anything.
  ASSERT_GT(onBox.contactCount(), 0);
  for (const ContactPoint& p : onBox.contacts) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "toward the box, away from the ground";
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    // The box is centred at x 2 with half width 0.5, so a contact point may lie 0.5 away, plus
    // 0.01 of slack.
    EXPECT_NEAR(p.point.x, 2.0f, 0.51f);
    EXPECT_NEAR(p.point.z, 3.0f, 0.51f);
    EXPECT_LE(p.separation, 0.01f);
    EXPECT_EQ(p.otherCollider, ground->GetComponent<Collider>());
  }
  EXPECT_GT(onBox.impulse.y, 0.0f);
  // Positive although the box moves down: the value is the other side's velocity as seen from the
  // box.
  EXPECT_GT(onBox.relativeVelocity.y, 3.0f) << "it hit the ground falling";

  const Collision& onGround = groundLog->lastEnter;
  EXPECT_EQ(onGround.gameObject, box->gameObject());
  EXPECT_EQ(onGround.rigidbody, box);
  ASSERT_GT(onGround.contactCount(), 0);
  // The same contact from the ground's side, so normal and impulse point the opposite way.
  EXPECT_NEAR(onGround.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_LT(onGround.impulse.y, 0.0f);

  // Lifted away: the contact ends.
  box->SetUseGravity(false);
  box->transform()->SetPosition({2, 5, 3});
  Steps(3);
  EXPECT_EQ(boxLog->collisions["Ground"].exit, 1);
  EXPECT_EQ(groundLog->collisions["Crate"].exit, 1);
}

TEST_F(CollisionEventsTest, ChildColliderEventsReachTheBody) {
  Ground();
  GameObject* bus = GameObject::Create("Bus");
  bus->transform()->SetPosition({0, 2, 0});
  auto* rb = bus->AddComponent<Rigidbody>();
  auto* busLog = bus->AddComponent<EventRecorder>();
  // The position is local to the bus. The box spans y 0 to 0.5 in that frame, so the bus comes to
  // rest with its origin at ground height.
  GameObject* model = Box("Model", {0, 0.25f, 0}, {2, 0.5f, 4}, false, bus->transform());
  auto* modelLog = model->AddComponent<EventRecorder>();
  Steps(80);
  EXPECT_EQ(modelLog->collisions["Ground"].enter, 1);
  EXPECT_EQ(busLog->collisions["Ground"].enter, 1);
  EXPECT_EQ(model->GetComponent<Collider>()->attachedRigidbody(), rb);
  // The body settled with its child box on the ground: centre of mass at the box's centre.
  EXPECT_NEAR(bus->transform()->position().y, 0.0f, 0.05f);
  EXPECT_NEAR(rb->centerOfMass().y, 0.25f, 1e-4f);
}

TEST_F(CollisionEventsTest, MeshCollidersSitWhereTheMeshIs) {
  // A triangle-mesh floor, a box on it, and a body whose mesh becomes a convex hull.
  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->SetLocalScale({40, 1, 40});
  floor->AddComponent<MeshCollider>()->SetMeshPath("primitive:plane");
  Rigidbody* box = DynamicBox("Crate", {-3, 1, 0}, {1, 1, 1});
  GameObject* hull = GameObject::Create("Hull");
  hull->transform()->SetPosition({3, 2, 0});
  hull->transform()->SetLocalScale({2, 1, 2});
  auto* mesh = hull->AddComponent<MeshCollider>();
  mesh->SetMeshPath("primitive:box");
  // Added after the collider, which must still attach to it; the last check covers that.
  Rigidbody* hullBody = hull->AddComponent<Rigidbody>();
  Steps(1);
  // After one step the bounds include the object's scale of {2, 1, 2}.
  const Bounds b = mesh->bounds();
  EXPECT_NEAR(b.size().x, 2.0f, 0.01f);
  EXPECT_NEAR(b.size().y, 1.0f, 0.01f);
  Steps(100);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(hull->transform()->position().y, 0.5f, 0.02f) << "the hull is as large as the mesh, no larger";
  EXPECT_EQ(mesh->attachedRigidbody(), hullBody);
}

TEST_F(CollisionEventsTest, MovingAChildColliderMovesItsShape) {
  Ground();
  GameObject* body = GameObject::Create("Body");
  auto* rb = body->AddComponent<Rigidbody>();
  GameObject* part = Box("Part", {0, 0.5f, 0}, {1, 1, 1}, false, body->transform());
  auto* log = part->AddComponent<EventRecorder>();
  Steps(30);
  ASSERT_NEAR(body->transform()->position().y, 0.0f, 0.02f);
  // The part slides up within the body: it leaves the ground, and the body falls until the
  // part lands again.
  part->transform()->SetLocalPosition({0, 1.5f, 0});
  Steps(60);
  // The part rests with its centre at 0.5 and sits 1.5 above the body's origin, so the body ends
  // at 0.5 - 1.5 = -1.
  EXPECT_NEAR(body->transform()->position().y, -1.0f, 0.03f);
  EXPECT_NEAR(part->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(rb->centerOfMass().y, 1.5f, 1e-4f);
  EXPECT_EQ(log->collisions["Ground"].exit, 1);
  // The two enters are the first landing and the one after the slide.
  EXPECT_EQ(log->collisions["Ground"].enter, 2);
}

TEST_F(CollisionEventsTest, LayerMatrixFiltersPairs) {
  const int ghost = Layers::NameToLayer("Ghost");
  const int player = Layers::NameToLayer("Player");
  const int traffic = Layers::NameToLayer("Traffic");
  ASSERT_GE(ghost, 0);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ghost, 0));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ghost, ghost));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(player, traffic));

  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<EventRecorder>();
  // The trigger spans y -1.5 to 2.5 and GhostBus starts inside it at y 1, so an empty log is due
  // to the layers and not to a miss.
  GameObject* zone = Box("Zone", {10, 0.5f, 0}, {4, 4, 4}, true);
  auto* zoneLog = zone->AddComponent<EventRecorder>();
  Rigidbody* ghostBus = DynamicBox("GhostBus", {10, 1, 0}, {1, 1, 1});
  ghostBus->gameObject()->SetLayer(ghost);
  Rigidbody* crate = DynamicBox("Crate", {-10, 1, 0}, {1, 1, 1});
  crate->gameObject()->SetLayer(player);
  Steps(60);
  EXPECT_LT(ghostBus->transform()->position().y, -2.0f) << "the ghost falls through the ground";
  // Asked with count, because [] would add an entry for the name.
  EXPECT_TRUE(groundLog->collisions.count("GhostBus") == 0);
  EXPECT_TRUE(zoneLog->triggers.count("GhostBus") == 0);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);

  // Ignoring Player against Default drops the crate through too, from the next step on.
  Physics::IgnoreLayerCollision(player, 0, true);
  Steps(30);
  EXPECT_LT(crate->transform()->position().y, 0.0f);
  // Switching the pair off also ends the contact with an exit, as moving apart does.
  EXPECT_EQ(groundLog->collisions["Crate"].exit, 1);
}

TEST_F(CollisionEventsTest, ChildCollidersKeepTheirOwnLayers) {
  // One body, two boxes: only the one on an ignored layer passes through the wall.
  const int ghost = Layers::NameToLayer("Ghost");
  Physics::SetGravity({0, 0, 0});
  Box("Wall", {0, 0, 5}, {10, 10, 1});
  GameObject* cart = GameObject::Create("Cart");
  auto* rb = cart->AddComponent<Rigidbody>();
  // Back meets the wall 3 below the cart's origin, so the blow would turn a cart that was free to
  // rotate.
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
  Box("Front", {0, 3, 0}, {1, 1, 1}, false, cart->transform())->SetLayer(ghost);
  Box("Back", {0, -3, -2}, {1, 1, 1}, false, cart->transform());
  rb->SetVelocity({0, 0, 2});
  Steps(200);
  // Front would have met the wall at z 4; Back stops the cart when it reaches z 4.
  EXPECT_NEAR(cart->transform()->position().z, 6.0f, 0.1f);
}

TEST_F(CollisionEventsTest, KinematicMoverPushesADynamicBox) {
  Physics::SetGravity({0, 0, 0});
  GameObject* mover = Box("Mover", {0, 0, 0}, {1, 1, 1});
  auto* kin = mover->AddComponent<Rigidbody>();
  kin->SetKinematic(true);
  auto* moverLog = mover->AddComponent<EventRecorder>();
  Rigidbody* box = DynamicBox("Crate", {2, 0, 0}, {1, 1, 1});
  // Moved by code every frame, as a tween does: 3 m/s along +x.
  for (int i = 0; i < 100; ++i) {
    // Moving 0.06 a step at 3 m/s means steps of 0.02 s. After 100 steps the mover is at x 6, well
    // past the crate's start at 2.
    mover->transform()->SetPosition({0.06f * static_cast<float>(i + 1), 0, 0});
    Steps(1);
  }
  // Touching unit boxes have centres 1 apart; 0.9 allows for slight overlap.
  EXPECT_GT(box->transform()->position().x, mover->transform()->position().x + 0.9f) << "pushed ahead, not tunnelled";
  EXPECT_GT(box->velocity().x, 2.5f);
  EXPECT_NEAR(kin->velocity().x, 3.0f, 0.05f) << "the mover's velocity comes from its motion";
  EXPECT_EQ(moverLog->collisions["Crate"].enter, 1);
}

TEST_F(CollisionEventsTest, StaticColliderMovedByCodePushesToo) {
  Physics::SetGravity({0, 0, 0});
  // The gate has no Rigidbody, so its motion comes from the transform alone.
  GameObject* gate = Box("Gate", {0, 0, 0}, {1, 1, 1});
  Rigidbody* box = DynamicBox("Crate", {0, 0, 2}, {1, 1, 1});
  for (int i = 0; i < 50; ++i) {
    gate->transform()->SetPosition({0, 0, 0.04f * static_cast<float>(i + 1)});
    Steps(1);
  }
  // The gate ends at z 2, so a crate pushed ahead of it has its centre near 3 or beyond.
  EXPECT_GT(box->transform()->position().z, 2.9f);
  EXPECT_GT(box->velocity().z, 1.5f);
}

}  // namespace
}  // namespace dm::test
