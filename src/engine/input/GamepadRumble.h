#pragma once
// Makes a game controller's motors shake. The platform's back end that owns the
// controllers provides it (the desktop window through SDL) and registers it with
// Input::SetGamepadRumble; without one, nothing rumbles.
namespace dm {

class GamepadRumble {
 public:
  virtual ~GamepadRumble() = default;
  // Shakes controller slot `pad` for `seconds`, its low- and high-frequency motors at
  // `low` and `high` (0 to 1). False when that controller cannot rumble or is not there.
  virtual bool Rumble(int pad, float low, float high, float seconds) = 0;
};

}  // namespace dm
