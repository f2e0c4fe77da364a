/*
 * Converts between Key values and their text names. KeyName indexes a table by the enum's numeric
 * value, while KeyFromName searches that table first and then a list of alternative spellings, so
 * a canonical name wins over an alias. What is not recognised comes back as the text "None" one
 * way and as Key::None the other.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace dm {
namespace {

// Entry order must match the Key enum: Key::Alpha0 is 27, so "Alpha0" sits at index 27. Too many
// names fail to compile, but a missing one compiles, shifts the names after it and leaves an empty
// one at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8",
    "Keypad9", "KeypadEnter",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Escape", "Space", "Return", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "BackQuote", "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote",
    "Comma", "Period", "Slash",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

struct Alias {
  std::string_view name;
  Key key;
};

constexpr Alias kAliases[] = {
    {"0", Key::Alpha0}, {"1", Key::Alpha1}, {"2", Key::Alpha2}, {"3", Key::Alpha3}, {"4", Key::Alpha4},
    {"5", Key::Alpha5}, {"6", Key::Alpha6}, {"7", Key::Alpha7}, {"8", Key::Alpha8}, {"9", Key::Alpha9},
    {"Enter", Key::Return}, {"Esc", Key::Escape}, {"Up", Key::UpArrow}, {"Down", Key::DownArrow},
    {"Left", Key::LeftArrow}, {"Right", Key::RightArrow}, {"`", Key::BackQuote}, {"-", Key::Minus},
    {"=", Key::Equals}, {"[", Key::LeftBracket}, {"]", Key::RightBracket}, {"\\", Key::Backslash},
    {";", Key::Semicolon}, {"'", Key::Quote}, {",", Key::Comma}, {".", Key::Period}, {"/", Key::Slash},
    {" ", Key::Space},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower needs a value in unsigned char range; a negative char from a non-ASCII byte would be
    // undefined behaviour.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string_view KeyName(Key key) {
  const int index = static_cast<int>(key);
  // Key::Count and numbers cast from outside the enum end here rather than past the table's end.
  if (index < 0 || index >= kKeyCount) return "None";
  return kNames[static_cast<size_t>(index)];
}

Key KeyFromName(std::string_view name) {
  if (name.empty()) return Key::None;
  for (int i = 1; i < kKeyCount; ++i) {
    if (EqualsIgnoreCase(kNames[static_cast<size_t>(i)], name)) return static_cast<Key>(i);
  }
  for (const Alias& alias : kAliases) {
    if (EqualsIgnoreCase(alias.name, name)) return alias.key;
  }
  return Key::None;
}

}  // namespace dm
