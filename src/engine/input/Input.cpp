/*
 * Turns injected device events into a steady picture of input for one frame. The Inject calls
 * check their arguments and put events into one shared queue; BeginFrame clears the last frame's
 * transitions, then applies the queue in order, holding back events whose key, button or pointer
 * has already changed. The getters read only the applied state, so an injected event is not
 * visible until the next BeginFrame. Holding game input masks the keys, buttons and axes at the
 * getters, while events go on being applied underneath.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/TextInput.h"

namespace dm {
namespace {

constexpr int kMouseButtonCount = 3;

enum class EventKind {
  Key, PointerDown, PointerMove, PointerUp, PointerCancel, MouseButton,
  GamepadConnected, GamepadAxis, GamepadButton, ReleaseAll
};

// For GamepadConnected, `down` carries whether the controller is there.
struct Event {
  EventKind kind = EventKind::Key;
  int index = 0;     // key, pointer id, mouse button or pad
  int subIndex = 0;  // axis or pad button
  bool down = false;
  glm::vec2 position{0.0f, 0.0f};
  float value = 0.0f;
};

// A press sets held and down, a release clears held and sets up. BeginFrame clears down and up but
// leaves held, which lasts until a release.
struct ButtonState {
  bool held = false;
  bool down = false;  // pressed this frame
  bool up = false;    // released this frame
};

struct PadState {
  bool connected = false;
  std::array<float, kGamepadAxisCount> axes{};
  std::array<ButtonState, kGamepadButtonCount> buttons{};
};

// All that Reset wipes in one assignment, including the warn-once flags, so warnings can appear
// again afterwards.
struct InputState {
  std::array<ButtonState, kKeyCount> keys{};
  std::array<ButtonState, kMouseButtonCount> mouseButtons{};  // [0] follows pointer -1
  std::vector<Pointer> pointers;
  glm::vec2 mouse{0.0f, 0.0f};
  std::array<PadState, kMaxGamepads> pads{};
  std::vector<Event> queue;
  bool warnedBadPointer = false;
  bool warnedFullQueue = false;
  bool gameInputHeld = false;
};

InputState& State() {
  static InputState state;
  return state;
}

// Each key, button and pointer is a channel that changes at most once per frame; events for
// a channel that already changed wait for the next frame, in order.
int ChannelOf(const Event& e) {
  // The offsets keep the kinds apart: mouse button 2 is 1002, the mouse pointer 1999, button X (2)
  // of pad 1 is 3000 + 64 + 2 = 3066. This holds while keys and touches number at most 1000 each
  // and a pad has at most 64 buttons.
  switch (e.kind) {
    case EventKind::Key: return e.index;
    case EventKind::MouseButton: return 1000 + e.index;
    case EventKind::PointerDown:
    case EventKind::PointerMove:
    case EventKind::PointerUp:
    case EventKind::PointerCancel: return 2000 + e.index;
    case EventKind::GamepadButton: return 3000 + e.index * 64 + e.subIndex;
    default: return -1;  // applies at once, never waits
  }
}

// Warns only for the first bad id, so a back end that keeps sending one does not flood the log.
bool ValidPointerId(int id) {
  if (id >= kMousePointerId && id < kMaxTouches) return true;
  InputState& s = State();
  if (!s.warnedBadPointer) {
    s.warnedBadPointer = true;
    Log::Warning("Input: ignoring pointer id " + std::to_string(id) + " (the mouse is -1, touches 0 to " +
                 std::to_string(kMaxTouches - 1) + ")");
  }
  return false;
}

bool ValidPad(int pad) { return pad >= 0 && pad < kMaxGamepads; }

// Far more than a frame ever brings; only reached when nothing applies the events.
constexpr size_t kMaxQueuedEvents = 4096;

void Queue(const Event& e) {
  InputState& s = State();
  // When full, the newest event is refused and the order of those already waiting stays intact.
  if (s.queue.size() >= kMaxQueuedEvents) {
    if (!s.warnedFullQueue) {
      s.warnedFullQueue = true;
      Log::Warning("Input: more than " + std::to_string(kMaxQueuedEvents) +
                   " events wait to be applied (is an InputSystem running?); dropping the newest");
    }
    return;
  }
  s.queue.push_back(e);
}

Pointer* FindPointer(int id) {
  for (Pointer& p : State().pointers) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// Returns true when the channel changed (so later events for it wait a frame).
bool ApplyButton(ButtonState& b, bool down) {
  // Leaving the transition flags alone here keeps key repeat from reading as a fresh press.
  // Returning false also leaves the channel free, so a real change later in the same frame still
  // applies.
  if (down == b.held) return false;  // a repeat, or a release of something not held
  b.held = down;
  (down ? b.down : b.up) = true;
  return true;
}

bool ApplyPointer(const Event& e) {
  InputState& s = State();
  Pointer* p = FindPointer(e.index);
  const bool isMouse = e.index == kMousePointerId;
  switch (e.kind) {
    case EventKind::PointerDown: {
      if (isMouse) s.mouse = e.position;
      // A lifted pointer is not met here: BeginFrame removes it before applying events, and a new
      // press in the frame of the lift waits for the next one.
      if (p != nullptr) return false;  // already down
      Pointer fresh;
      fresh.id = e.index;
      fresh.position = e.position;
      fresh.pressPosition = e.position;
      fresh.phase = PointerPhase::Began;
      s.pointers.push_back(fresh);
      // The left button has no events of its own in the queue; it is driven from the mouse pointer
      // here and on release.
      if (isMouse) ApplyButton(s.mouseButtons[0], true);
      return true;
    }
    case EventKind::PointerMove: {
      if (isMouse) s.mouse = e.position;
      if (p == nullptr || e.position == p->position) return false;
      // Several moves add up within a frame: from x = 10 to 13 to 15 gives a delta of 5. Moves
      // return false so that they do not hold up one another or a release behind them.
      p->delta += e.position - p->position;
      p->position = e.position;
      if (p->phase == PointerPhase::Stationary) p->phase = PointerPhase::Moved;
      return false;
    }
    case EventKind::PointerUp:
    case EventKind::PointerCancel: {
      const bool cancel = e.kind == EventKind::PointerCancel;
      if (isMouse && !cancel) s.mouse = e.position;
      if (p == nullptr) return false;
      // A cancel brings no position of its own, so the pointer stays where it was last seen.
      if (!cancel) {
        p->delta += e.position - p->position;
        p->position = e.position;
      }
      // The pointer stays in the list with its final phase, so that this frame can see the lift;
      // the next BeginFrame drops it.
      p->phase = cancel ? PointerPhase::Canceled : PointerPhase::Ended;
      if (isMouse) ApplyButton(s.mouseButtons[0], false);
      return true;
    }
    default: return false;
  }
}

// The events that letting go of everything stands for, given the state right now.
std::vector<Event> ExpandReleaseAll() {
  InputState& s = State();
  std::vector<Event> out;
  // Starts at 1 because key 0 is refused on injection.
  for (int k = 1; k < kKeyCount; ++k) {
    if (s.keys[static_cast<size_t>(k)].held) out.push_back({EventKind::Key, k, 0, false, {}, 0.0f});
  }
  // Button 0 is left out, as canceling the mouse pointer below releases it. The others carry the
  // current mouse position because Apply writes an event's position back to the mouse.
  for (int b = 1; b < kMouseButtonCount; ++b) {
    if (s.mouseButtons[static_cast<size_t>(b)].held) out.push_back({EventKind::MouseButton, b, 0, false, s.mouse, 0.0f});
  }
  for (const Pointer& p : s.pointers) {
    if (p.IsPressed()) out.push_back({EventKind::PointerCancel, p.id, 0, false, p.position, 0.0f});
  }
  for (int pad = 0; pad < kMaxGamepads; ++pad) {
    for (int b = 0; b < kGamepadButtonCount; ++b) {
      if (s.pads[static_cast<size_t>(pad)].buttons[static_cast<size_t>(b)].held) {
        out.push_back({EventKind::GamepadButton, pad, b, false, {}, 0.0f});
      }
    }
  }
  return out;
}

// Works directly on the buttons, without channels, so every release shows in the same frame as the
// disconnect, even for a button that was pressed in it.
void SetPadConnected(int pad, bool connected) {
  PadState& p = State().pads[static_cast<size_t>(pad)];
  if (p.connected == connected) return;
  p.connected = connected;
  if (connected) return;
  // A controller pulled out lets go of its buttons and sticks.
  for (ButtonState& b : p.buttons) {
    if (b.held) {
      b.held = false;
      b.up = true;
    }
  }
  p.axes.fill(0.0f);
}

// Returns true when the event changed its channel.
bool Apply(const Event& e) {
  InputState& s = State();
  switch (e.kind) {
    case EventKind::Key: return ApplyButton(s.keys[static_cast<size_t>(e.index)], e.down);
    case EventKind::MouseButton: {
      if (e.index == 0) return false;  // turned into pointer -1 when queued
      s.mouse = e.position;
      return ApplyButton(s.mouseButtons[static_cast<size_t>(e.index)], e.down);
    }
    case EventKind::PointerDown:
    case EventKind::PointerMove:
    case EventKind::PointerUp:
    case EventKind::PointerCancel: return ApplyPointer(e);
    case EventKind::GamepadConnected: SetPadConnected(e.index, e.down); return false;
    case EventKind::GamepadAxis: {
      PadState& pad = s.pads[static_cast<size_t>(e.index)];
      // Any axis or button event marks the pad as connected, so a back end need not announce it
      // first.
      pad.connected = true;
      // Axes have no channel, so the last value queued for a frame wins.
      pad.axes[static_cast<size_t>(e.subIndex)] = e.value;
      return false;
    }
    case EventKind::GamepadButton: {
      PadState& pad = s.pads[static_cast<size_t>(e.index)];
      pad.connected = true;
      return ApplyButton(pad.buttons[static_cast<size_t>(e.subIndex)], e.down);
    }
    case EventKind::ReleaseAll: return false;  // expanded by BeginFrame
  }
  return false;
}

void ClearTransitions(ButtonState& b) {
  b.down = false;
  b.up = false;
}

// Null stands for "reads as untouched" and covers bad arguments as well as held game input; the
// three button getters share this gate.
const ButtonState* PadButton(int pad, GamepadButton button) {
  const int b = static_cast<int>(button);
  if (!ValidPad(pad) || b < 0 || b >= kGamepadButtonCount || State().gameInputHeld) return nullptr;
  return &State().pads[static_cast<size_t>(pad)].buttons[static_cast<size_t>(b)];
}

const ButtonState* KeyState(Key key) {
  const int k = static_cast<int>(key);
  // Keys go quiet while text is being edited too; mouse and pad buttons do not.
  if (k <= 0 || k >= kKeyCount || State().gameInputHeld || TextInput::ownsKeyboard()) return nullptr;
  return &State().keys[static_cast<size_t>(k)];
}

const ButtonState* MouseState(int button) {
  if (button < 0 || button >= kMouseButtonCount || State().gameInputHeld) return nullptr;
  return &State().mouseButtons[static_cast<size_t>(button)];
}

}  // namespace

bool Input::GetKey(Key key) {
  const ButtonState* b = KeyState(key);
  return b != nullptr && b->held;
}

bool Input::GetKeyDown(Key key) {
  const ButtonState* b = KeyState(key);
  return b != nullptr && b->down;
}

bool Input::GetKeyUp(Key key) {
  const ButtonState* b = KeyState(key);
  return b != nullptr && b->up;
}

bool Input::anyKeyDown() {
  const InputState& s = State();
  if (s.gameInputHeld) return false;
  auto pressed = [](const ButtonState& b) { return b.down; };
  // Reads the arrays directly, past KeyState and its like, so the hold and text editing checks are
  // repeated here.
  if (!TextInput::ownsKeyboard() && std::any_of(s.keys.begin(), s.keys.end(), pressed)) return true;
  if (std::any_of(s.mouseButtons.begin(), s.mouseButtons.end(), pressed)) return true;
  for (const PadState& pad : s.pads) {
    if (std::any_of(pad.buttons.begin(), pad.buttons.end(), pressed)) return true;
  }
  return false;
}

bool Input::GetBackKeyDown() {
  // Needed for the controllers: GetKeyDown already goes quiet during text editing, but the pad
  // getters do not.
  if (TextInput::ownsKeyboard()) return false;  // the field being edited takes it as cancel
  if (GetKeyDown(Key::Escape)) return true;
  for (int pad = 0; pad < kMaxGamepads; ++pad) {
    if (GetGamepadButtonDown(pad, GamepadButton::Back)) return true;
  }
  return false;
}

const std::vector<Pointer>& Input::Pointers() { return State().pointers; }

// Points into the shared list, so do not keep it past the next BeginFrame or Reset, which can move
// or remove the entry.
const Pointer* Input::GetPointer(int id) { return FindPointer(id); }

// Includes pointers lifted this frame, so it falls one frame after the lift.
int Input::pointerCount() { return static_cast<int>(State().pointers.size()); }

bool Input::GetMouseButton(int button) {
  const ButtonState* b = MouseState(button);
  return b != nullptr && b->held;
}

bool Input::GetMouseButtonDown(int button) {
  const ButtonState* b = MouseState(button);
  return b != nullptr && b->down;
}

bool Input::GetMouseButtonUp(int button) {
  const ButtonState* b = MouseState(button);
  return b != nullptr && b->up;
}

glm::vec2 Input::mousePosition() { return State().mouse; }

namespace {
// Lives outside InputState, so Reset leaves the registered back end in place.
GamepadRumble* gamepadRumble = nullptr;
}  // namespace

void Input::SetGamepadRumble(GamepadRumble* rumble) { gamepadRumble = rumble; }

bool Input::RumbleGamepad(int pad, float low, float high, float seconds) {
  // Written as a negated comparison so that a NaN duration is refused along with zero and negative
  // ones.
  if (gamepadRumble == nullptr || !IsGamepadConnected(pad) || !(seconds > 0.0f)) return false;
  auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  // A single call lasts at most 10 seconds, an infinite duration included; strengths that are not
  // finite count as 0.
  return gamepadRumble->Rumble(pad, unit(low), unit(high), std::min(seconds, 10.0f));
}

bool Input::IsGamepadConnected(int pad) { return ValidPad(pad) && State().pads[static_cast<size_t>(pad)].connected; }

float Input::GetGamepadAxis(int pad, GamepadAxis axis) {
  const int a = static_cast<int>(axis);
  if (!ValidPad(pad) || a < 0 || a >= kGamepadAxisCount || State().gameInputHeld) return 0.0f;
  return State().pads[static_cast<size_t>(pad)].axes[static_cast<size_t>(a)];
}

bool Input::GetGamepadButton(int pad, GamepadButton button) {
  const ButtonState* b = PadButton(pad, button);
  return b != nullptr && b->held;
}

bool Input::GetGamepadButtonDown(int pad, GamepadButton button) {
  const ButtonState* b = PadButton(pad, button);
  return b != nullptr && b->down;
}

bool Input::GetGamepadButtonUp(int pad, GamepadButton button) {
  const ButtonState* b = PadButton(pad, button);
  return b != nullptr && b->up;
}

void Input::InjectKey(Key key, bool down) {
  const int k = static_cast<int>(key);
  if (k <= 0 || k >= kKeyCount) return;
  // Text input hears of the press at injection, ahead of the queue, and is not told of releases
  // here.
  if (down) TextInput::NoteKeyPressed(key);
  Queue({EventKind::Key, k, 0, down, {}, 0.0f});
}

void Input::InjectPointerDown(int id, glm::vec2 position) {
  if (ValidPointerId(id)) Queue({EventKind::PointerDown, id, 0, true, position, 0.0f});
}

void Input::InjectPointerMove(int id, glm::vec2 position) {
  if (ValidPointerId(id)) Queue({EventKind::PointerMove, id, 0, false, position, 0.0f});
}

void Input::InjectPointerUp(int id, glm::vec2 position) {
  if (ValidPointerId(id)) Queue({EventKind::PointerUp, id, 0, false, position, 0.0f});
}

void Input::InjectPointerCancel(int id) {
  if (ValidPointerId(id)) Queue({EventKind::PointerCancel, id, 0, false, {}, 0.0f});
}

void Input::InjectMouseButton(int button, bool down, glm::vec2 position) {
  if (button < 0 || button >= kMouseButtonCount) return;
  // The left button takes the pointer route, so a click reaches pointer readers and
  // GetMouseButton(0) from one event.
  if (button == 0) {
    if (down) {
      InjectPointerDown(kMousePointerId, position);
    } else {
      InjectPointerUp(kMousePointerId, position);
    }
    return;
  }
  Queue({EventKind::MouseButton, button, 0, down, position, 0.0f});
}

void Input::InjectGamepadConnected(int pad, bool connected) {
  if (ValidPad(pad)) Queue({EventKind::GamepadConnected, pad, 0, connected, {}, 0.0f});
}

void Input::InjectGamepadAxis(int pad, GamepadAxis axis, float value) {
  const int a = static_cast<int>(axis);
  if (!ValidPad(pad) || a < 0 || a >= kGamepadAxisCount) return;
  // NaN would pass through a clamp, so a value that is not finite becomes 0, the stick at rest.
  const float clamped = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  Queue({EventKind::GamepadAxis, pad, a, false, {}, clamped});
}

void Input::InjectGamepadButton(int pad, GamepadButton button, bool down) {
  const int b = static_cast<int>(button);
  if (!ValidPad(pad) || b < 0 || b >= kGamepadButtonCount) return;
  // Back also cancels text editing, by way of the edit key queue and apart from the button event.
  if (down && button == GamepadButton::Back) TextInput::InjectEditKey(TextEditKey::Cancel);
  Queue({EventKind::GamepadButton, pad, b, down, {}, 0.0f});
}

// Queued as a single marker and not expanded yet, since what is held depends on the events still
// waiting before it.
void Input::InjectReleaseAll() { Queue({EventKind::ReleaseAll, 0, 0, false, {}, 0.0f}); }

void Input::BeginFrame() {
  TextInput::BeginFrame();
  InputState& s = State();
  for (ButtonState& b : s.keys) ClearTransitions(b);
  for (ButtonState& b : s.mouseButtons) ClearTransitions(b);
  for (PadState& pad : s.pads) {
    for (ButtonState& b : pad.buttons) ClearTransitions(b);
  }
  // Must come before the phases are reset below: turning a lifted pointer Stationary would make it
  // look pressed again.
  std::erase_if(s.pointers, [](const Pointer& p) { return !p.IsPressed(); });
  for (Pointer& p : s.pointers) {
    p.phase = PointerPhase::Stationary;
    p.delta = glm::vec2(0.0f);
  }

  std::vector<Event> work;
  // Walks a private list, so anything injected meanwhile lands in the emptied queue and cannot
  // disturb the loop.
  work.swap(s.queue);
  std::vector<int> changed;  // channels that changed this frame
  std::vector<Event> later;
  for (size_t i = 0; i < work.size(); ++i) {
    // A copy, and an index instead of an iterator, because the insertion below can move the list's
    // storage.
    const Event e = work[i];
    if (e.kind == EventKind::ReleaseAll) {
      std::vector<Event> expanded = ExpandReleaseAll();
      // The releases go right behind the marker and then follow the usual rule: for a key pressed
      // earlier in this same frame, the release waits until the next.
      work.insert(work.begin() + static_cast<std::ptrdiff_t>(i + 1), expanded.begin(), expanded.end());
      continue;
    }
    const int channel = ChannelOf(e);
    // Queued down, up, down for one key takes three frames: the first down applies, the other two
    // wait, then up applies and the last down waits again.
    if (channel >= 0 && std::find(changed.begin(), changed.end(), channel) != changed.end()) {
      later.push_back(e);
      continue;
    }
    // An event without effect does not claim its channel, so a repeat costs the next real change
    // no frame.
    if (Apply(e) && channel >= 0) changed.push_back(channel);
  }
  // Events injected while applying (none today) stay behind the deferred ones.
  later.insert(later.end(), s.queue.begin(), s.queue.end());
  s.queue.swap(later);

  // New pointers were appended in order of arrival; sorting restores the order by id, with the
  // mouse (-1) first.
  std::sort(s.pointers.begin(), s.pointers.end(), [](const Pointer& a, const Pointer& b) { return a.id < b.id; });
}

void Input::Reset() {
  State() = InputState{};
  TextInput::Reset();
}

void Input::SetGameInputHeld(bool held) {
  InputState& s = State();
  // Queued only when the hold begins, so repeated calls add nothing. The flag masks the getters at
  // once, while the releases apply at the next BeginFrame. Keys pressed during the hold are still
  // recorded, so one that is down when it ends reads as held.
  if (held && !s.gameInputHeld) InjectReleaseAll();  // a pedal held under the overlay lets go
  s.gameInputHeld = held;
}

bool Input::gameInputHeld() { return State().gameInputHeld; }

}  // namespace dm
