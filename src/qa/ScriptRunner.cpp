/*
 * Turns script text into ScriptLine records and plays them against the running game. ParseScript
 * checks each line through ParseLine and gives back either all lines or one error. PostLateUpdate
 * then passes the current line to Step, which keeps its progress in phase_ and elapsed_ and
 * returns true once the line is over. Fail and Finish set finished_, which stops playback, so code
 * that calls Step or BeginPress has to look at it afterwards. Screenshots take a detour: Step
 * leaves a file name, BeforePresent saves the frame, and a later Step reads the result.
 */
#include "qa/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/text/Utf8.h"
#include "game/match/GhostObject.h"
#include "game/platform/HostOverlayView.h"
#include "qa/autopilot/Autopilot.h"
#include "game/stage/GameView.h"
#include "game/ui/UIManager.h"

namespace dm::game {
namespace {

// A finger of its own, so a real mouse in the window does not get mixed into the script's presses.
constexpr int kScriptPointerId = 7;
// Float sums of frame times fall a hair short of round numbers.
constexpr float kTimeSlack = 1e-4f;
// wait-ghost-moves: about a bus length, more than a ghost settling onto its start.
constexpr float kGhostMoveDistance = 3.0f;

// Carriage returns count as blanks here, so a script saved with CRLF line ends parses like any
// other.
std::string Trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// A free text argument; surrounding double quotes are optional.
std::string Unquote(std::string s) {
  // The size check keeps a lone quote character as it is; it would otherwise count as both the
  // opening and the closing quote.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

// Splits on runs of whitespace and knows nothing of quotes, so free text has to be taken from the
// raw line with RestAfter.
std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The rest of the line after `count` words.
std::string RestAfter(const std::string& s, int count) {
  // Each round skips blanks and then one word, so the spacing inside the remaining text survives.
  // With a count of 2, expect-text lblName "Hello  you" gives Hello  you with both spaces. A line
  // that ends at or before the last counted word gives an empty string.
  size_t pos = 0;
  for (int i = 0; i < count; ++i) {
    pos = s.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return {};
    pos = s.find_first_of(" \t", pos);
    if (pos == std::string::npos) return {};
  }
  return Unquote(Trim(s.substr(pos)));
}

// The whole word has to be the number: "5x" stops short of the end and is refused. from_chars also
// accepts "inf" and "nan", which isfinite turns away. `value` may already be overwritten when this
// returns false, as "5x" leaves 5 in it.
bool ReadFloat(const std::string& text, float& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool ReadSeconds(const std::string& text, float& value) { return ReadFloat(text, value) && value >= 0.0f; }

// A stream prints 5 seconds as "5", where std::to_string would give "5.000000" in the failure
// messages.
std::string SecondsText(float seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

// Like ReadFloat, this takes the whole word or nothing, and negative numbers are refused because
// the value is used as a count of matches to skip.
bool ReadInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value >= 0;
}

// Parses one line with its words; an empty string when it holds, else what is wrong.
std::string ParseLine(const std::string& raw, const std::vector<std::string>& w, ScriptLine& line) {
  const std::string& verb = w[0];
  const size_t n = w.size();
  // The bounds count the verb itself, so needs(2, 3, ...) for press means a name and an optional
  // index.
  const auto needs = [&](size_t lo, size_t hi, const char* usage) -> std::string {
    if (n < lo || n > hi) return std::string("usage: ") + usage;
    return {};
  };
  std::string e;
  if (verb == "wait") {
    line.verb = ScriptVerb::Wait;
    if (!(e = needs(2, 2, "wait SECONDS")).empty()) return e;
    if (!ReadSeconds(w[1], line.seconds)) return "wait: \"" + w[1] + "\" is not a number of seconds";
  } else if (verb == "wait-view") {
    line.verb = ScriptVerb::WaitView;
    if (!(e = needs(3, 3, "wait-view NAME SECONDS")).empty()) return e;
    line.name = w[1];
    if (!ReadSeconds(w[2], line.seconds)) return "wait-view: \"" + w[2] + "\" is not a number of seconds";
  } else if (verb == "press") {
    line.verb = ScriptVerb::Press;
    if (!(e = needs(2, 3, "press NAME [INDEX]")).empty()) return e;
    line.name = w[1];
    if (n == 3 && !ReadInt(w[2], line.index)) return "press: \"" + w[2] + "\" is not an index";
  } else if (verb == "press-label") {
    line.verb = ScriptVerb::PressLabel;
    // A label may contain spaces, so it is the rest of the line and not one word.
    line.name = RestAfter(raw, 1);
    if (line.name.empty()) return "usage: press-label TEXT";
  } else if (verb == "drag") {
    line.verb = ScriptVerb::Drag;
    if (!(e = needs(5, 5, "drag NAME DX DY SECONDS")).empty()) return e;
    line.name = w[1];
    if (!ReadFloat(w[2], line.delta.x) || !ReadFloat(w[3], line.delta.y)) return "drag: DX and DY must be numbers";
    if (!ReadSeconds(w[4], line.seconds)) return "drag: \"" + w[4] + "\" is not a number of seconds";
  } else if (verb == "key") {
    line.verb = ScriptVerb::KeyTap;
    if (!(e = needs(2, 2, "key NAME")).empty()) return e;
    line.name = w[1];
    line.key = KeyFromName(w[1]);
    if (line.key == Key::None) return "key: unknown key \"" + w[1] + "\"";
  } else if (verb == "type" || verb == "compose") {
    line.verb = verb == "type" ? ScriptVerb::Type : ScriptVerb::Compose;
    line.text = RestAfter(raw, 1);
    if (line.text.empty()) return "usage: " + verb + " TEXT";
  } else if (verb == "hold" || verb == "release") {
    const bool hold = verb == "hold";
    line.verb = hold ? ScriptVerb::Hold : ScriptVerb::Release;
    if (hold && n < 2) return "usage: hold NAME [NAME ...] [SECONDS]";
    // lastKey is one past the last word that names a key. "hold A B 2" has n = 4 and ends with
    // lastKey = 3 and seconds = 2, while "hold A B" keeps lastKey = 3 = n and seconds = -1. With
    // only two words the second is tried as a key name, even if it is a number.
    size_t lastKey = n;
    line.seconds = -1.0f;
    // A last word that is a number is the hold's time; every other word is a key.
    if (hold && n > 2 && ReadSeconds(w[n - 1], line.seconds)) lastKey = n - 1;
    // A refused number can still have been written to seconds, as with "-2", so the marker for
    // "down until released" is set again.
    if (hold && lastKey == n) line.seconds = -1.0f;
    for (size_t i = 1; i < lastKey; ++i) {
      const Key key = KeyFromName(w[i]);
      if (key == Key::None) return verb + ": unknown key \"" + w[i] + "\"";
      line.keys.push_back(key);
    }
    if (hold && line.keys.empty()) return "usage: hold NAME [NAME ...] [SECONDS]";
    line.name = n > 1 ? w[1] : "";
  } else if (verb == "expect-view") {
    line.verb = ScriptVerb::ExpectView;
    if (!(e = needs(2, 2, "expect-view NAME")).empty()) return e;
    line.name = w[1];
  } else if (verb == "expect-text") {
    line.verb = ScriptVerb::ExpectText;
    if (n < 2) return "usage: expect-text NAME TEXT";
    line.name = w[1];
    // With no text after the name this stays empty, and the line then expects an empty label or
    // field.
    line.text = RestAfter(raw, 2);
  } else if (verb == "expect-active") {
    line.verb = ScriptVerb::ExpectActive;
    if (!(e = needs(3, 3, "expect-active NAME true|false")).empty()) return e;
    line.name = w[1];
    if (w[2] != "true" && w[2] != "false") return "expect-active: \"" + w[2] + "\" is neither true nor false";
    line.flag = w[2] == "true";
  } else if (verb == "screenshot") {
    line.verb = ScriptVerb::Screenshot;
    line.name = RestAfter(raw, 1);
    if (line.name.empty()) return "usage: screenshot FILE";
  } else if (verb == "autopilot" || verb == "drive" || verb == "wait-ghost-moves") {
    line.verb = verb == "autopilot" ? ScriptVerb::Autopilot
                : verb == "drive"   ? ScriptVerb::Drive
                                    : ScriptVerb::WaitGhostMoves;
    if (!(e = needs(2, 2, (verb + " SECONDS").c_str())).empty()) return e;
    if (!ReadSeconds(w[1], line.seconds)) return verb + ": \"" + w[1] + "\" is not a number of seconds";
  } else if (verb == "wait-text") {
    line.verb = ScriptVerb::WaitText;
    // The text is required here, unlike in expect-text; a pair of double quotes counts as the
    // fourth word and stands for an empty label.
    if (n < 4) return "usage: wait-text NAME SECONDS TEXT";
    line.name = w[1];
    if (!ReadSeconds(w[2], line.seconds)) return "wait-text: \"" + w[2] + "\" is not a number of seconds";
    line.text = RestAfter(raw, 3);
  } else if (verb == "wait-toast") {
    line.verb = ScriptVerb::WaitToast;
    if (n < 3) return "usage: wait-toast SECONDS TEXT";
    if (!ReadSeconds(w[1], line.seconds)) return "wait-toast: \"" + w[1] + "\" is not a number of seconds";
    line.text = RestAfter(raw, 2);
  } else {
    return "unknown verb \"" + verb + "\"";
  }
  return {};
}

// Null when there is no UIManager or no view on top. Walk accepts a null root, so the searches
// below then simply find nothing.
Transform* TopViewTransform() {
  if (!UIManager::Exists()) return nullptr;
  ViewBase* top = UIManager::Instance()->TopView();
  return top != nullptr ? top->transform() : nullptr;
}

// Depth first in child order; `visit` returns true to stop.
template <class Visit> bool Walk(Transform* t, bool includeInactive, Visit&& visit) {
  if (t == nullptr) return false;
  GameObject* go = t->gameObject();
  // An inactive object ends the search of its whole branch, since nothing below it can be active
  // in the hierarchy.
  if (!includeInactive && !go->activeInHierarchy()) return false;
  if (visit(go)) return true;
  for (Transform* child : t->children()) {
    if (Walk(child, includeInactive, visit)) return true;
  }
  return false;
}

// The label is the Text that GetComponentInChildren returns for the button; a button without one
// has an empty label.
std::string LabelOf(GameObject* button) {
  Text* text = button->GetComponentInChildren<Text>();
  return text != nullptr ? text->text : std::string();
}

}  // namespace

// Parsing stops at the first bad line and drops the lines already read, so a caller never gets
// half a script. Blank lines and comments are counted too, which keeps the reported number equal
// to the line's place in the file.
ParsedScript ParseScript(const std::string& source) {
  ParsedScript parsed;
  std::istringstream in(source);
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    const std::string trimmed = Trim(raw);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    ScriptLine line;
    line.lineNumber = number;
    const std::string problem = ParseLine(trimmed, Words(trimmed), line);
    if (!problem.empty()) {
      parsed.error = "line " + std::to_string(number) + ": " + problem;
      parsed.lines.clear();
      return parsed;
    }
    parsed.lines.push_back(std::move(line));
  }
  return parsed;
}

// Reads the whole file in binary mode, so line ends arrive untranslated and Trim removes the
// carriage returns.
ParsedScript ParseScriptFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ParsedScript parsed;
    parsed.error = "cannot read the script " + path;
    return parsed;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ParseScript(ss.str());
}

// Takes over the lines and starts again from the first one with the old verdict cleared. The
// windowed and quit settings are left as they were set.
void ScriptRunner::Load(std::vector<ScriptLine> lines) {
  lines_ = std::move(lines);
  current_ = 0;
  lineStarted_ = false;
  phase_ = 0;
  elapsed_ = 0.0f;
  finished_ = false;
  exitCode_ = 0;
  failure_.clear();
}

// After a failure this still gives the failed line, because current_ does not move past it. Once
// the last line has passed it gives 0.
int ScriptRunner::currentLineNumber() const {
  return current_ < lines_.size() ? lines_[current_].lineNumber : 0;
}

// Runs once per played frame, whichever line is current, so a toast shown during an earlier line
// can still satisfy a later wait-toast. A toast is noted when its text differs from that of the
// frame before, so one that stays up for 100 frames is one entry. After a frame without a toast,
// the same text counts as a new one.
void ScriptRunner::NoteToasts() {
  GameObject* overlay = GameObject::Find("HostOverlay");
  const HostOverlayView* view = overlay != nullptr ? overlay->GetComponent<HostOverlayView>() : nullptr;
  const std::string showing = view != nullptr && view->toastShowing() ? view->toastText() : std::string();
  if (!showing.empty() && showing != toastShowing_) toastsSeen_.push_back(showing);
  toastShowing_ = showing;
}

void ScriptRunner::PostLateUpdate() {
  if (finished_) return;
  NoteToasts();
  // Unscaled time keeps the waits and time limits running while the game is paused with a time
  // scale of 0.
  const float dt = Time::unscaledDeltaTime();
  // Lines that take no time (checks) run back to back in one frame; the rest take frames.
  while (!finished_ && current_ < lines_.size()) {
    const ScriptLine& line = lines_[current_];
    // Saved before Step because the phase is cleared when the line ends. A value above 0 means the
    // line had already spent a frame in an earlier phase, and its end then closes this frame as
    // well. A wait-view that succeeds has phase 0, so the next line starts in the same frame.
    const int phaseBefore = phase_;
    // A line's time counts from the frame it started in.
    const float lineDt = lineStarted_ ? dt : 0.0f;
    lineStarted_ = true;
    // False means the line needs more frames. A failed line returns true as well, so finished_ is
    // checked next, before current_ moves on.
    if (!Step(line, lineDt)) return;
    if (finished_) return;
    ++current_;
    lineStarted_ = false;
    phase_ = 0;
    elapsed_ = 0.0f;
    // A line that injected input needs the next frame to see it before anything else runs.
    if (phaseBefore > 0 || line.verb == ScriptVerb::Wait) return;
  }
  // Reached when no lines are left, including on the first update of an empty script. If the last
  // line ended its frame early, this happens one frame later.
  if (!finished_) Finish(0);
}

// Does nothing without a pending request. The name is cleared after the save, so one request saves
// one frame, and screenshotTaken_ tells the waiting line that screenshotOk_ now holds its result.
void ScriptRunner::BeforePresent() {
  if (pendingScreenshot_.empty()) return;
  screenshotOk_ = RenderSystem::Get()->SaveScreenshot(pendingScreenshot_);
  screenshotTaken_ = true;
  pendingScreenshot_.clear();
}

// Returns true so that Step can end with "return Fail(...)": the line is over, and finished_ tells
// the caller that it did not hold.
bool ScriptRunner::Fail(const ScriptLine& line, const std::string& what) {
  failure_ = "script: line " + std::to_string(line.lineNumber) + ": " + what;
  Log::Error(failure_);
  // Leave nothing held down behind a failed line.
  Input::InjectPointerCancel(kScriptPointerId);
  // Only the key verb fills line.key. Its press bypasses heldKeys_, so the release in Finish would
  // not cover it.
  if (line.key != Key::None) Input::InjectKey(line.key, false);
  Finish(1);
  return true;
}

// Both outcomes end here, so held keys are released before the run is marked as finished, whether
// it passed or failed.
void ScriptRunner::Finish(int code) {
  ReleaseAllKeys();
  finished_ = true;
  exitCode_ = code;
  if (code == 0) Log::Info("script: every line held");
  if (quitWhenDone_ && Runtime::Current() != nullptr) Runtime::Current()->Quit();
}

// A key is listed once however often it is held, so "hold A A" needs a single release.
void ScriptRunner::PressKey(Key key) {
  if (std::find(heldKeys_.begin(), heldKeys_.end(), key) == heldKeys_.end()) heldKeys_.push_back(key);
  Input::InjectKey(key, true);
}

// A key that is not in heldKeys_ is ignored, so releasing it twice sends only one key-up.
void ScriptRunner::ReleaseKey(Key key) {
  const auto held = std::find(heldKeys_.begin(), heldKeys_.end(), key);
  if (held == heldKeys_.end()) return;
  heldKeys_.erase(held);
  Input::InjectKey(key, false);
}

void ScriptRunner::ReleaseAllKeys() {
  for (const Key key : heldKeys_) Input::InjectKey(key, false);
  heldKeys_.clear();
}

// False means only that there was no widget, and the caller words that message itself. True means
// either that the pointer went down or that Fail has already run, so callers test finished_ before
// they go on. A widget without a Button may be pressed; one with a Button must be interactable.
bool ScriptRunner::BeginPress(const ScriptLine& line, GameObject* widget) {
  if (widget == nullptr) return false;
  const Button* button = widget->GetComponent<Button>();
  if (button != nullptr && !button->interactable()) {
    Fail(line, "\"" + widget->name() + "\" is not interactable");
    return true;
  }
  const auto centre = ScreenCentre(widget);
  if (!centre) {
    Fail(line, "\"" + widget->name() + "\" has no RectTransform");
    return true;
  }
  pointerStart_ = *centre;
  Input::InjectPointerDown(kScriptPointerId, pointerStart_);
  return true;
}

// The autopilot verb drives the current game until it is decided. Its driver lives on an
// object of the game scene, "ScriptAutopilot", found again on every frame of the line.
namespace {
constexpr const char* kScriptAutopilotObject = "ScriptAutopilot";

Autopilot* ScriptAutopilot() {
  GameObject* host = GameObject::Find(kScriptAutopilotObject);
  return host != nullptr ? host->GetComponent<Autopilot>() : nullptr;
}
}  // namespace

// Called once per frame for the line being played, with dt 0 on its first frame. phase_ starts at
// 0 for each line, and its meaning depends on the verb: a stage of a press or drag, or the number
// of characters typed.
bool ScriptRunner::Step(const ScriptLine& line, float dt) {
  elapsed_ += dt;
  switch (line.verb) {
    case ScriptVerb::Wait:
      // On its first frame elapsed_ is 0, so "wait 0" passes at once, yet PostLateUpdate still
      // ends the frame after a wait.
      return elapsed_ + kTimeSlack >= line.seconds;
    case ScriptVerb::WaitView:
      // The view is tested before the time, so one that arrives on the very last frame still
      // passes.
      if (UIManager::Exists() && UIManager::Instance()->IsTopView(line.name)) return true;
      if (elapsed_ + kTimeSlack >= line.seconds) {
        const Transform* top = TopViewTransform();
        return Fail(line, "view \"" + line.name + "\" not on top after " + SecondsText(line.seconds) +
                              " s (top: " + (top != nullptr ? "\"" + top->gameObject()->name() + "\"" : "none") + ")");
      }
      return false;
    case ScriptVerb::Press:
    case ScriptVerb::PressLabel:
      if (phase_ == 0) {
        GameObject* widget = line.verb == ScriptVerb::Press ? FindUnderTopView(line.name, line.index, false)
                                                            : FindButtonByLabel(line.name);
        if (!BeginPress(line, widget)) {
          return Fail(line, line.verb == ScriptVerb::Press
                                ? "no active widget \"" + line.name + "\" #" + std::to_string(line.index) +
                                      " under the top view"
                                : "no active button labelled \"" + line.name + "\" under the top view");
        }
        // BeginPress has already failed the line here; going on to phase 1 would wait for a
        // release that never comes.
        if (finished_) return true;
        phase_ = 1;
        return false;
      }
      // The release comes a frame after the press and at the same point, so the game sees the
      // pointer down for a frame and then a click without movement.
      Input::InjectPointerUp(kScriptPointerId, pointerStart_);
      return true;
    case ScriptVerb::Drag:
      if (phase_ == 0) {
        GameObject* widget = FindUnderTopView(line.name, 0, false);
        if (!BeginPress(line, widget)) return Fail(line, "no active widget \"" + line.name + "\" under the top view");
        if (finished_) return true;
        const Canvas* canvas = Canvas::Of(widget);
        // The script gives the distance in canvas units and the pointer works in window pixels: a
        // DX of 100 at a scale factor of 1.5 moves the pointer 150 pixels.
        pointerDelta_ = line.delta * (canvas != nullptr ? canvas->scaleFactor() : 1.0f);
        phase_ = 1;
        // The drag is timed from the press, so the first move uses only the time of the frame
        // after it.
        elapsed_ = 0.0f;
        return false;
      }
      if (phase_ == 1) {
        // The share of the way covered so far: 0.1 s into a drag of 0.5 s gives 0.2. A drag of 0
        // seconds jumps straight to the end, which also avoids a division by zero.
        const float t = line.seconds > 0.0f ? std::min(1.0f, elapsed_ / line.seconds) : 1.0f;
        Input::InjectPointerMove(kScriptPointerId, pointerStart_ + pointerDelta_ * t);
        if (t >= 1.0f - kTimeSlack) phase_ = 2;
        return false;
      }
      // Uses the full distance and not the last t, which may have stopped a hair below 1.
      Input::InjectPointerUp(kScriptPointerId, pointerStart_ + pointerDelta_);
      return true;
    case ScriptVerb::KeyTap:
      if (phase_ == 0) {
        Input::InjectKey(line.key, true);
        phase_ = 1;
        return false;
      }
      Input::InjectKey(line.key, false);
      return true;
    case ScriptVerb::Type: {
      // One character a frame, as a person types, into the field being edited.
      if (!TextInput::active()) return Fail(line, "no text field is being edited");
      const std::u32string chars = DecodeUtf8(line.text);
      // phase_ is the index of the next character, counted in code points and not in bytes, so a
      // multi-byte character is never split. Two characters take two frames, and the line ends on
      // the third.
      if (phase_ < static_cast<int>(chars.size())) {
        TextInput::InjectText(EncodeUtf8(std::u32string_view(chars).substr(static_cast<size_t>(phase_), 1)));
        ++phase_;
        return false;
      }
      return true;
    }
    case ScriptVerb::Compose:
      // What an input method shows while a syllable is put together; `type` commits.
      if (!TextInput::active()) return Fail(line, "no text field is being edited");
      // The second argument is the length in code points, which is smaller than the byte length
      // for non-ASCII text.
      TextInput::InjectComposition(line.text, static_cast<int>(DecodeUtf8(line.text).size()));
      return true;
    case ScriptVerb::Hold:
      if (phase_ == 0) {
        for (const Key key : line.keys) PressKey(key);
        if (line.seconds < 0.0f) return true;  // down until released
        phase_ = 1;
        elapsed_ = 0.0f;
        return false;
      }
      // The time runs from the frame the keys went down, so even "hold A 0" keeps the key down
      // until the next frame.
      if (elapsed_ + kTimeSlack < line.seconds) return false;
      for (const Key key : line.keys) ReleaseKey(key);
      return true;
    case ScriptVerb::Release:
      if (line.keys.empty()) {
        ReleaseAllKeys();
      } else {
        for (const Key key : line.keys) ReleaseKey(key);
      }
      return true;
    case ScriptVerb::ExpectView: {
      if (UIManager::Exists() && UIManager::Instance()->IsTopView(line.name)) return true;
      const Transform* top = TopViewTransform();
      return Fail(line, "expected view \"" + line.name + "\" on top, found " +
                            (top != nullptr ? "\"" + top->gameObject()->name() + "\"" : "none"));
    }
    case ScriptVerb::ExpectText: {
      // The top view comes first, so a name that is also used elsewhere means the object the
      // player is looking at.
      GameObject* go = FindUnderTopView(line.name, 0, false);
      if (go == nullptr) go = GameObject::Find(line.name);
      if (go == nullptr) return Fail(line, "no active object \"" + line.name + "\"");
      // A text field: what was typed into it.
      if (const TextField* field = go->GetComponent<TextField>()) {
        if (field->text() != line.text) {
          return Fail(line, "\"" + line.name + "\" holds \"" + field->text() + "\", expected \"" + line.text + "\"");
        }
        return true;
      }
      const Text* text = go->GetComponent<Text>();
      if (text == nullptr) return Fail(line, "\"" + line.name + "\" has no Text");
      if (text->text != line.text) {
        return Fail(line, "\"" + line.name + "\" shows \"" + text->text + "\", expected \"" + line.text + "\"");
      }
      return true;
    }
    case ScriptVerb::ExpectActive: {
      // Inactive objects are included, otherwise a hidden widget under the top view could not be
      // confirmed as inactive.
      GameObject* go = FindUnderTopView(line.name, 0, true);
      if (go == nullptr) go = GameObject::Find(line.name);
      if (go == nullptr) return Fail(line, "no object \"" + line.name + "\"");
      if (go->activeInHierarchy() != line.flag) {
        return Fail(line, "\"" + line.name + "\" is " + (line.flag ? "inactive" : "active"));
      }
      return true;
    }
    case ScriptVerb::Screenshot:
      if (!windowed_) return Fail(line, "screenshot needs a window: nothing is drawn with --headless");
      if (phase_ == 0) {
        // Only asks for the picture; BeforePresent saves it once the frame is drawn, and a later
        // call of this step picks up the outcome.
        pendingScreenshot_ = line.name;
        screenshotTaken_ = false;
        phase_ = 1;
        return false;
      }
      if (!screenshotTaken_) {
        // No frame was drawn since the request (the hook was never called): it cannot come.
        if (elapsed_ > 1.0f) return Fail(line, "no frame was drawn for the screenshot");
        return false;
      }
      if (!screenshotOk_) return Fail(line, "could not save the screenshot " + line.name);
      return true;
    case ScriptVerb::Autopilot:
    case ScriptVerb::Drive:
      return StepAutopilot(line, line.verb == ScriptVerb::Autopilot);
    case ScriptVerb::WaitText: {
      GameObject* go = FindUnderTopView(line.name, 0, false);
      if (go == nullptr) go = GameObject::Find(line.name);
      // A missing object or Text is not a failure yet, since it may appear before the time is up.
      const Text* text = go != nullptr ? go->GetComponent<Text>() : nullptr;
      if (text != nullptr && text->text == line.text) return true;
      if (elapsed_ + kTimeSlack < line.seconds) return false;
      return Fail(line, "\"" + line.name + "\" shows \"" + (text != nullptr ? text->text : std::string("(nothing)")) +
                            "\" after " + SecondsText(line.seconds) + " s, expected \"" + line.text + "\"");
    }
    case ScriptVerb::WaitToast: {
      for (auto it = toastsSeen_.begin(); it != toastsSeen_.end(); ++it) {
        if (it->find(line.text) == std::string::npos) continue;
        // Drops the match and the older toasts before it. With A, B and C noted, a match on B
        // leaves only C, so consecutive wait-toast lines follow the order in which the toasts
        // appeared.
        toastsSeen_.erase(toastsSeen_.begin(), it + 1);
        return true;
      }
      if (elapsed_ + kTimeSlack < line.seconds) return false;
      return Fail(line, "no toast with \"" + line.text + "\" within " + SecondsText(line.seconds) + " s");
    }
    case ScriptVerb::WaitGhostMoves: {
      const GhostObject* ghost = Runtime::Get().FindObjectOfType<GhostObject>();
      if (ghost != nullptr) {
        const glm::vec3 at = ghost->transform()->position();
        if (phase_ == 0) {
          // The starting point is where the ghost is first seen, which may be well after the line
          // began. The distance is measured straight from there and not along the path driven.
          ghostStart_ = at;
          phase_ = 1;
        } else if (glm::length(at - ghostStart_) >= kGhostMoveDistance) {
          return true;
        }
      }
      if (elapsed_ + kTimeSlack < line.seconds) return false;
      return Fail(line, ghost == nullptr ? "no race ghost in the game"
                                         : "the race ghost did not move in " + SecondsText(line.seconds) + " s");
    }
  }
  return true;
}

// Phase 0 waits for a game and creates the driver, phase 1 watches it. With untilDecided the line
// holds only if the report says the game was decided; without it, running out of time or losing
// the driver is a normal end.
bool ScriptRunner::StepAutopilot(const ScriptLine& line, bool untilDecided) {
  if (phase_ == 0) {
    GameObject* viewObject = GameObject::Find(GameView::GetViewName());
    const GameView* view = viewObject != nullptr ? viewObject->GetComponent<GameView>() : nullptr;
    // A game still showing its result may be on its way out: wait for one being played.
    if (view == nullptr || (view->gamePhase() != GamePhase::GP_START && view->gamePhase() != GamePhase::GP_PLAYING)) {
      if (elapsed_ + kTimeSlack >= line.seconds) return Fail(line, "autopilot: no game was started");
      return false;  // the game scene may still be loading
    }
    // A driver left over from an earlier line would share the object name by which ScriptAutopilot
    // finds the new one.
    if (Autopilot* stale = ScriptAutopilot()) Destroy(stale->gameObject());
    AutopilotOptions options;
    options.timeLimitSeconds = line.seconds;
    options.planOnWorker = windowed_;
    GameObject::Create(kScriptAutopilotObject)->AddComponent<Autopilot>()->SetOptions(options);
    phase_ = 1;
    // The limit starts afresh once the driver exists, so "autopilot 60" may wait up to 60 s for a
    // game and then drive for up to 60 s more.
    elapsed_ = 0.0f;
    return false;
  }
  Autopilot* autopilot = ScriptAutopilot();
  if (autopilot == nullptr) {
    // A drive ends with its game too (the race may be decided by the other player).
    if (!untilDecided) return true;
    return Fail(line, "autopilot: the game went away before it was decided");
  }
  if (!autopilot->finished()) {
    if (elapsed_ + kTimeSlack < line.seconds) return false;
    if (!untilDecided) {
      Destroy(autopilot->gameObject());
      return true;
    }
    return Fail(line, "autopilot: the game was not decided after " + SecondsText(line.seconds) + " s");
  }
  // The report is copied before its owner is destroyed, because it is still needed for the log and
  // the verdict.
  const AutopilotReport report = autopilot->report();
  Destroy(autopilot->gameObject());
  Log::Info(report.Line());
  if (untilDecided && !report.decided) return Fail(line, report.Line());
  return true;
}

GameObject* ScriptRunner::FindUnderTopView(const std::string& name, int index, bool includeInactive) {
  GameObject* found = nullptr;
  int seen = 0;
  Walk(TopViewTransform(), includeInactive, [&](GameObject* go) {
    if (go->name() != name) return false;
    // Skips the first `index` matches in Walk's order: an index of 2 passes over two widgets of
    // that name and takes the third. Too few matches give null.
    if (seen++ < index) return false;
    found = go;
    return true;
  });
  return found;
}

GameObject* ScriptRunner::FindButtonByLabel(const std::string& label) {
  GameObject* found = nullptr;
  Walk(TopViewTransform(), false, [&](GameObject* go) {
    // The label must match exactly, including case. A button that is not interactable is still
    // found, so that BeginPress can report the real reason.
    if (go->GetComponent<Button>() == nullptr || LabelOf(go) != label) return false;
    found = go;
    return true;
  });
  return found;
}

std::optional<glm::vec2> ScriptRunner::ScreenCentre(GameObject* widget) {
  RectTransform* rect = widget != nullptr ? widget->GetComponent<RectTransform>() : nullptr;
  if (rect == nullptr) return std::nullopt;
  // A screen-space canvas's world space is window pixels with the origin at the bottom-left.
  const auto corners = rect->GetWorldCorners();
  // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 50) and (300,
  // 110) give (200, 80).
  return glm::vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

}  // namespace dm::game
