#pragma once
// Which keys and controller buttons drive the bus. Every binding is a setting
// ("key.brake=Z,Space", "pad.horn=Y"): a comma-separated list of key or button names.
// A binding with an unknown name, or a key or button given to two actions, is refused
// as a whole with a message naming both; the game then keeps the defaults.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"

namespace dm {
class Settings;
}

namespace dm::game {

enum class DriveAction {
  Accelerate, Brake, SteerLeft, SteerRight,
  GearDrive, GearNeutral, GearReverse, GearPark, GearUp, GearDown,
  Horn, Camera, Back,
  Count
};

constexpr int kDriveActionCount = static_cast<int>(DriveAction::Count);

class KeyBindings {
 public:
  // The defaults: X and Z for the pedals, the arrows, 1-4 or D N R P for the gears,
  // PageUp/PageDown to step them, H, C and Escape; A/B, the shoulders and the pad's
  // up/down, Y and X on a controller.
  KeyBindings();

  // The bindings this run plays with.
  static KeyBindings& Current();

  // Declares the "key.*" and "pad.*" settings with their defaults and help.
  static void DeclareSettings(Settings& settings);
  // Reads every binding from `settings`. On a refused binding returns false with the reason
  // in `error` and leaves this object unchanged.
  bool Load(const Settings& settings, std::string& error);

  // The setting key of an action ("key.steerLeft") and its controller twin ("pad.steerLeft").
  static std::string KeySetting(DriveAction action);
  static std::string PadSetting(DriveAction action);
  // A controller button from its name ("A", "LeftShoulder", "DpadUp"), ignoring case.
  static bool PadButtonFromName(std::string_view name, GamepadButton& button);
  static std::string_view PadButtonName(GamepadButton button);

  const std::vector<Key>& keys(DriveAction action) const { return keys_[Index(action)]; }
  const std::vector<GamepadButton>& buttons(DriveAction action) const { return buttons_[Index(action)]; }
  // The first key of an action, for tools that press it on the player's behalf.
  Key PrimaryKey(DriveAction action) const;

  // Held, went down or went up this frame, by any of the action's keys.
  bool Held(DriveAction action) const;
  bool Pressed(DriveAction action) const;
  bool Released(DriveAction action) const;
  // The same for one controller's buttons.
  bool PadHeld(int pad, DriveAction action) const;
  bool PadPressed(int pad, DriveAction action) const;

 private:
  static int Index(DriveAction action) { return static_cast<int>(action); }
  // Checks that no key or button is bound twice; names the clash in `error`.
  bool CheckUnique(std::string& error) const;

  std::array<std::vector<Key>, kDriveActionCount> keys_;
  std::array<std::vector<GamepadButton>, kDriveActionCount> buttons_;
};

}  // namespace dm::game
