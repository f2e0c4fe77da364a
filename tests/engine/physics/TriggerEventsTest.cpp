// Trigger events: counts, exact overlap, trigger against trigger, and handlers that destroy.
#include "PhysicsFixture.h"
#include "engine/math/Euler.h"

namespace dm::test {
namespace {

class TriggerEventsTest : public PhysicsTest {
 protected:
  // A 2 m trigger at the origin and a 1 m box gliding along +x through it at 5 m/s.
  Rigidbody* GlideThrough(EventRecorder*& zoneLog, EventRecorder*& boxLog) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zoneLog = zone->AddComponent<EventRecorder>();
    Rigidbody* box = DynamicBox("Crate", {-4, 0, 0}, {1, 1, 1});
    box->SetUseGravity(false);
    box->SetVelocity({5, 0, 0});
    boxLog = box->gameObject()->AddComponent<EventRecorder>();
    return box;
  }
};

TEST_F(TriggerEventsTest, EnterOnceStayEveryStepExitOnce) {
  EventRecorder* zone = nullptr;
  EventRecorder* crate = nullptr;
  GlideThrough(zone, crate);
  // Overlap from x = -1.5 to 1.5: 0.6 s, 30 steps; the box reaches x = 4 after 1.6 s.
  Steps(80);
  const auto& z = zone->triggers["Crate"];
  EXPECT_EQ(z.enter, 1);
  EXPECT_EQ(z.exit, 1);
  EXPECT_NEAR(z.stay, 29, 2);
  const auto& c = crate->triggers["Zone"];
  EXPECT_EQ(c.enter, 1);
  EXPECT_EQ(c.exit, 1);
  EXPECT_EQ(c.stay, z.stay);
  EXPECT_TRUE(zone->collisions.empty()) << "a trigger never collides";
  EXPECT_EQ(zone->order.front(), "TriggerEnter Crate");
  EXPECT_EQ(zone->order.back(), "TriggerExit Crate");
}

TEST_F(TriggerEventsTest, ExitWhenASideGoesAway) {
  struct Case {
    const char* what;
    void (*remove)(Rigidbody*);
  };
  const Case cases[] = {
      {"deactivated", [](Rigidbody* b) { b->gameObject()->SetActive(false); }},
      {"collider disabled", [](Rigidbody* b) { b->GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"destroyed", [](Rigidbody* b) { Destroy(b->gameObject()); }},
  };
  for (const Case& k : cases) {
    EventRecorder* zone = nullptr;
    EventRecorder* crate = nullptr;
    Rigidbody* box = GlideThrough(zone, crate);
    const Ref<GameObject> boxObject(box->gameObject());
    Steps(35);  // the box is inside
    ASSERT_EQ(zone->triggers["Crate"].enter, 1) << k.what;
    k.remove(box);
    Steps(2);
    EXPECT_EQ(zone->triggers["Crate"].exit, 1) << k.what;
    const int stays = zone->triggers["Crate"].stay;
    Steps(5);
    EXPECT_EQ(zone->triggers["Crate"].stay, stays) << k.what;
    Destroy(zone->gameObject());
    if (GameObject* left = boxObject.get()) Destroy(left);
    Steps(1);
  }
}

TEST_F(TriggerEventsTest, ProbesOnABodyInsideAStaticTrigger) {
  // A parking slot and a bus with four small trigger probes at its corners.
  GameObject* slot = Box("Slot", {0, 0, 10}, {3, 2, 6}, true);
  auto* slotLog = slot->AddComponent<EventRecorder>();
  GameObject* bus = Box("Bus", {0, 0, 0}, {2, 1, 4});
  auto* rb = bus->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  auto* busLog = bus->AddComponent<EventRecorder>();
  GameObject* probes = GameObject::Create("Car_Collider", bus->transform());
  const glm::vec3 corners[4] = {{-0.9f, 0, 1.9f}, {0.9f, 0, 1.9f}, {-0.9f, 0, -1.9f}, {0.9f, 0, -1.9f}};
  for (int i = 0; i < 4; ++i) Box("Probe" + std::to_string(i), corners[i], {0.1f, 0.1f, 0.1f}, true, probes->transform());

  rb->SetVelocity({0, 0, 5});
  Steps(100);  // 10 m: the bus now stands wholly inside the slot
  rb->SetVelocity({0, 0, 0});
  Steps(2);
  int inside = 0;
  for (int i = 0; i < 4; ++i) inside += slotLog->triggers["Probe" + std::to_string(i)].enter - slotLog->triggers["Probe" + std::to_string(i)].exit;
  EXPECT_EQ(inside, 4) << "all four probes inside";
  // The body hears its probes' events too.
  EXPECT_EQ(busLog->triggers["Slot"].enter, 5) << "four probes and the body's own box";
  // The slot heard the bus's solid box as well (a trigger meets a collider of a body).
  EXPECT_EQ(slotLog->triggers["Bus"].enter, 1);

  rb->SetVelocity({0, 0, 5});
  Steps(100);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(slotLog->triggers["Probe" + std::to_string(i)].exit, 1);
}

TEST_F(TriggerEventsTest, BoxesWhoseBoundsOverlapButNotTheirShapesDoNotMeet) {
  // A unit box turned 45 degrees about y near the corner of a trigger: the world boxes
  // around them overlap, the shapes do not.
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto* log = zone->AddComponent<EventRecorder>();
  Rigidbody* diamond = DynamicBox("Diamond", {1.62f, 0, 1.62f}, {1, 1, 1});
  diamond->SetUseGravity(false);
  diamond->transform()->SetRotation(QuatFromEuler(0, 45, 0));
  Steps(5);
  EXPECT_EQ(log->triggers.count("Diamond"), 0u);
  const Bounds b = diamond->GetComponent<BoxCollider>()->bounds();
  EXPECT_LT(b.min().x, 1.0f) << "the bounds do overlap the zone";
  // Nudged in, it enters.
  diamond->transform()->SetPosition({1.2f, 0, 1.2f});
  Steps(2);
  EXPECT_EQ(log->triggers["Diamond"].enter, 1);
}

// Removes the other side's object at once when something enters.
class Vanisher : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    ++entered;
    DestroyImmediate(other.gameObject());
  }
  void OnTriggerExit(Collider& other) override {
    ++exited;
    if (other.IsDestroyed() && other.gameObject()->IsDestroyed()) ++exitedDestroyed;
  }
  int entered = 0, exited = 0, exitedDestroyed = 0;
};

TEST_F(TriggerEventsTest, HandlerDestroysWhatEntered) {
  GameObject* pickup = Box("Pickup", {0, 0, 0}, {2, 2, 2}, true);
  auto* vanisher = pickup->AddComponent<Vanisher>();
  // Three boxes enter in the same step; the first handler call destroys one, and so on.
  for (int i = 0; i < 3; ++i) {
    Rigidbody* b = DynamicBox("Coin" + std::to_string(i), {-2.0f, 0, -0.6f + 0.6f * i}, {0.5f, 0.5f, 0.5f});
    b->SetUseGravity(false);
    b->SetVelocity({5, 0, 0});
  }
  Steps(30);
  EXPECT_EQ(vanisher->entered, 3);
  // Each pair ends in the next step; the handler may still read the destroyed collider.
  EXPECT_EQ(vanisher->exited, 3);
  EXPECT_EQ(vanisher->exitedDestroyed, 3);
  EXPECT_EQ(rt.Find("Coin0"), nullptr);
  EXPECT_EQ(rt.Find("Coin2"), nullptr);
}

// Deactivates its own object on the first contact.
class SelfDisabler : public Component {
 public:
  void OnTriggerEnter(Collider&) override {
    ++calls;
    gameObject()->SetActive(false);
  }
  int calls = 0;
};

TEST_F(TriggerEventsTest, HandlerDeactivatesItsObject) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 2, 2}, true);
  auto* first = zone->AddComponent<SelfDisabler>();
  auto* second = zone->AddComponent<EventRecorder>();
  Rigidbody* a = DynamicBox("A", {-0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
  Rigidbody* b = DynamicBox("B", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
  a->SetUseGravity(false);
  b->SetUseGravity(false);
  auto* aLog = a->gameObject()->AddComponent<EventRecorder>();
  Steps(3);
  EXPECT_EQ(first->calls, 1) << "an inactive object hears no more";
  EXPECT_TRUE(second->order.empty());
  EXPECT_EQ(aLog->triggers["Zone"].enter, 1);
  EXPECT_EQ(aLog->triggers["Zone"].exit, 1) << "the zone went away";
}

}  // namespace
}  // namespace dm::test
