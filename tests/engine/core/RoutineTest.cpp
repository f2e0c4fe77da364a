/*
 * Tests coroutines driven by Runtime ticks. Host's routines append a number to marks as they pass
 * each stage, so the list shows how far they got and in what order. A routine runs to its first
 * wait inside StartCoroutine and goes on only in later ticks. Deactivating or destroying its owner
 * ends it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace dm {
namespace {

class Host : public Component {
 public:
  std::vector<int> marks;
  Routine GameWait() {
    marks.push_back(1);
    co_await WaitForSeconds(1.0f);
    marks.push_back(2);
  }
  Routine RealWait() {
    co_await WaitForSecondsRealtime(1.0f);
    marks.push_back(3);
  }
  Routine Child() {
    co_await NextFrame();
    marks.push_back(10);
    co_await NextFrame();
    marks.push_back(11);
  }
  Routine Parent() {
    // When the child finishes, the parent goes on in the same tick, so 11 and 12 appear together
    // after the second tick.
    co_await Child();
    marks.push_back(12);
    bool flag = false;
    // Each check adds one to ticks, so the condition first holds on the third check.
    co_await WaitUntil([&] { return ++ticks >= 3; });
    (void)flag;
    marks.push_back(13);
  }
  int ticks = 0;
};

TEST(Routine, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
  Runtime rt;
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->StartCoroutine(h->GameWait());
  h->StartCoroutine(h->RealWait());
  EXPECT_EQ(h->marks, std::vector<int>{1});  // ran to its first wait at once
  Time::SetTimeScale(0.0f);
  rt.RunFrames(90, 1.0f / 60.0f);
  EXPECT_EQ(h->marks, (std::vector<int>{1, 3}));
  Time::SetTimeScale(1.0f);
  // 59 frames of 1/60 s fall just short of the 1 s wait; two more pass it with a frame to spare
  // for rounding.
  rt.RunFrames(59, 1.0f / 60.0f);
  EXPECT_EQ(h->marks, (std::vector<int>{1, 3}));
  rt.RunFrames(2, 1.0f / 60.0f);
  EXPECT_EQ(h->marks, (std::vector<int>{1, 3, 2}));
}

TEST(Routine, NestedRoutinesAndWaitUntil) {
  Runtime rt;
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  RoutineHandle handle = h->StartCoroutine(h->Parent());
  EXPECT_TRUE(handle.IsRunning());
  rt.Tick(0.02f);
  EXPECT_EQ(h->marks, std::vector<int>{10});
  rt.Tick(0.02f);
  EXPECT_EQ(h->marks, (std::vector<int>{10, 11, 12}));
  rt.RunFrames(3);
  EXPECT_EQ(h->marks, (std::vector<int>{10, 11, 12, 13}));
  rt.Tick(0.02f);
  EXPECT_FALSE(handle.IsRunning());
}

TEST(Routine, StopsWithItsOwner) {
  Runtime rt;
  GameObject* go = GameObject::Create("H");
  auto* h = go->AddComponent<Host>();
  RoutineHandle a = h->StartCoroutine(h->Child());
  go->SetActive(false);
  rt.RunFrames(3);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(h->marks.empty());
  go->SetActive(true);
  RoutineHandle b = h->StartCoroutine(h->Child());
  Destroy(go);
  rt.RunFrames(3);
  EXPECT_FALSE(b.IsRunning());
  // Stopped routines must leave the scheduler's list, not merely be marked as ended.
  EXPECT_EQ(rt.routines().Count(), 0u);
}

}  // namespace
}  // namespace dm
