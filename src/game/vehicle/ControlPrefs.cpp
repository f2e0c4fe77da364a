/*
 * Reads and writes four integer preferences, with the two percentages clamped both when stored and
 * when read. The read clamp matters for values that got into the preferences some other way or
 * under other limits.
 */
#include "game/vehicle/ControlPrefs.h"

#include <algorithm>

#include "engine/platform/Preferences.h"

namespace dm::game {

namespace {

constexpr const char* kScaleKey = "controls.scale";
constexpr const char* kOpacityKey = "controls.opacity";
constexpr const char* kSensorSoundKey = "controls.sensorSound";
constexpr const char* kRumbleKey = "controls.rumble";

// The fallback is clamped as well, so it has to lie within low..high to come back unchanged.
int ReadPercent(const char* key, int fallback, int low, int high) {
  return std::clamp(Preferences::GetInt(key, fallback), low, high);
}

}  // namespace

int ControlPrefs::Scale() { return ReadPercent(kScaleKey, 100, kMinScale, kMaxScale); }

void ControlPrefs::SetScale(int percent) { Preferences::SetInt(kScaleKey, std::clamp(percent, kMinScale, kMaxScale)); }

int ControlPrefs::Opacity() { return ReadPercent(kOpacityKey, 100, kMinOpacity, kMaxOpacity); }

void ControlPrefs::SetOpacity(int percent) {
  Preferences::SetInt(kOpacityKey, std::clamp(percent, kMinOpacity, kMaxOpacity));
}

// Stored as an integer: on until a 0 is saved, and any other number reads as on.
bool ControlPrefs::SensorSound() { return Preferences::GetInt(kSensorSoundKey, 1) != 0; }

void ControlPrefs::SetSensorSound(bool on) { Preferences::SetInt(kSensorSoundKey, on ? 1 : 0); }

bool ControlPrefs::Rumble() { return Preferences::GetInt(kRumbleKey, 1) != 0; }

void ControlPrefs::SetRumble(bool on) { Preferences::SetInt(kRumbleKey, on ? 1 : 0); }

}  // namespace dm::game
