/*
 * Maps each driving action to lists of keys and controller buttons, and answers whether any of
 * them is held, pressed or released. The constructor fills the lists from the defaults in
 * kActions, DeclareSettings offers the same defaults as settings, and Load replaces them with the
 * player's choices. Load builds a complete new set and checks it for clashes before taking it
 * over, so a bad setting leaves the running bindings as they were. Callers share the one object
 * returned by Current.
 */
#include "game/vehicle/KeyBindings.h"

#include <cctype>

#include "engine/input/Input.h"
#include "engine/platform/Settings.h"

namespace dm::game {
namespace {

struct ActionInfo {
  std::string_view name;  // the part after "key." and "pad."
  std::string_view keys;  // default keys
  std::string_view pads;  // default controller buttons; empty: none
  std::string_view help;
};

// One row per DriveAction, in the order of that enumeration, because rows are picked by its value.
// The names are part of the setting names, so renaming one orphans the values players have stored.
constexpr ActionInfo kActions[kDriveActionCount] = {
    {"accelerate", "X", "A", "the accelerator pedal"},
    {"brake", "Z", "B", "the brake pedal"},
    {"steerLeft", "LeftArrow", "", "steering left"},
    {"steerRight", "RightArrow", "", "steering right"},
    {"gearDrive", "Alpha1,D", "", "gear D"},
    {"gearNeutral", "Alpha2,N", "", "gear N"},
    {"gearReverse", "Alpha3,R", "", "gear R"},
    {"gearPark", "Alpha4,P", "", "gear P"},
    {"gearUp", "PageUp", "RightShoulder,DpadUp", "shifting one gear up (towards P)"},
    {"gearDown", "PageDown", "LeftShoulder,DpadDown", "shifting one gear down (towards D)"},
    {"horn", "H", "Y", "the horn"},
    {"camera", "C", "X", "changing the camera"},
    {"back", "Escape", "", "going back or pausing"},
};

// Indexed by GamepadButton, so the order must follow that enumeration.
constexpr std::string_view kPadNames[kGamepadButtonCount] = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick",
    "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight",
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values, which a plain char may hold, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The result points into the caller's text and is valid only as long as that text is.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Splits "a, b,c" into names. A lone "," names the comma key, so a list never ends in one.
std::vector<std::string_view> SplitNames(std::string_view text) {
  std::vector<std::string_view> names;
  if (Trim(text) == ",") return {","};
  size_t start = 0;
  // The <= lets a trailing comma produce one last empty name, and an empty text a single one;
  // ParseList then refuses them. "a, b" gives "a" from 0 to the comma at 1, then " b" from 2,
  // trimmed to "b".
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const size_t end = comma == std::string_view::npos ? text.size() : comma;
    names.push_back(Trim(text.substr(start, end - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return names;
}

// Converts each name with parse, which returns false for a name it does not know. The first bad
// name stops the work with a message naming the setting, and out is replaced only when the whole
// list is good.
template <typename T, typename Parse>
bool ParseList(std::string_view settingKey, std::string_view value, std::string_view what, Parse parse,
               std::vector<T>& out, std::string& error) {
  std::vector<T> parsed;
  for (std::string_view name : SplitNames(value)) {
    T item{};
    if (name.empty()) {
      error = std::string(settingKey) + ": an empty " + std::string(what) + " name in \"" + std::string(value) + "\"";
      return false;
    }
    if (!parse(name, item)) {
      error = std::string(settingKey) + ": unknown " + std::string(what) + " \"" + std::string(name) + "\"";
      return false;
    }
    parsed.push_back(item);
  }
  out = std::move(parsed);
  return true;
}

// Key::None stands for an unknown name here, so it cannot be bound.
bool ParseKey(std::string_view name, Key& key) {
  key = KeyFromName(name);
  return key != Key::None;
}

}  // namespace

KeyBindings::KeyBindings() {
  std::string ignored;
  for (int i = 0; i < kDriveActionCount; ++i) {
    ParseList<Key>("", kActions[i].keys, "key", ParseKey, keys_[i], ignored);
    // An empty text would split into one empty name and count as an error, so actions without
    // default buttons are skipped.
    if (!kActions[i].pads.empty()) {
      ParseList<GamepadButton>("", kActions[i].pads, "button", PadButtonFromName, buttons_[i], ignored);
    }
  }
}

// Built with the defaults on first use. Load assigns into the object it is called on, so
// references handed out earlier stay valid and see the new bindings.
KeyBindings& KeyBindings::Current() {
  static KeyBindings bindings;
  return bindings;
}

std::string KeyBindings::KeySetting(DriveAction action) { return "key." + std::string(kActions[Index(action)].name); }
std::string KeyBindings::PadSetting(DriveAction action) { return "pad." + std::string(kActions[Index(action)].name); }

// Ignores case; button is left untouched when the name is unknown.
bool KeyBindings::PadButtonFromName(std::string_view name, GamepadButton& button) {
  for (int i = 0; i < kGamepadButtonCount; ++i) {
    if (EqualsIgnoreCase(name, kPadNames[i])) {
      button = static_cast<GamepadButton>(i);
      return true;
    }
  }
  return false;
}

std::string_view KeyBindings::PadButtonName(GamepadButton button) {
  const int i = static_cast<int>(button);
  return i >= 0 && i < kGamepadButtonCount ? kPadNames[i] : std::string_view("None");
}

void KeyBindings::DeclareSettings(Settings& settings) {
  for (int i = 0; i < kDriveActionCount; ++i) {
    const ActionInfo& info = kActions[i];
    settings.Declare({"key." + std::string(info.name), SettingType::Text, std::string(info.keys),
                      "keys for " + std::string(info.help) + ", comma-separated key names"});
    settings.Declare({"pad." + std::string(info.name), SettingType::Text, std::string(info.pads),
                      "controller buttons for " + std::string(info.help) + " (A B X Y Back Start LeftStick "
                      "RightStick LeftShoulder RightShoulder DpadUp DpadDown DpadLeft DpadRight); empty: none"});
  }
}

// Returns false with error set on the first problem. Keys and buttons differ in one rule: each
// action needs a key, while an empty button setting means no button.
bool KeyBindings::Load(const Settings& settings, std::string& error) {
  // Parse every binding before checking for clashes, so swapping two keys works.
  KeyBindings next;
  for (int i = 0; i < kDriveActionCount; ++i) {
    const auto action = static_cast<DriveAction>(i);
    const std::string keySetting = KeySetting(action);
    // The fallback is the declared default, so a setting without a value gives the standard key.
    const std::string keyValue = settings.GetString(keySetting, std::string(kActions[i].keys));
    if (Trim(keyValue).empty()) {
      error = keySetting + ": needs at least one key";
      return false;
    }
    if (!ParseList<Key>(keySetting, keyValue, "key", ParseKey, next.keys_[i], error)) return false;
    const std::string padSetting = PadSetting(action);
    const std::string padValue = settings.GetString(padSetting, std::string(kActions[i].pads));
    // next was constructed with the default buttons, which would survive an empty setting without
    // this.
    next.buttons_[i].clear();
    if (!Trim(padValue).empty() &&
        !ParseList<GamepadButton>(padSetting, padValue, "button", PadButtonFromName, next.buttons_[i], error)) {
      return false;
    }
  }
  if (!next.CheckUnique(error)) return false;
  *this = std::move(next);
  return true;
}

// Compares each pair of entries once and stops at the first clash. Keys and buttons are checked
// separately, so the key X and the button X may serve different actions. Binding the horn to D
// while gearDrive keeps it reports key.gearDrive and key.horn.
bool KeyBindings::CheckUnique(std::string& error) const {
  for (int a = 0; a < kDriveActionCount; ++a) {
    for (size_t k = 0; k < keys_[a].size(); ++k) {
      for (int b = a; b < kDriveActionCount; ++b) {
        // Within one action the search starts after k, so an entry does not clash with itself, but
        // "H,H" is still caught and reported with one setting name.
        for (size_t m = (b == a ? k + 1 : 0); m < keys_[b].size(); ++m) {
          if (keys_[a][k] != keys_[b][m]) continue;
          const auto first = static_cast<DriveAction>(a);
          const auto second = static_cast<DriveAction>(b);
          error = "the key " + std::string(KeyName(keys_[a][k])) + " is bound twice, to " + KeySetting(first) +
                  (a == b ? "" : " and " + KeySetting(second));
          return false;
        }
      }
    }
    for (size_t k = 0; k < buttons_[a].size(); ++k) {
      for (int b = a; b < kDriveActionCount; ++b) {
        for (size_t m = (b == a ? k + 1 : 0); m < buttons_[b].size(); ++m) {
          if (buttons_[a][k] != buttons_[b][m]) continue;
          error = "the button " + std::string(PadButtonName(buttons_[a][k])) + " is bound twice, to " +
                  PadSetting(static_cast<DriveAction>(a)) +
                  (a == b ? "" : " and " + PadSetting(static_cast<DriveAction>(b)));
          return false;
        }
      }
    }
  }
  return true;
}

// The first key in the setting's order, so the order in which a player lists the keys matters
// here.
Key KeyBindings::PrimaryKey(DriveAction action) const {
  const std::vector<Key>& list = keys_[Index(action)];
  return list.empty() ? Key::None : list.front();
}

bool KeyBindings::Held(DriveAction action) const {
  for (Key key : keys_[Index(action)]) {
    if (Input::GetKey(key)) return true;
  }
  return false;
}

// True if any one of the action's keys went down, even while another of them is already held.
bool KeyBindings::Pressed(DriveAction action) const {
  for (Key key : keys_[Index(action)]) {
    if (Input::GetKeyDown(key)) return true;
  }
  return false;
}

// True as soon as one of the keys goes up; Held may still be true in the same frame through
// another key.
bool KeyBindings::Released(DriveAction action) const {
  for (Key key : keys_[Index(action)]) {
    if (Input::GetKeyUp(key)) return true;
  }
  return false;
}

// An action without buttons has an empty list and gives false.
bool KeyBindings::PadHeld(int pad, DriveAction action) const {
  for (GamepadButton button : buttons_[Index(action)]) {
    if (Input::GetGamepadButton(pad, button)) return true;
  }
  return false;
}

bool KeyBindings::PadPressed(int pad, DriveAction action) const {
  for (GamepadButton button : buttons_[Index(action)]) {
    if (Input::GetGamepadButtonDown(pad, button)) return true;
  }
  return false;
}

}  // namespace dm::game
