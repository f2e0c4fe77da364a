#pragma once
// The values the driving controls report, read by the bus, the in-game display, the
// camera, the parking slots and the drivers that play the game. Plain enumerations, so a
// value still reads and stores as the number it has always been.

namespace dm::game {

// The gear selector's positions, from the bottom of its slot.
enum GearPosition : int {
  GEAR_FORWARD = 0,
  GEAR_HOLD = 1,  // the brake held in full
  GEAR_REVERSE = 2,
  GEAR_PARK = 3,  // the only position in which a parking slot accepts the bus
};
inline constexpr int kGearPositionCount = 4;

// The pedal held down.
enum PedalState : int {
  PEDAL_NONE = 0,
  PEDAL_ACCEL = 1,
  PEDAL_BRAKE = 2,
};

// The control layouts of the in-game screen (the device settings' controlType).
enum ControlType : int {
  CONTROL_WHEEL_RIGHT = 0,  // pedals bottom left, wheel bottom right, gears top right
  CONTROL_WHEEL_LEFT = 1,   // the same mirrored
  CONTROL_STEER_BUTTONS = 2,  // as the first, with two steering buttons in place of the wheel
};
inline constexpr int kControlTypeCount = 3;

}  // namespace dm::game
