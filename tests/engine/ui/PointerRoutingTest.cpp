// Pointer routing per pointer, through Input as the window back end feeds it: the
// steering wheel turned by one finger while another holds a pedal, releases going to the
// pressed object, clicks only over it, and a button inside a dragged list.
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace dm {
namespace {

using test::MakeCanvas;
using test::MakeImage;
using test::PointerRecorder;
using test::ScreenAt;
using Events = std::vector<std::string>;

class PointerRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Reset();
    Input::Reset();
    EventSystem::Get();
    root = MakeCanvas("UIRoot");
    // The wheel on the left, the pedals on the right with their accelerator image.
    Image* wheelImage = MakeImage(root, "btnHand", {-400, -150}, {300, 300});
    wheel = wheelImage->gameObject()->AddComponent<PointerRecorder>();
    Image* pedals = MakeImage(root, "btnBreakAccel", {450, -150}, {300, 300});
    pedal = pedals->gameObject()->AddComponent<PointerRecorder>();
    MakeImage(pedals->gameObject(), "imgAccel", {75, 0}, {150, 300});
    MakeImage(pedals->gameObject(), "imgBreak", {-75, 0}, {150, 300});
  }
  void TearDown() override { Input::Reset(); }

  void Down(int id, glm::vec2 p) { Input::InjectPointerDown(id, ScreenAt(p)), rt.Tick(1.0f / 60); }
  void Move(int id, glm::vec2 p) { Input::InjectPointerMove(id, ScreenAt(p)), rt.Tick(1.0f / 60); }
  void Up(int id, glm::vec2 p) { Input::InjectPointerUp(id, ScreenAt(p)), rt.Tick(1.0f / 60); }

  Runtime rt;
  GameObject* root = nullptr;
  PointerRecorder* wheel = nullptr;
  PointerRecorder* pedal = nullptr;
};

TEST_F(PointerRoutingTest, OneFingerTurnsTheWheelWhileAnotherHoldsAPedal) {
  Down(0, {-400, -50});   // finger 0 on the wheel's top
  Down(1, {500, -150});   // finger 1 on the accelerator
  Move(0, {-300, -150});  // turning
  Move(0, {-400, -250});
  Move(1, {400, -150});   // sliding onto the brake
  EXPECT_EQ(wheel->events, (Events{"down 0", "drag 0", "drag 0"}));
  ASSERT_EQ(wheel->dragDeltas.size(), 2u);
  EXPECT_EQ(wheel->dragDeltas[0], glm::vec2(100, -100));
  EXPECT_EQ(wheel->dragDeltas[1], glm::vec2(-100, -100));
  EXPECT_EQ(pedal->events, (Events{"down 1", "drag 1"}));
  // The pedal tells which of its images is under the finger.
  EXPECT_EQ(pedal->currentObjects, (Events{"imgAccel", "imgBreak"}));

  // The wheel finger lifts far away: the wheel still gets its release, but no click.
  Up(0, {0, 200});
  EXPECT_EQ(wheel->events, (Events{"down 0", "drag 0", "drag 0", "drag 0", "up 0"}));
  // The pedal finger lifts over the pedals: release and click.
  Up(1, {400, -150});
  EXPECT_EQ(pedal->events, (Events{"down 1", "drag 1", "up 1", "click 1"}));
}

TEST_F(PointerRoutingTest, PressAndReleaseInOneBatchStillClick) {
  auto* button = MakeImage(root, "btnPause", {0, 300}, {100, 60})->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Input::InjectPointerDown(-1, ScreenAt({0, 300}));
  Input::InjectPointerUp(-1, ScreenAt({0, 300}));
  rt.RunFrames(3);
  EXPECT_EQ(clicks, 1);
  // A press that slides off before it lifts is no click.
  Down(-1, {0, 300});
  Move(-1, {0, 0});
  Up(-1, {0, 0});
  EXPECT_EQ(clicks, 1);
  // Nor is one that starts beside the button and lifts on it.
  Down(-1, {300, 300});
  Up(-1, {0, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, PressesGoToTheNearestTakerAboveTheHitWidget) {
  // The images inside the pedals have no taker of their own: the pedals get the press.
  Down(2, {500, -150});
  EXPECT_EQ(pedal->events, (Events{"down 2"}));
  Up(2, {450, -150});
  // A widget without any taker up its tree swallows the press (nothing behind it gets it).
  Image* cover = MakeImage(root, "cover", {-400, -150}, {50, 50});
  wheel->Clear();
  Down(3, {-400, -150});
  Up(3, {-400, -150});
  EXPECT_TRUE(wheel->events.empty());
  cover->raycastTarget = false;
  Down(3, {-400, -150});
  EXPECT_EQ(wheel->events, (Events{"down 3"}));
}

TEST_F(PointerRoutingTest, DraggingAListFromAButtonHandsThePointerToTheList) {
  Image* listImage = MakeImage(root, "ScrollList", {0, 100}, {600, 200});
  auto* list = listImage->gameObject()->AddComponent<PointerRecorder>();
  Image* stage = MakeImage(listImage->gameObject(), "stage1", {0, 0}, {100, 100});
  auto* button = stage->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  // A small wobble under the threshold stays a press.
  Down(4, {0, 100});
  Move(4, {4, 100});
  EXPECT_TRUE(button->isPressed());
  EXPECT_TRUE(list->events.empty());
  // Past it, the list takes over: the button is let go without a click.
  Move(4, {60, 100});
  Move(4, {90, 100});
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(list->events, (Events{"drag 4", "drag 4"}));
  EXPECT_EQ(list->dragDeltas.back(), glm::vec2(30, 0));
  Up(4, {90, 100});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(list->events.size() == 2u) << "the list gets no press or release of its own";

  // A tap on the button clicks it.
  Down(4, {0, 100});
  Up(4, {0, 100});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, CanceledAndForgottenPointersReleaseWithoutClick) {
  Down(5, {450, -150});
  Input::InjectPointerCancel(5);
  rt.Tick(1.0f / 60);
  EXPECT_EQ(pedal->events, (Events{"down 5", "up 5"}));
  Down(6, {450, -150});
  Input::Reset();
  rt.Tick(1.0f / 60);
  EXPECT_EQ(pedal->events, (Events{"down 5", "up 5", "down 6", "up 6"}));
  EXPECT_EQ(EventSystem::Get()->PointerData(6), nullptr);
}

TEST_F(PointerRoutingTest, PointerOverQueries) {
  EventSystem* events = EventSystem::Get();
  Down(0, {500, -150});
  EXPECT_TRUE(events->IsPointerOverGameObject(0));
  EXPECT_EQ(events->ObjectUnderPointer(0)->name(), "imgAccel");
  EXPECT_FALSE(events->IsPointerOverGameObject(7));
  Input::InjectPointerMove(0, ScreenAt({0, 0}));
  rt.Tick(1.0f / 60);
  EXPECT_FALSE(events->IsPointerOverGameObject(0));
  ASSERT_NE(events->PointerData(0), nullptr);
  EXPECT_EQ(events->PointerData(0)->pressPosition, ScreenAt({500, -150}));
  EXPECT_EQ(events->PointerData(0)->pointerPress.get(), pedal->gameObject());
}

}  // namespace
}  // namespace dm
