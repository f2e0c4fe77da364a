// The steering wheel, the gear selector and the pedals as a finger and the keyboard work
// them, and how the bus feeds the wheel's return to centre.
#include <cmath>

#include "VehicleFixture.h"
#include "game/objects/PatrolCar2Object.h"
#include "game/stage/MetaInfo.h"
#include "game/vehicle/SteerButton.h"

namespace dm::game::testing {
namespace {

using BusControlsTest = BusStageTest;

// TurnWheel counts in quarter turns, positive for counter-clockwise. Twelve quarters back from 360
// would end at -720, so the second drag runs into the limit at -540.
TEST_F(BusControlsTest, DraggingRoundTheWheelTurnsItUpToOneAndAHalfTurns) {
  BuildStage();
  TapGear(1);  // hold the bus so the wheel stays where it is put
  TurnWheel(0, 4);
  EXPECT_NEAR(wheel->GetAngle(), 360.0f, 1.0f) << "once around counter-clockwise";
  ReleaseWheel(0);
  TurnWheel(0, -12);
  EXPECT_FLOAT_EQ(wheel->GetAngle(), -540.0f) << "stops at one and a half turns";
  ReleaseWheel(0);
}

// The bus sets the return speed in degrees per second from its own speed, and the wheel uses it
// only once it is let go. The wheel is therefore turned and held first, then released and followed
// frame by frame.
TEST_F(BusControlsTest, ReleasedWheelReturnsAtBusSpeedTimesToZeroHandleValue) {
  BuildStage();
  HoldPedal(1, 1);
  Frames(150);
  const float speed = Speed();
  ASSERT_GT(speed, 3.0f);
  TurnWheel(0, 3);  // 270 degrees, turning left while driving
  Up(1, ScreenOf(pedals));
  // Set from the speed at the start of the last physics step, so within a step's change.
  EXPECT_NEAR(wheel->toZeroVelocity(), Speed() * MetaInfo::toZeroHandleValue, 5.0f);
  // Leaves enough angle for the three measured frames below to run before the wheel reaches
  // centre.
  ASSERT_GT(wheel->GetAngle(), 200.0f);

  ReleaseWheel(0);
  for (int i = 0; i < 3; ++i) {
    const float before = wheel->GetAngle();
    Frames(1);  // the physics step sets the return speed, then the frame turns the wheel
    // One frame lasts 0.02 s, so a return speed of 100 would take off 2 degrees. The lower bound
    // of zero stops the wheel from swinging past centre.
    const float expected = std::max(0.0f, before - 0.02f * wheel->toZeroVelocity());
    EXPECT_NEAR(wheel->GetAngle(), expected, 0.01f);
    EXPECT_NEAR(wheel->toZeroVelocity(), Speed() * MetaInfo::toZeroHandleValue, 5.0f);
  }
  Frames(30);
  EXPECT_FLOAT_EQ(wheel->GetAngle(), 0.0f) << "back at centre, and not beyond";
}

// The horn cuts the waiting time of a patrol car near the bus to 0.001. The two cars stand at
// 9.999 and 10.5 units, one on either side of the edge of its reach, and the bus is held so these
// distances stay true.
TEST_F(BusControlsTest, ATapOnTheHubSoundsTheHornForCarsNearTheBus) {
  BuildStage();
  TapGear(1);
  const glm::vec3 bus = BusPosition();
  auto makeCar = [&](const char* name, float distance, bool patrol) {
    GameObject* car = GameObject::Create(name, objects->transform());
    car->transform()->SetPosition(bus + glm::vec3(distance, 0.0f, 0.0f));
    // The cast gives both return statements the type PatrolCar2Object*, which the lambda needs to
    // deduce a single return type.
    if (!patrol) return static_cast<PatrolCar2Object*>(nullptr);
    auto* c = car->AddComponent<PatrolCar2Object>();
    c->SetEnabled(false);  // keep it waiting: only the horn changes its wait
    c->_delayTime = 3.0f;
    return c;
  };
  PatrolCar2Object* near = makeCar("NearCar", 9.999f, true);
  PatrolCar2Object* far = makeCar("FarCar", 10.5f, true);
  makeCar("Cone", 2.0f, false);  // no car: skipped

  // Off centre by about 22 pixels, so the horn is shown to answer on an area and not just at the
  // middle.
  const glm::vec2 hub = ScreenOf(wheel) + glm::vec2(20.0f, -10.0f);
  Down(0, hub);
  EXPECT_FALSE(wheel->isHandling()) << "a press on the hub is the horn, not a drag";
  EXPECT_FLOAT_EQ(near->_delayTime, 0.001f);
  EXPECT_FLOAT_EQ(far->_delayTime, 3.0f);
  // The finger ends about 94 pixels from the centre, beyond the hub. What a touch does is settled
  // when it goes down, so sliding onto the rim does not start a drag.
  Move(0, hub + glm::vec2(60.0f, 60.0f));
  EXPECT_FLOAT_EQ(wheel->GetAngle(), 0.0f) << "the horn press does not turn the wheel";
  Up(0, hub);
}

// The height at release picks the gear, and the knob then jumps to that gear's fixed place.
TEST_F(BusControlsTest, GearCursorSnapsToThePositionItIsReleasedIn) {
  BuildStage();
  const glm::vec2 centre = ScreenOf(gear);
  struct Case {
    float height;
    int gear;
  };
  // The cases sit on the borders: -64 already belongs to gear 1 and 64 to gear 3, while -65 and
  // 63.9 fall just short. Heights of 200 and -300 lie beyond the knob's travel and still give the
  // end positions.
  const Case cases[] = {{-65.0f, 0}, {-64.0f, 1}, {63.9f, 2}, {64.0f, 3}, {200.0f, 3}, {-300.0f, 0}, {-1.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    Down(2, centre + glm::vec2(0.0f, -96.0f));
    // The finger also strays 10 pixels sideways, which must not show in the knob's x after
    // release.
    Move(2, centre + glm::vec2(10.0f, c.height));
    EXPECT_NEAR(gear->cursorObject()->transform()->localPosition().y, std::clamp(c.height, -96.0f, 96.0f), 1e-3f)
        << "the knob follows the finger";
    Up(2, centre + glm::vec2(10.0f, c.height));
    EXPECT_EQ(gear->GetCursor(), c.gear);
    const glm::vec3 knob = gear->cursorObject()->transform()->localPosition();
    EXPECT_FLOAT_EQ(knob.x, GearButton::kCursorX);
    EXPECT_FLOAT_EQ(knob.y, static_cast<float>(gear->listGear()[c.gear]));
    // Exactly one gear image may be active, the one for the chosen gear.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gear->GearImage(i)->activeSelf(), i == c.gear);
  }
}

// One finger stays down throughout and only slides. The pedal is chosen anew from its position at
// each move, and leaving both pedals counts as none pressed.
TEST_F(BusControlsTest, PedalUnderTheFingerIsPressedAndSlidingSwitches) {
  BuildStage();
  const glm::vec2 accel = ScreenOf(Child(pedals, "imgAccel"));
  const glm::vec2 brake = ScreenOf(Child(pedals, "imgBreak"));
  Down(1, accel);
  EXPECT_EQ(pedals->GetCursor(), 1);
  EXPECT_FLOAT_EQ(pedals->imgAcceling()->color.a, 1.0f);
  // Each pedal has an idle and a pressed image, and they trade places by alpha: the one shown has
  // 1, the other 0.01.
  EXPECT_FLOAT_EQ(pedals->imgAccel()->color.a, 0.01f);
  Move(1, brake);
  EXPECT_EQ(pedals->GetCursor(), 2);
  EXPECT_FLOAT_EQ(pedals->imgBreaking()->color.a, 1.0f);
  EXPECT_FLOAT_EQ(pedals->imgAcceling()->color.a, 0.01f);
  Move(1, brake + glm::vec2(0.0f, 200.0f));  // off both pedals
  EXPECT_EQ(pedals->GetCursor(), 0);
  EXPECT_FLOAT_EQ(pedals->imgBreak()->color.a, 1.0f);
  // Coming back onto a pedal presses it again without a new touch.
  Move(1, accel);
  EXPECT_EQ(pedals->GetCursor(), 1);
  Up(1, accel);
  EXPECT_EQ(pedals->GetCursor(), 0);
}

// One finger turns the wheel while another holds the accelerator, and a third moves the gear.
TEST_F(BusControlsTest, EveryFingerWorksItsOwnControl) {
  // Finger 1 holds the accelerator, finger 0 the wheel and finger 2 the gear. Each control must
  // follow its own finger and ignore the others going down or up.
  BuildStage();
  HoldPedal(1, 1);
  TurnWheel(0, 2);
  EXPECT_EQ(pedals->GetCursor(), 1) << "the pedal finger is still down";
  EXPECT_NEAR(wheel->GetAngle(), 180.0f, 2.0f);
  TapGear(1, 2);
  EXPECT_EQ(gear->GetCursor(), 1);
  EXPECT_EQ(pedals->GetCursor(), 1);
  EXPECT_TRUE(wheel->isHandling());
  Up(1, ScreenOf(Child(pedals, "imgAccel")));
  EXPECT_EQ(pedals->GetCursor(), 0);
  EXPECT_TRUE(wheel->isHandling()) << "lifting the pedal finger leaves the wheel held";
  ReleaseWheel(0);
  EXPECT_FALSE(wheel->isHandling());
}

// Covers both sides of a pause: controls held when it begins are let go, and touches that begin
// during it have no effect.
TEST_F(BusControlsTest, TouchesWhilePausedAreIgnoredAndAPauseReleasesEverything) {
  BuildStage();
  HoldPedal(1, 1);
  TurnWheel(0, 1);
  Time::SetTimeScale(0.0f);
  // The in-game view's pause lets go of all three controls.
  pedals->OnPointerUp(nullptr);
  wheel->OnPointerUp(nullptr);
  gear->OnPointerUp(nullptr);
  EXPECT_EQ(pedals->GetCursor(), 0);
  EXPECT_FALSE(wheel->isHandling());
  // The fingers themselves lift only now, after the controls have already let go.
  Up(1, ScreenOf(pedals));
  ReleaseWheel(0);

  // The wheel keeps the angle from the first drag, so the check below compares with this value and
  // not with zero.
  const float angle = wheel->GetAngle();
  HoldPedal(3, 1);
  EXPECT_EQ(pedals->GetCursor(), 0);
  TurnWheel(4, 2);
  EXPECT_FLOAT_EQ(wheel->GetAngle(), angle);
  TapGear(2);
  EXPECT_EQ(gear->GetCursor(), 0);
  // The time scale is set through a static call and outlives the stage, so it goes back to 1
  // before the test ends.
  Time::SetTimeScale(1.0f);
  Up(3, ScreenOf(pedals));
  ReleaseWheel(4);
}

// Keys act on the same controls as the fingers, so the results are read from the pedals, gear and
// wheel. An injected key takes effect when a frame runs, which is why frames follow the
// injections.
TEST_F(BusControlsTest, KeyboardDrivesThePedalsGearAndWheel) {
  BuildStage();
  Input::InjectKey(Key::X, true);
  Frames(1);
  EXPECT_EQ(pedals->GetCursor(), 1);
  Input::InjectKey(Key::Z, true);
  Frames(2);
  EXPECT_EQ(pedals->GetCursor(), 2) << "with both held the brake wins";
  Input::InjectKey(Key::Z, false);
  // Releasing Z lifts the pedal for one frame even though X is down; the next frame finds X held
  // and presses the accelerator again.
  Frames(1);
  EXPECT_EQ(pedals->GetCursor(), 0) << "letting go of Z lifts the pedal";
  Frames(1);
  EXPECT_EQ(pedals->GetCursor(), 1) << "X is still held";
  Input::InjectKey(Key::X, false);
  Frames(1);
  EXPECT_EQ(pedals->GetCursor(), 0);

  // The number keys count from 1 and the gears from 0, so key 3 selects gear 2.
  Input::InjectKey(Key::Alpha3, true);
  Frames(1);
  Input::InjectKey(Key::Alpha3, false);
  EXPECT_EQ(gear->GetCursor(), 2);
  Input::InjectKey(Key::P, true);
  Frames(1);
  Input::InjectKey(Key::P, false);
  EXPECT_EQ(gear->GetCursor(), 3);
  EXPECT_FLOAT_EQ(gear->cursorObject()->transform()->localPosition().y, 96.0f);

  Input::InjectKey(Key::LeftArrow, true);
  Frames(25);
  // 25 frames of 0.02 s make half a second at the key's turning rate.
  EXPECT_NEAR(wheel->GetAngle(), 25 * 0.02f * HandleButton::kKeyTurnSpeed, 1.0f) << "left turns counter-clockwise";
  Input::InjectKey(Key::LeftArrow, false);
  Input::InjectKey(Key::RightArrow, true);
  // Two seconds, long enough to cross from the left side to the right limit, where the angle must
  // stop exactly.
  Frames(100);
  EXPECT_FLOAT_EQ(wheel->GetAngle(), -540.0f);
  Input::InjectKey(Key::RightArrow, false);
  Frames(1);
}

// The buttons are checked with the bus standing, then driving, then with the game paused. Standing
// shows the turning rate alone, driving shows that a held button overrides the return to centre.
TEST_F(BusControlsTest, SteeringButtonsTurnTheWheelAtTheKeyRateAndLetItReturnAsAfterADrag) {
  BuildStage();
  GameObject* panel = InstantiatePrefab("UI/Controls/pnlSteer", view->transform());
  ASSERT_NE(panel, nullptr);
  panel->transform()->SetLocalPosition({395.0f, -255.0f, 0.0f});
  // Gives null if the child or its SteerButton is absent, so the assertion below ends the test
  // before either pointer is used.
  auto button = [panel](const char* name) {
    Transform* t = panel->transform()->Find(name);
    return t != nullptr ? t->gameObject()->GetComponent<SteerButton>() : nullptr;
  };
  SteerButton* left = button("btnSteerLeft");
  SteerButton* right = button("btnSteerRight");
  ASSERT_TRUE(left != nullptr && right != nullptr);
  TapGear(1);  // the bus held still: nothing pulls the wheel back

  Down(2, ScreenOf(left));
  EXPECT_TRUE(Child(left, "imgPressed")->activeSelf()) << "a held button looks pressed";
  const float start = wheel->GetAngle();
  Frames(10);
  // Ten frames are 0.2 s, and the turn is measured from the angle at the press.
  EXPECT_NEAR(wheel->GetAngle() - start, 10 * 0.02f * HandleButton::kKeyTurnSpeed, 0.5f) << "left: counter-clockwise";
  Up(2, ScreenOf(left));
  EXPECT_FALSE(Child(left, "imgPressed")->activeSelf());
  const float held = wheel->GetAngle();
  Frames(10);
  EXPECT_FLOAT_EQ(wheel->GetAngle(), held) << "a standing bus leaves the wheel where it is";

  Down(3, ScreenOf(right));
  Frames(100);
  EXPECT_FLOAT_EQ(wheel->GetAngle(), -540.0f) << "right turns clockwise, up to one and a half turns";
  // Releases the button while finger 3 is still on it; the finger lifts afterwards.
  right->OnPointerUp(nullptr);  // as a pause lets go of every control
  EXPECT_FALSE(right->isHeld());
  Up(3, ScreenOf(right));

  // Driving, a held button keeps its turn; let go, the wheel returns at the bus's speed.
  TapGear(0);
  HoldPedal(1, 1);
  Frames(150);
  ASSERT_GT(Speed(), 2.0f);
  ASSERT_FLOAT_EQ(wheel->GetAngle(), 0.0f) << "the released wheel came back while driving";
  Down(2, ScreenOf(left));
  const float pressed = wheel->GetAngle();
  Frames(20);
  // 0.4 s at the full key rate: the return to centre takes nothing off while the button is held.
  EXPECT_NEAR(wheel->GetAngle() - pressed, 20 * 0.02f * HandleButton::kKeyTurnSpeed, 0.5f);
  Up(2, ScreenOf(left));
  const float released = wheel->GetAngle();
  Frames(1);
  EXPECT_NEAR(wheel->GetAngle(), std::max(0.0f, released - 0.02f * wheel->toZeroVelocity()), 1.0f);
  // 1.2 s of driving, enough to finish the return. The exact zero shows that the wheel stops at
  // centre.
  Frames(60);
  EXPECT_FLOAT_EQ(wheel->GetAngle(), 0.0f);
  Up(1, ScreenOf(pedals));

  // A press while the game stands still does nothing.
  Time::SetTimeScale(0.0f);
  Down(4, ScreenOf(left));
  EXPECT_FALSE(left->isHeld());
  Time::SetTimeScale(1.0f);
  Up(4, ScreenOf(left));
}

// The hub drawn at 75 here is 50 at normal size. A press at 65 lies between the two, so it sounds
// the horn only if the hub grows with the wheel, and 90 is outside it in either case.
TEST_F(BusControlsTest, ABiggerWheelHasABiggerHornHub) {
  BuildStage();
  TapGear(1);
  wheel->transform()->SetLocalScale({1.5f, 1.5f, 1.0f});  // the controls at 150 %
  const glm::vec2 hub = ScreenOf(wheel);
  Down(2, hub + glm::vec2(0.0f, 65.0f));  // inside the drawn hub (75 at this size)
  EXPECT_FALSE(wheel->isHandling()) << "a horn press";
  Up(2, hub + glm::vec2(0.0f, 65.0f));
  Down(2, hub + glm::vec2(0.0f, 90.0f));
  EXPECT_TRUE(wheel->isHandling()) << "on the rim: a drag";
  Up(2, hub + glm::vec2(0.0f, 90.0f));
}

// Triggers act as pedals, the stick as the wheel and the shoulder buttons as the gear, each read
// when a frame runs.
TEST_F(BusControlsTest, GameControllerSteersPedalsAndShifts) {
  BuildStage();
  Input::InjectGamepadConnected(0, true);
  Input::InjectGamepadAxis(0, GamepadAxis::RightTrigger, 1.0f);
  Frames(1);
  EXPECT_EQ(pedals->GetCursor(), 1) << "the right trigger accelerates";
  Input::InjectGamepadAxis(0, GamepadAxis::LeftTrigger, 1.0f);
  Frames(1);
  EXPECT_EQ(pedals->GetCursor(), 2) << "the left trigger brakes, and wins";
  Input::InjectGamepadAxis(0, GamepadAxis::LeftTrigger, 0.0f);
  Input::InjectGamepadAxis(0, GamepadAxis::RightTrigger, 0.0f);
  Frames(1);
  EXPECT_EQ(pedals->GetCursor(), 0);

  // The stick's full deflection to -1 maps to the wheel's left limit of 540. The bus is in gear 0
  // and may creep, yet the held stick keeps the wheel there.
  Input::InjectGamepadAxis(0, GamepadAxis::LeftX, -1.0f);
  Frames(50);
  EXPECT_FLOAT_EQ(wheel->GetAngle(), 540.0f) << "stick left: wheel full left";
  Input::InjectGamepadAxis(0, GamepadAxis::LeftX, 0.0f);

  Input::InjectGamepadButton(0, GamepadButton::RightShoulder, true);
  Frames(1);
  Input::InjectGamepadButton(0, GamepadButton::RightShoulder, false);
  // A frame with the button up separates this press from the next, and the single step shows that
  // one press moves the gear by one.
  Frames(1);
  EXPECT_EQ(gear->GetCursor(), 1) << "one position up";
  Input::InjectGamepadButton(0, GamepadButton::LeftShoulder, true);
  Frames(1);
  Input::InjectGamepadButton(0, GamepadButton::LeftShoulder, false);
  Frames(1);
  EXPECT_EQ(gear->GetCursor(), 0);
  // The injected controller belongs to the shared Input state, so it is disconnected before
  // another test runs.
  Input::InjectGamepadConnected(0, false);
}

}  // namespace
}  // namespace dm::game::testing
