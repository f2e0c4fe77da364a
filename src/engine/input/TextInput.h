#pragma once
// Typed text for the one text field being edited: committed characters, the input
// method's composition (the syllable or reading still being put together, shown
// underlined before it is committed), and the editing keys.
//
// A field calls Start when it takes focus and Stop when it lets go; the platform then
// shows or hides its keyboard or input method (SDL text input on the desktop; a phone port
// puts up its on-screen keyboard the same way). Back ends, scripts and tests inject
// events at any time; they reach the field in the order they came, in the next frame.
//
// While text input was on when a frame began, the keyboard belongs to the field: keys and
// the back key read as untouched for the rest of the game (typing "x" does not press the
// accelerator, Escape cancels the edit rather than closing the popup under it).
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Key.h"

namespace dm {

enum class TextEditKey { Backspace, Delete, Left, Right, Home, End, Submit, Cancel, Paste };

struct TextInputEvent {
  enum class Kind { Commit, Compose, Edit };
  Kind kind = Kind::Commit;
  std::string text;     // Commit: the characters; Compose: the whole composition ("" ends it)
  int composeCaret = 0; // Compose: the caret inside the composition, in characters
  TextEditKey key = TextEditKey::Backspace;  // Edit
};

// Where the field is on screen (window pixels, origin at the bottom-left), so an input
// method can put its candidate list beside it.
struct TextInputArea {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

class TextInput {
 public:
  // How the platform shows and hides its keyboard or input method. Without one (headless
  // runs, tests) text input is only a flag.
  struct Platform {
    std::function<void(const TextInputArea& area)> start;
    std::function<void()> stop;
  };
  static void SetPlatform(Platform platform);
  // Where a paste takes its text from (the host clipboard; the start-up sets it).
  static void SetClipboardSource(std::function<std::string()> source);
  static std::string ClipboardText();

  static void Start(const TextInputArea& area);
  static void Stop();
  static bool active();
  // Text input was on when this frame began: keys belong to the field this frame.
  static bool ownsKeyboard();

  // Injection. Text and composition count only while text input is on; an editing key
  // only while it is on (a key press of the same key still reaches Input as always).
  static void InjectText(const std::string& utf8);
  static void InjectComposition(const std::string& utf8, int caret);
  static void InjectEditKey(TextEditKey key);
  // A key press Input was given: while text input is on, the editing keys among them
  // (arrows, Home, End, Backspace, Delete, Enter, Escape) become editing events.
  static void NoteKeyPressed(Key key);

  // This frame's events, oldest first.
  static const std::vector<TextInputEvent>& Events();

  // Starts a frame (Input::BeginFrame calls it before applying keys).
  static void BeginFrame();
  static void Reset();
};

}  // namespace dm
