#pragma once
// SDL's key codes and controller parts in the game's terms.
#include <optional>

#include <SDL.h>

#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"

namespace dm {

// Key::None for keys the game does not know.
Key KeyFromSdl(SDL_Keycode code);
std::optional<GamepadButton> GamepadButtonFromSdl(Uint8 button);
std::optional<GamepadAxis> GamepadAxisFromSdl(Uint8 axis);
// SDL's raw axis value in [-1, 1] (triggers [0, 1]), sticks' y turned to point up.
float GamepadAxisValueFromSdl(GamepadAxis axis, Sint16 raw);

}  // namespace dm
