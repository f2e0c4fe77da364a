#pragma once
// The player's choices about the driving controls and their feedback that the device
// settings record does not hold: the controls' size and opacity, the parking sensor's beep
// and the game controller's rumble. Kept in the preferences, so they outlive the run; a
// stored value out of range reads as the nearest allowed one.
namespace dm::game {

struct ControlPrefs {
  // Size of the wheel, pedals, gear selector and steering buttons, in percent.
  static constexpr int kMinScale = 80;
  static constexpr int kMaxScale = 150;
  static constexpr int kScaleStep = 10;
  // Opacity of the same controls, in percent; below the minimum they would be lost on a
  // bright stage.
  static constexpr int kMinOpacity = 40;
  static constexpr int kMaxOpacity = 100;
  static constexpr int kOpacityStep = 10;

  static int Scale();
  static void SetScale(int percent);
  static int Opacity();
  static void SetOpacity(int percent);
  // The parking sensor's beep while reversing (its distance bar shows either way).
  static bool SensorSound();
  static void SetSensorSound(bool on);
  // A game controller's rumble on crashes and on parking.
  static bool Rumble();
  static void SetRumble(bool on);
};

}  // namespace dm::game
