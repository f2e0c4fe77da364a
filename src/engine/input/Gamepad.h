#pragma once
// Game controllers, laid out like the common console pad. Axes are in [-1, 1] with the
// sticks' y positive upwards; the triggers run from 0 (released) to 1 (fully pressed).

namespace dm {

constexpr int kMaxGamepads = 4;

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class GamepadButton {
  A, B, X, Y,  // bottom, right, left, top face buttons
  Back, Guide, Start,
  LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};

constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);
constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

}  // namespace dm
