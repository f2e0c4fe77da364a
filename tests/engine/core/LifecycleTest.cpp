/*
 * Tests when component callbacks run as objects are created, activated, moved, destroyed and
 * carried over scene loads. Recorder logs one-off callbacks by name in g_calls and counts the
 * per-frame ones, and the tests compare both after ticking the fixture's Runtime. Awake, OnEnable
 * and OnDisable run inside the call that causes them, while Start and the updates wait for a tick.
 * Destroy takes effect at the end of the frame, DestroyImmediate at once. The log is global, so it
 * is cleared before each test and before steps whose calls are checked alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoSingleton.h"
#include "engine/core/Runtime.h"

namespace dm {
namespace {

std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  // Prefixes the log entries. It can only be set after AddComponent returns, so on an active
  // object Awake and OnEnable are already logged as "r".
  std::string tag = "r";
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
  void FixedUpdate() override { ++fixedCount; }
  void Update() override { ++updateCount; }
  void LateUpdate() override { ++lateCount; }
  void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
  int fixedCount = 0, updateCount = 0, lateCount = 0;
};

// GoogleTest builds a new fixture for each test, so each one gets its own Runtime and no objects
// carry over.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  Runtime rt;
};

TEST_F(LifecycleTest, OrderFromAddToDestroy) {
  GameObject* go = GameObject::Create("Bus");
  auto* r = go->AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  rt.Tick(0.05f);  // 2 fixed steps of 0.02 with 0.01 carried over
  EXPECT_EQ(g_calls.back(), "r.Start");
  EXPECT_EQ(r->fixedCount, 2);
  EXPECT_EQ(r->updateCount, 1);
  EXPECT_EQ(r->lateCount, 1);
  // The 0.01 carried over plus this 0.01 fills one more 0.02 step, taking the count from 2 to 3.
  rt.Tick(0.01f);
  EXPECT_EQ(r->fixedCount, 3);

  g_calls.clear();
  // Ref reads as false once its target is destroyed, so it can be tested after the tick, when r
  // itself must no longer be used.
  Ref<Recorder> ref = r;
  Destroy(go);
  EXPECT_TRUE(g_calls.empty());  // not before the end of the frame
  EXPECT_TRUE(ref);
  rt.Tick(0.01f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivation) {
  GameObject* parent = GameObject::Create("Parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("Child", parent->transform());
  // The child's own flag stays true, but an inactive parent makes it inactive in the hierarchy,
  // and that is what holds back Awake.
  auto* r = child->AddComponent<Recorder>();
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  rt.Tick(0.02f);
  EXPECT_EQ(r->updateCount, 0);

  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  parent->SetActive(false);
  // The second activation repeats OnEnable but not Awake, which runs once in a component's life.
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
  r->SetEnabled(false);
  rt.Tick(0.02f);
  EXPECT_EQ(r->updateCount, 0);
  r->SetEnabled(true);
  rt.Tick(0.02f);
  EXPECT_EQ(r->updateCount, 1);
  // Never-awoken components get no OnDestroy.
  GameObject* sleeper = GameObject::Create("Sleeper");
  // Deactivating before adding the component is what keeps Awake from running; in the other order
  // OnDestroy would be due.
  sleeper->SetActive(false);
  sleeper->AddComponent<Recorder>()->tag = "s";
  g_calls.clear();
  DestroyImmediate(sleeper);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, DestroyDuringUpdateAndReparentUnderInactive) {
  class SelfDestroyer : public Component {
   public:
    // Asks for destruction while the update pass is still running; the other objects must still
    // get their Update in that tick.
    void Update() override { Destroy(gameObject()); }
  };
  GameObject* a = GameObject::Create("A");
  a->AddComponent<SelfDestroyer>();
  GameObject* b = GameObject::Create("B");
  auto* r = b->AddComponent<Recorder>();
  rt.Tick(0.02f);
  EXPECT_EQ(GameObject::Find("A"), nullptr);
  EXPECT_EQ(r->updateCount, 1);

  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  g_calls.clear();
  // Moving under an inactive parent deactivates b in the hierarchy, so it is disabled but not
  // destroyed.
  b->transform()->SetParent(hidden->transform());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjects) {
  GameObject* keep = GameObject::Create("Keep");
  DontDestroyOnLoad(keep);
  GameObject* lose = GameObject::Create("Lose");
  Ref<GameObject> loseRef = lose;
  auto op = rt.LoadSceneAsync("Scene/Main");
  // Holds the load just before the switch: progress stays at 0.9 and isDone stays false however
  // many frames run, until this is set back to true.
  op->allowSceneActivation = false;
  rt.RunFrames(5);
  EXPECT_FALSE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  op->allowSceneActivation = true;
  rt.Tick(0.02f);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(rt.activeScene()->path(), "Scene/Main");
  EXPECT_EQ(GameObject::Find("Keep"), keep);
  // The old scene's objects go with the switch, so lose must not be used from here on.
  EXPECT_FALSE(loseRef);
}

class ManagerA : public MonoSingleton<ManagerA> {
 public:
  void Initialize() override { ++initCount; }
  int initCount = 0;
};
class ManagerB : public MonoSingleton<ManagerB> {};

TEST_F(LifecycleTest, SingletonsShareManagersAndInitializeOnce) {
  ManagerA* a = ManagerA::Instance();
  ManagerB* b = ManagerB::Instance();
  EXPECT_EQ(ManagerA::Instance(), a);
  EXPECT_EQ(a->initCount, 1);
  GameObject* managers = GameObject::Find("_Managers");
  ASSERT_NE(managers, nullptr);
  EXPECT_EQ(a->transform()->parent()->gameObject(), managers);
  EXPECT_EQ(b->transform()->parent()->gameObject(), managers);
  EXPECT_EQ(a->gameObject()->name(), "ManagerA");
  EXPECT_EQ(managers->scene(), rt.persistentScene());
  // The managers live in the persistent scene, so replacing the active scene leaves the same
  // instance in place.
  rt.LoadScene("Scene/Game");
  EXPECT_EQ(ManagerA::Instance(), a);
  a->Destroy();
  rt.Tick(0.02f);
  EXPECT_NE(ManagerA::Instance(), nullptr);
  // initCount belongs to the instance and starts at 0, so 1 means Initialize ran exactly once on
  // the one returned here.
  EXPECT_EQ(ManagerA::Instance()->initCount, 1);
}

}  // namespace
}  // namespace dm
