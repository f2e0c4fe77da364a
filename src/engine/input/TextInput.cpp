/*
 * Buffers text input events between frames and hands them out one frame at a time. The Inject
 * functions build an event and pass it to Queue, which keeps it only while text input is active;
 * BeginFrame then moves the queue into the list that Events returns. All of it works on one shared
 * state, so Start has to come before any injection that should count.
 */
#include "engine/input/TextInput.h"

#include <utility>

namespace dm {
namespace {

// Bounds a flood of events (a stuck key repeating, a paste of a novel) between frames.
constexpr size_t kMaxQueued = 256;

struct TextInputState {
  TextInput::Platform platform;
  std::function<std::string()> clipboard;
  bool active = false;
  bool ownsKeyboard = false;
  std::vector<TextInputEvent> queue;
  std::vector<TextInputEvent> frame;
};

TextInputState& State() {
  static TextInputState state;
  return state;
}

void Queue(TextInputEvent event) {
  TextInputState& s = State();
  // When the queue is full the newest event is lost: of 300 injected between two frames, the first
  // 256 survive.
  if (!s.active || s.queue.size() >= kMaxQueued) return;
  s.queue.push_back(std::move(event));
}

}  // namespace

void TextInput::SetPlatform(Platform platform) { State().platform = std::move(platform); }

void TextInput::SetClipboardSource(std::function<std::string()> source) { State().clipboard = std::move(source); }

std::string TextInput::ClipboardText() {
  const TextInputState& s = State();
  return s.clipboard ? s.clipboard() : std::string();
}

void TextInput::Start(const TextInputArea& area) {
  TextInputState& s = State();
  // Set before the callback, so events the platform injects from inside start are already
  // accepted.
  s.active = true;
  if (s.platform.start) s.platform.start(area);
}

void TextInput::Stop() {
  TextInputState& s = State();
  if (!s.active) return;
  s.active = false;
  // Drops only undelivered events; the frame list stays, so a field may call Stop while looping
  // over Events().
  s.queue.clear();
  if (s.platform.stop) s.platform.stop();
}

bool TextInput::active() { return State().active; }
bool TextInput::ownsKeyboard() { return State().ownsKeyboard; }

void TextInput::InjectText(const std::string& utf8) {
  // An empty commit is dropped here, while InjectComposition lets an empty text through because it
  // ends the composition.
  if (utf8.empty()) return;
  TextInputEvent e;
  e.kind = TextInputEvent::Kind::Commit;
  e.text = utf8;
  Queue(std::move(e));
}

void TextInput::InjectComposition(const std::string& utf8, int caret) {
  TextInputEvent e;
  e.kind = TextInputEvent::Kind::Compose;
  e.text = utf8;
  e.composeCaret = caret;
  Queue(std::move(e));
}

void TextInput::InjectEditKey(TextEditKey key) {
  TextInputEvent e;
  e.kind = TextInputEvent::Kind::Edit;
  e.key = key;
  Queue(std::move(e));
}

void TextInput::NoteKeyPressed(Key key) {
  switch (key) {
    case Key::Backspace: InjectEditKey(TextEditKey::Backspace); break;
    case Key::Delete: InjectEditKey(TextEditKey::Delete); break;
    case Key::LeftArrow: InjectEditKey(TextEditKey::Left); break;
    case Key::RightArrow: InjectEditKey(TextEditKey::Right); break;
    case Key::Home: InjectEditKey(TextEditKey::Home); break;
    case Key::End: InjectEditKey(TextEditKey::End); break;
    case Key::Return:
    case Key::KeypadEnter: InjectEditKey(TextEditKey::Submit); break;
    case Key::Escape: InjectEditKey(TextEditKey::Cancel); break;
    default: break;
  }
}

const std::vector<TextInputEvent>& TextInput::Events() { return State().frame; }

void TextInput::BeginFrame() {
  TextInputState& s = State();
  // Without this clear, the swap would put the previous frame's events back in the queue and
  // deliver them again.
  s.frame.clear();
  s.frame.swap(s.queue);
  // Latched once per frame, so after an Escape makes the field call Stop, keys still belong to it
  // until the next BeginFrame.
  s.ownsKeyboard = s.active;
}

// Keeps the platform and clipboard callbacks, and does not call the platform's stop.
void TextInput::Reset() {
  TextInputState& s = State();
  s.active = false;
  s.ownsKeyboard = false;
  s.queue.clear();
  s.frame.clear();
}

}  // namespace dm
