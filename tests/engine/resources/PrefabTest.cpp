/*
 * Builds object trees from JSON prefabs and checks that a tree is complete before its components
 * wake. Probe appends what it sees in Awake to a static list, and the tests compare that list with
 * the finished hierarchy. The fixture registers the component types and empties the list before
 * each test, since the list outlives any one of them. Most prefabs are written to a temporary
 * asset folder and instantiated by path, while one is parsed straight from text. Later tests cover
 * nesting, overrides and the log lines for bad content.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/json/FieldVisitor.h"
#include "engine/math/Euler.h"
#include "engine/resources/MeshFilter.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/ResourceComponents.h"
#include "TempAssets.h"

namespace dm {
namespace {

// Records, at its Awake, what its fields held and which children its object had.
class Probe : public Component {
  DM_COMPONENT(Probe)

 public:
  // A copy of the state at the moment of Awake, so later changes to the object cannot hide a field
  // that was read too late.
  struct Seen {
    std::string object;
    int speed = 0;
    std::string label;
    int childCount = 0;
    int grandChildCount = 0;
  };
  // Shared by every Probe in the process. The list is created on first use and keeps its entries
  // until the fixture clears it.
  static std::vector<Seen>& awakes() {
    static std::vector<Seen> list;
    return list;
  }

  void Awake() override {
    const Transform* t = transform();
    int grand = 0;
    // Counting two levels down shows that the tree was already deeper than the direct children
    // when Awake ran.
    for (const Transform* c : t->children()) grand += c->childCount();
    awakes().push_back({gameObject()->name(), speed, label, t->childCount(), grand});
  }
  // The names given here are the keys a prefab may use for a Probe; another key, such as "spede"
  // below, is logged as an unknown field.
  void Fields(FieldVisitor& v) override {
    v.Field("speed", speed);
    v.Field("label", label);
    v.Field("offset", offset);
  }

  // These defaults remain when a prefab leaves a field out or gives it a value of the wrong type.
  int speed = 0;
  std::string label;
  glm::vec3 offset{0.0f};
};

// Members are built in order before the constructor body runs, and destroyed in reverse, so the
// runtime goes away before the asset folder does.
class PrefabTest : public ::testing::Test {
 protected:
  PrefabTest() {
    // Prefabs name components by type string, so Probe and the resource components must be
    // registered before any prefab is instantiated.
    ComponentRegistry::Register<Probe>();
    RegisterResourceComponents();
    Probe::awakes().clear();
  }
  test::TempAssets assets;
  Runtime rt;
};

void ExpectVec(const glm::vec3& got, const glm::vec3& want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

// Each Probe has its own speed, which tells them apart in the record: 7 on the root, 1 on a
// grandchild, 2 on an inactive object and 3 on a disabled component. The 2 must not show up among
// the wakes.
constexpr const char* kBus = R"({
  "name": "Bus_01", "layer": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
  "components": [{"type": "Probe", "speed": 7, "label": "root", "offset": [1, 0, 0]},
                 {"type": "MeshFilter", "mesh": "primitive:box"}],
  "children": [
    {"name": "Car_Collider", "layer": "HitObject", "position": [0, 0, 1],
     "children": [{"name": "Probe_FL", "components": [{"type": "Probe", "speed": 1}]}]},
    {"name": "Shadow", "active": false, "components": [{"type": "Probe", "speed": 2}]},
    {"name": "Wheel_Front_L", "rotation": [0, 0, 90], "components": [{"type": "Probe", "speed": 3, "enabled": false}]}
  ]})";

TEST_F(PrefabTest, InstanceIsBuiltWholeBeforeAnythingWakes) {
  assets.Write("Prefabs/InGame/Object/Bus_01.prefab", kBus);
  GameObject* group = GameObject::Create("Object");
  // An offset parent makes local and world positions differ, so the checks below can tell them
  // apart.
  group->transform()->SetPosition({10, 0, 0});

  GameObject* bus = InstantiatePrefab("prefabs/ingame/object/BUS_01", group->transform());
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(bus->name(), "Bus_01");
  EXPECT_EQ(bus->transform()->parent(), group->transform());
  EXPECT_EQ(bus->layer(), Layers::NameToLayer("Player"));
  ExpectVec(bus->transform()->localPosition(), {1, 2, 3});
  // The parent's x of 10 is added to the prefab's x of 1.
  ExpectVec(bus->transform()->position(), {11, 2, 3});
  ExpectVec(bus->transform()->localScale(), {2, 2, 2});
  EXPECT_LT(QuatAngle(bus->transform()->localRotation(), QuatFromEuler(0, 90, 0)), 1e-3f);

  ASSERT_EQ(bus->transform()->childCount(), 3);
  EXPECT_EQ(bus->transform()->GetChild(0)->gameObject()->name(), "Car_Collider");
  EXPECT_EQ(bus->transform()->GetChild(1)->gameObject()->name(), "Shadow");
  EXPECT_EQ(bus->transform()->GetChild(2)->gameObject()->name(), "Wheel_Front_L");
  GameObject* collider = bus->transform()->Find("Car_Collider")->gameObject();
  EXPECT_EQ(collider->layer(), Layers::NameToLayer("HitObject"));
  ExpectVec(bus->transform()->Find("Car_Collider/Probe_FL")->position(), {11 + 2, 2, 3});  // (0,0,1) turned right, doubled
  EXPECT_FALSE(bus->transform()->Find("Shadow")->gameObject()->activeSelf());
  EXPECT_TRUE(bus->activeInHierarchy());

  // The root wakes first, with its fields read and every descendant in place. A disabled
  // component still wakes; one on an inactive object does not.
  const auto& awakes = Probe::awakes();
  // Four probes exist, but the one on the inactive Shadow has not woken.
  ASSERT_EQ(awakes.size(), 3u);
  EXPECT_EQ(awakes[0].object, "Bus_01");
  EXPECT_EQ(awakes[0].speed, 7);
  EXPECT_EQ(awakes[0].label, "root");
  EXPECT_EQ(awakes[0].childCount, 3);
  EXPECT_EQ(awakes[0].grandChildCount, 1);
  // A child's whole subtree wakes before the next sibling: Probe_FL sits under the first child and
  // so comes before Wheel_Front_L, the third. Car_Collider has no probe and leaves no entry.
  EXPECT_EQ(awakes[1].object, "Probe_FL");
  EXPECT_EQ(awakes[1].speed, 1);
  EXPECT_EQ(awakes[2].object, "Wheel_Front_L");
  auto* wheelProbe = bus->transform()->Find("Wheel_Front_L")->gameObject()->GetComponent<Probe>();
  EXPECT_FALSE(wheelProbe->enabled());
  ExpectVec(bus->GetComponent<Probe>()->offset, {1, 0, 0});
  ASSERT_NE(bus->GetComponent<MeshFilter>(), nullptr);
  EXPECT_EQ(bus->GetComponent<MeshFilter>()->mesh, Mesh::SharedPrimitive("box"));
}

TEST_F(PrefabTest, InactiveRootStaysAsleepAndWorldPoseOptionKeepsWorldValues) {
  // Parsing from text needs no file. The path still matters, because its last part becomes the
  // object's name when the JSON gives none.
  const auto prefab = Prefab::FromText(
      R"({"active": false, "position": [0, 0, 5], "components": [{"type": "Probe"}]})", "Prefabs/Sleeper");
  ASSERT_NE(prefab, nullptr);
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({100, 0, 0});

  GameObject* local = Instantiate(*prefab, parent->transform());
  EXPECT_EQ(local->name(), "Sleeper");
  EXPECT_FALSE(local->activeSelf());
  EXPECT_TRUE(Probe::awakes().empty());
  // By default the prefab's position is local to the parent: x 100 + 0, z 0 + 5.
  ExpectVec(local->transform()->position(), {100, 0, 5});

  // With the last argument true the prefab's position is taken as a world position, so the
  // parent's offset of 100 does not move the object.
  GameObject* world = Instantiate(*prefab, parent->transform(), true);
  ExpectVec(world->transform()->position(), {0, 0, 5});
  world->SetActive(true);
  // Activation brings the pending Awake. Only the second instance was activated, so the first adds
  // nothing to the count.
  EXPECT_EQ(Probe::awakes().size(), 1u);
}

TEST_F(PrefabTest, NestedPrefabsTakeOverridesAndSelfNestingStops) {
  assets.Write("Prefabs/Wheel.prefab",
               R"({"name": "Wheel", "layer": "Player", "components": [{"type": "Probe", "speed": 9}],
                   "children": [{"name": "Rim"}]})");
  // Both children use the same wheel prefab. The first replaces its name, position and active
  // flag; the second replaces only the position and adds a child.
  assets.Write("Prefabs/Car.prefab", R"({"name": "Car", "children": [
      {"prefab": "Prefabs/Wheel", "name": "Wheel_Front_L", "position": [-1, 0, 1], "active": false},
      {"prefab": "prefabs/wheel", "position": [1, 0, 1], "children": [{"name": "Cap"}]}]})");
  assets.Write("Prefabs/Loop.prefab", R"({"name": "Loop", "children": [{"prefab": "Prefabs/Loop"}]})");

  GameObject* car = InstantiatePrefab("Prefabs/Car", nullptr);
  ASSERT_NE(car, nullptr);
  ASSERT_EQ(car->transform()->childCount(), 2);
  GameObject* left = car->transform()->GetChild(0)->gameObject();
  GameObject* right = car->transform()->GetChild(1)->gameObject();
  EXPECT_EQ(left->name(), "Wheel_Front_L");
  EXPECT_FALSE(left->activeSelf());
  ExpectVec(left->transform()->localPosition(), {-1, 0, 1});
  // Whatever the reference leaves out, here the name, active flag, layer and components, comes
  // from the nested prefab.
  EXPECT_EQ(right->name(), "Wheel");
  EXPECT_TRUE(right->activeSelf());
  EXPECT_EQ(right->layer(), Layers::NameToLayer("Player"));
  EXPECT_EQ(right->GetComponent<Probe>()->speed, 9);
  // Children listed beside the reference are added after the prefab's own: Rim first, then Cap.
  ASSERT_EQ(right->transform()->childCount(), 2);
  EXPECT_EQ(right->transform()->GetChild(0)->gameObject()->name(), "Rim");
  EXPECT_EQ(right->transform()->GetChild(1)->gameObject()->name(), "Cap");
  EXPECT_EQ(Probe::awakes().size(), 1u);  // the inactive wheel has not woken

  LogCapture log;
  GameObject* loop = InstantiatePrefab("Prefabs/Loop", nullptr);
  // Hitting the nesting limit cuts off only the deepest level; the levels above it are kept and
  // returned.
  ASSERT_NE(loop, nullptr);
  int depth = 0;
  // Each level has one child, so following the first child counts the nested copies below the
  // root.
  for (Transform* t = loop->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
  EXPECT_EQ(depth, kMaxPrefabNesting);
  EXPECT_TRUE(log.Contains("nested prefabs deeper than"));
}

TEST_F(PrefabTest, BadContentIsLoggedWithThePrefabPathAndSkipped) {
  // One prefab holds many separate mistakes, to show that each is reported and none stops the rest
  // from loading.
  assets.Write("Prefabs/Odd.prefab", R"({"name": "Odd", "layer": "NoSuchLayer", "positon": [1, 2, 3],
      "scale": [1, 2],
      "components": [{"type": "Warp"}, {"type": "Probe", "speed": "fast", "label": "kept", "spede": 3},
                     {"speed": 1}],
      "children": [{"prefab": "Prefabs/Gone"}, 5, {"name": "Fine"}]})");
  LogCapture log;
  GameObject* odd = InstantiatePrefab("Prefabs/Odd", nullptr);
  ASSERT_NE(odd, nullptr);
  EXPECT_TRUE(log.Contains("Prefab Prefabs/Odd: Odd: unknown layer \"NoSuchLayer\""));
  EXPECT_TRUE(log.Contains("Prefab Prefabs/Odd: Odd: unknown member \"positon\""));
  EXPECT_TRUE(log.Contains("Prefab Prefabs/Odd: Odd: \"scale\" is not [x, y, z]"));
  EXPECT_TRUE(log.Contains("Prefab Prefabs/Odd: Odd: unknown component type \"Warp\"; skipped"));
  EXPECT_TRUE(log.Contains("Prefab Prefabs/Odd: Odd: Probe: speed: expected a 32-bit integer"));
  EXPECT_TRUE(log.Contains("Probe has no field \"spede\""));
  // Positions in messages count from 0, so component 2 is the third entry, and child 1 below is
  // the number 5.
  EXPECT_TRUE(log.Contains("component 2 has no \"type\""));
  EXPECT_TRUE(log.Contains("Resource not found: Prefabs/Gone"));
  EXPECT_TRUE(log.Contains("child 1 is not an object"));

  // An unknown layer name leaves the object on layer 0.
  EXPECT_EQ(odd->layer(), 0);
  // A scale with two numbers is dropped as a whole; its y of 2 is not applied.
  ExpectVec(odd->transform()->localScale(), {1, 1, 1});
  // A wrong value or an unknown field costs only that field. The Probe stays, with speed at its
  // default and its label read.
  ASSERT_EQ(odd->GetComponents<Probe>().size(), 1u);
  EXPECT_EQ(odd->GetComponent<Probe>()->speed, 0);
  EXPECT_EQ(odd->GetComponent<Probe>()->label, "kept");
  // Of the three child entries, the missing prefab and the number leave no object behind.
  ASSERT_EQ(odd->transform()->childCount(), 1);
  EXPECT_EQ(odd->transform()->GetChild(0)->gameObject()->name(), "Fine");

  // A second instance does not repeat the component complaints.
  log.Clear();
  InstantiatePrefab("Prefabs/Odd", nullptr);
  EXPECT_FALSE(log.Contains("Warp"));

  log.Clear();
  EXPECT_EQ(InstantiatePrefab("Prefabs/Missing", nullptr), nullptr);
  EXPECT_TRUE(log.Contains("Resource not found: Prefabs/Missing"));
  assets.Write("Prefabs/Broken.prefab", "{\"name\": ");
  // A prefab that cannot be parsed gives null, as a missing one does, but the log uses a different
  // message for it.
  EXPECT_EQ(InstantiatePrefab("Prefabs/Broken", nullptr), nullptr);
  EXPECT_TRUE(log.Contains("Resource could not be read: Prefabs/Broken"));
}

}  // namespace
}  // namespace dm
