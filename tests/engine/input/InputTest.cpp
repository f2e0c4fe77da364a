/*
 * Tests keyboard, pointer, mouse and gamepad input, then key names and screen state. A test
 * injects events, which wait in a queue, calls Frame to tick the Runtime so they are applied, and
 * then reads the state through Input. Down and up flags last one frame. When one key or pointer is
 * pressed and released before a frame runs, the later change waits for the next frame, so quick
 * taps are not lost. Input state is shared by the whole process, so creating an InputSystem clears
 * it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"

namespace dm {
namespace {

// Reads the keyboard from Update, as game components do.
class KeyWatcher : public Component {
 public:
  void Update() override {
    downs.push_back(Input::GetKeyDown(Key::X));
    helds.push_back(Input::GetKey(Key::X));
    ups.push_back(Input::GetKeyUp(Key::X));
  }
  // One entry per Update, so index 0 is the first frame after the watcher was added.
  std::vector<bool> downs, helds, ups;
};

class InputTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so rt already exists when Get adds the input system
  // to it. Doing this before any event clears what an earlier test left behind.
  InputTest() { InputSystem::Get(); }
  void Frame() { rt.Tick(1.0f / 60.0f); }
  Runtime rt;
};

TEST_F(InputTest, PressAndReleaseInOneFrameGiveOneFrameEach) {
  auto* watcher = GameObject::Create("Watcher")->AddComponent<KeyWatcher>();
  Input::InjectKey(Key::X, true);
  // Both events are queued before any frame. The press takes the first frame and the release the
  // second, leaving the third with no flags.
  Input::InjectKey(Key::X, false);
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(watcher->downs, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(watcher->helds, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(watcher->ups, (std::vector<bool>{false, true, false}));
}

TEST_F(InputTest, HeldKeyIsPressedOnceAndRepeatsAreIgnored) {
  Input::InjectKey(Key::Z, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Z));
  for (int i = 0; i < 5; ++i) {
    // A press for a key already held must give neither a second down nor an up.
    Input::InjectKey(Key::Z, true);  // key repeat from the system
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Z));
    EXPECT_FALSE(Input::GetKeyDown(Key::Z));
    EXPECT_FALSE(Input::GetKeyUp(Key::Z));
  }
  Input::InjectKey(Key::Z, false);
  Frame();
  EXPECT_FALSE(Input::GetKey(Key::Z));
  EXPECT_TRUE(Input::GetKeyUp(Key::Z));
  // Other keys were never touched.
  EXPECT_FALSE(Input::GetKey(Key::X));
}

TEST_F(InputTest, QuickTapsAreSpreadOverFramesInOrder) {
  // Down, up, down within one frame: pressed, released, pressed on three frames.
  Input::InjectKey(Key::Space, true);
  Input::InjectKey(Key::Space, false);
  Input::InjectKey(Key::Space, true);
  // Queued last, yet applied in the first frame, because waiting is per key and not for the whole
  // queue.
  Input::InjectKey(Key::Escape, true);  // another key is not held back by Space
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetBackKeyDown());
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  // The back key flag marks the press only: Escape is still held here, as the last check shows.
  EXPECT_FALSE(Input::GetBackKeyDown());
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Escape));
}

TEST_F(InputTest, PointersAreIndependent) {
  Input::InjectPointerDown(0, {100, 200});
  Frame();
  Input::InjectPointerDown(1, {800, 300});
  Frame();
  ASSERT_EQ(Input::pointerCount(), 2);
  // Pointer 0 had no event this frame, so its phase passes from Began to Stationary by itself.
  EXPECT_EQ(Input::GetPointer(0)->phase, PointerPhase::Stationary);
  EXPECT_EQ(Input::GetPointer(1)->phase, PointerPhase::Began);

  // Finger 0 drags while finger 1 holds still.
  Input::InjectPointerMove(0, {110, 205});
  // Moves within one frame merge into one. The delta runs from the last frame's position, (130,
  // 210) - (100, 200) = (30, 10), not from the point between.
  Input::InjectPointerMove(0, {130, 210});
  Frame();
  const Pointer* p0 = Input::GetPointer(0);
  ASSERT_NE(p0, nullptr);
  EXPECT_EQ(p0->phase, PointerPhase::Moved);
  EXPECT_EQ(p0->position, glm::vec2(130, 210));
  EXPECT_EQ(p0->delta, glm::vec2(30, 10));
  EXPECT_EQ(p0->pressPosition, glm::vec2(100, 200));
  EXPECT_EQ(Input::GetPointer(1)->phase, PointerPhase::Stationary);
  EXPECT_EQ(Input::GetPointer(1)->delta, glm::vec2(0, 0));

  Input::InjectPointerUp(0, {130, 210});
  Frame();
  // A lifted pointer stays listed for one frame so its Ended phase can be read, and is gone the
  // frame after.
  EXPECT_EQ(Input::GetPointer(0)->phase, PointerPhase::Ended);
  EXPECT_EQ(Input::GetPointer(1)->phase, PointerPhase::Stationary);
  Frame();
  EXPECT_EQ(Input::GetPointer(0), nullptr);
  ASSERT_EQ(Input::pointerCount(), 1);
  // Pointers() is indexed by place in the list while GetPointer takes an id, so finger 1 is now at
  // index 0.
  EXPECT_EQ(Input::Pointers()[0].id, 1);
}

TEST_F(InputTest, TapWithinOneFrameBeginsThenEnds) {
  Input::InjectPointerDown(3, {50, 60});
  // The release waits a frame and keeps its position with it: the first frame still reads x = 50,
  // the second 55.
  Input::InjectPointerUp(3, {55, 60});
  Frame();
  ASSERT_NE(Input::GetPointer(3), nullptr);
  EXPECT_EQ(Input::GetPointer(3)->phase, PointerPhase::Began);
  EXPECT_EQ(Input::GetPointer(3)->position, glm::vec2(50, 60));
  Frame();
  ASSERT_NE(Input::GetPointer(3), nullptr);
  EXPECT_EQ(Input::GetPointer(3)->phase, PointerPhase::Ended);
  EXPECT_EQ(Input::GetPointer(3)->position, glm::vec2(55, 60));
  Frame();
  EXPECT_EQ(Input::GetPointer(3), nullptr);
}

TEST_F(InputTest, PointersComeSortedByIdMouseFirst) {
  Input::InjectPointerDown(2, {1, 1});
  Input::InjectPointerDown(0, {2, 2});
  // Injected last, but the list is ordered by id and the mouse's id is below 0, the lowest finger.
  Input::InjectMouseButton(0, true, {3, 3});
  Frame();
  ASSERT_EQ(Input::pointerCount(), 3);
  EXPECT_EQ(Input::Pointers()[0].id, kMousePointerId);
  EXPECT_EQ(Input::Pointers()[1].id, 0);
  EXPECT_EQ(Input::Pointers()[2].id, 2);
}

TEST_F(InputTest, MouseLeftButtonIsPointerMinusOne) {
  Input::InjectPointerMove(kMousePointerId, {10, 20});  // hovering: no pointer
  Frame();
  EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));
  EXPECT_EQ(Input::pointerCount(), 0);

  Input::InjectMouseButton(0, true, {12, 22});
  Input::InjectMouseButton(1, true, {12, 22});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  // Mouse buttons count as keys here, since no key was pressed.
  EXPECT_TRUE(Input::anyKeyDown());
  ASSERT_NE(Input::GetPointer(kMousePointerId), nullptr);
  EXPECT_EQ(Input::GetPointer(kMousePointerId)->phase, PointerPhase::Began);

  // Lifting the mouse pointer is the same as releasing the left button; the other button stays
  // held.
  Input::InjectPointerUp(kMousePointerId, {14, 24});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButton(1));
  // Button 1 is still held, but only a new press counts.
  EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
  Input::InjectKey(Key::X, true);
  Input::InjectPointerDown(0, {5, 5});
  Input::InjectGamepadButton(1, GamepadButton::A, true);
  Frame();
  // This is queued like other events, so nothing is let go until the next frame. Keys and gamepad
  // buttons then report an ordinary up, while pointers end as Canceled, so a drag cut short can be
  // told from a real lift.
  Input::InjectReleaseAll();
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::X));
  EXPECT_FALSE(Input::GetKey(Key::X));
  ASSERT_NE(Input::GetPointer(0), nullptr);
  EXPECT_EQ(Input::GetPointer(0)->phase, PointerPhase::Canceled);
  EXPECT_TRUE(Input::GetGamepadButtonUp(1, GamepadButton::A));
  Frame();
  EXPECT_EQ(Input::pointerCount(), 0);
  // A late lift of the canceled finger changes nothing.
  Input::InjectPointerUp(0, {5, 5});
  Frame();
  EXPECT_EQ(Input::pointerCount(), 0);
}

TEST_F(InputTest, GamepadsAndTheirDisconnection) {
  Input::InjectGamepadConnected(0, true);
  Input::InjectGamepadAxis(0, GamepadAxis::LeftX, -0.5f);
  Input::InjectGamepadAxis(0, GamepadAxis::RightTrigger, 7.0f);  // clamped
  Input::InjectGamepadButton(0, GamepadButton::Back, true);
  Frame();
  EXPECT_TRUE(Input::IsGamepadConnected(0));
  EXPECT_FALSE(Input::IsGamepadConnected(1));
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(0, GamepadAxis::LeftX), -0.5f);
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(0, GamepadAxis::RightTrigger), 1.0f);
  // The pad's Back button feeds the same back key flag as Escape.
  EXPECT_TRUE(Input::GetBackKeyDown());
  // Disconnecting releases held buttons with a normal up and returns the axes to 0, so no input
  // stays stuck on a missing pad.
  Input::InjectGamepadConnected(0, false);
  Frame();
  EXPECT_FALSE(Input::IsGamepadConnected(0));
  EXPECT_TRUE(Input::GetGamepadButtonUp(0, GamepadButton::Back));
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(0, GamepadAxis::LeftX), 0.0f);
  // Out-of-range pads read as nothing.
  EXPECT_FALSE(Input::GetGamepadButton(kMaxGamepads, GamepadButton::A));
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(-1, GamepadAxis::LeftX), 0.0f);
}

TEST_F(InputTest, BadIdsAreIgnored) {
  // Finger ids end at kMaxTouches - 1, and -2 lies below the mouse's -1, so neither may create a
  // pointer.
  Input::InjectPointerDown(kMaxTouches, {1, 1});
  Input::InjectPointerDown(-2, {1, 1});
  // None and Count are not real keys and must leave the key state untouched.
  Input::InjectKey(Key::None, true);
  Input::InjectKey(Key::Count, true);
  Frame();
  EXPECT_EQ(Input::pointerCount(), 0);
  EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputTest, AQueueNobodyAppliesStaysBounded) {
  // Must exist before the loop to catch the warning logged during it.
  LogCapture log;
  for (int i = 0; i < 5000; ++i) Input::InjectPointerMove(0, {static_cast<float>(i), 0});
  // The warning comes once for the whole backlog, not once for each event over the limit.
  EXPECT_EQ(log.Count("events wait to be applied"), 1u);
  Frame();
  Input::InjectKey(Key::X, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::X)) << "input works again once frames run";
}

TEST_F(InputTest, SystemIsAddedOnceAndStartsClean) {
  Input::InjectKey(Key::A, true);
  Frame();
  EXPECT_EQ(InputSystem::Get(), rt.GetSystem<InputSystem>());
  EXPECT_TRUE(Input::GetKey(Key::A));
  // The fixture's own system is still alive; building another is enough to reset the shared state.
  InputSystem fresh;  // a new runtime's input system forgets the old state
  EXPECT_FALSE(Input::GetKey(Key::A));
}

TEST(KeyNames, NamesAndAliases) {
  struct Case {
    const char* name;
    Key key;
  };
  // Matching ignores case, as in "z" and "escape", and accepts aliases such as Esc for Escape and
  // Enter for Return. Unknown or empty names give Key::None.
  const Case cases[] = {
      {"X", Key::X},          {"z", Key::Z},          {"7", Key::Alpha7},   {"Alpha0", Key::Alpha0},
      {"escape", Key::Escape}, {"Esc", Key::Escape},   {"Enter", Key::Return}, {"UpArrow", Key::UpArrow},
      {"left", Key::LeftArrow}, {"F11", Key::F11},     {"`", Key::BackQuote}, {"LeftShift", Key::LeftShift},
      {"", Key::None},         {"F13", Key::None},     {"None", Key::None},   {"XX", Key::None},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
  // Sends each key through its name and back. A key added without a name, or sharing one with
  // another key, fails here.
  for (int k = 1; k < kKeyCount; ++k) {
    const Key key = static_cast<Key>(k);
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  EXPECT_EQ(KeyName(Key::Count), "None");
}

TEST(ScreenTest, HeadlessDefaultsAndBadSizes) {
  // Screen state is shared by the process, so it is reset both before the test and after it.
  Screen::Reset();
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  // A size with a zero side is refused as a whole, so the old width stays.
  Screen::SetSize(0, 500);
  EXPECT_EQ(Screen::width(), 1280);
  Screen::SetSize(1920, 1080);
  EXPECT_EQ(Screen::height(), 1080);
  bool full = false;
  EXPECT_FALSE(Screen::TakeFullScreenRequest(full));
  Screen::RequestFullScreen(true);
  // The return value says whether a request was waiting, and the argument receives the wanted
  // mode. Taking it clears it, so the next call returns false.
  EXPECT_TRUE(Screen::TakeFullScreenRequest(full));
  EXPECT_TRUE(full);
  EXPECT_FALSE(Screen::TakeFullScreenRequest(full));
  Screen::Reset();
}

}  // namespace
}  // namespace dm
