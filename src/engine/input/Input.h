#pragma once
// What the player does with keys, pointers and game controllers, as seen by one frame.
//
// Back ends (the window, the headless runner's script, tests) inject events at any time;
// InputSystem applies them at the start of each frame. A key or pointer changes at most
// once per frame, so "pressed this frame" and "released this frame" each last exactly one
// frame even when a press and its release arrive together: the key reads as pressed in
// that frame and as released in the next. All calls belong to the game thread.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Gamepad.h"
#include "engine/input/GamepadRumble.h"
#include "engine/input/Key.h"
#include "engine/input/Pointer.h"

namespace dm {

class Input {
 public:
  // Keys: held now, pressed this frame, released this frame.
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // A key, a mouse button or a controller button was pressed this frame.
  static bool anyKeyDown();
  // The device's back key: Escape, or a controller's Back button.
  static bool GetBackKeyDown();

  // Pressed pointers, sorted by id (the mouse first). Ended and canceled pointers stay
  // for the frame in which they were lifted.
  static const std::vector<Pointer>& Pointers();
  // The pointer with this id, or null when it is not down (nor lifted this frame).
  static const Pointer* GetPointer(int id);
  static int pointerCount();

  // Mouse: 0 left, 1 right, 2 middle. The left button is pointer -1.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Where the mouse is, pressed or not.
  static glm::vec2 mousePosition();

  // Game controllers 0 .. kMaxGamepads-1.
  static bool IsGamepadConnected(int pad);
  static float GetGamepadAxis(int pad, GamepadAxis axis);
  static bool GetGamepadButton(int pad, GamepadButton button);
  static bool GetGamepadButtonDown(int pad, GamepadButton button);
  static bool GetGamepadButtonUp(int pad, GamepadButton button);
  // Shakes a connected controller (strengths 0 to 1, clamped); false when it is not
  // connected, cannot rumble, or no back end makes controllers rumble.
  static bool RumbleGamepad(int pad, float low, float high, float seconds);
  // The back end that makes controllers rumble (null: none). It must outlive its use or
  // be unset first.
  static void SetGamepadRumble(GamepadRumble* rumble);

  // Injection (back ends, scripts, tests). Events queue up until the next frame starts.
  static void InjectKey(Key key, bool down);
  static void InjectPointerDown(int id, glm::vec2 position);
  static void InjectPointerMove(int id, glm::vec2 position);
  static void InjectPointerUp(int id, glm::vec2 position);
  static void InjectPointerCancel(int id);
  // Button 0 is the same as pointer -1; buttons 1 and 2 are buttons only.
  static void InjectMouseButton(int button, bool down, glm::vec2 position);
  static void InjectGamepadConnected(int pad, bool connected);
  static void InjectGamepadAxis(int pad, GamepadAxis axis, float value);
  static void InjectGamepadButton(int pad, GamepadButton button, bool down);
  // Lets go of everything: keys and buttons up, pointers canceled (the window lost focus).
  static void InjectReleaseAll();

  // Starts a frame: forgets last frame's transitions and applies the queued events.
  // InputSystem calls it; tests of this class may too.
  static void BeginFrame();
  // Back to nothing pressed and nothing queued (a new runtime starts clean).
  static void Reset();

  // While a full-screen overlay (a house ad) owns the screen, keys, mouse buttons and
  // controllers read as untouched for everyone, and everything held is let go when the hold
  // begins. Pointers still reach the UI, where the overlay's own canvas is on top of all.
  static void SetGameInputHeld(bool held);
  static bool gameInputHeld();
};

}  // namespace dm
