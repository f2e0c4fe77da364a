#pragma once
// The keyboard keys the game and its debug tools listen to, by what is printed on them
// (the window back end maps the layout's key codes, so "Z" is the key labelled Z).
#include <cstdint>
#include <string>
#include <string_view>

namespace dm {

enum class Key : std::uint8_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadEnter,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Escape, Space, Return, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  BackQuote, Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote,
  Comma, Period, Slash,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count  // not a key: the number of entries
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

// The canonical name of a key ("X", "Alpha7", "Escape", "F11"); "None" for None.
std::string_view KeyName(Key key);
// A key from its name, ignoring case. Besides the canonical names it takes the printed
// characters of single keys ("7", "`", "-"), "Enter" for Return, "Esc", and "Up", "Down",
// "Left", "Right" for the arrows. Key::None when the name is unknown.
Key KeyFromName(std::string_view name);

}  // namespace dm
