#pragma once
// Plays a QA script as a player would: one line at a time while the game keeps running
// between lines. Pointer presses and keys go through dm::Input, so the real EventSystem
// and game code see them exactly as they see a person's. The whole file is parsed before
// anything runs, so a typo on line 40 fails at once, not after a minute of play.
//
// Verbs: wait S, wait-view NAME S, press NAME [INDEX], press-label TEXT, drag NAME DX DY S,
// key NAME, type TEXT (into the text field being edited, a character a frame), compose TEXT
// (shown there as an input method's composition), hold NAME [NAME ...] [S], release
// [NAME ...], expect-view NAME, expect-text NAME TEXT (a label, or what a text field holds),
// expect-active NAME true|false, screenshot FILE, autopilot S (until the game is decided),
// drive S (the autopilot for S seconds, decided or not), wait-text NAME S TEXT (a label
// shows TEXT), wait-toast S TEXT (a toast containing TEXT was shown since the last such
// line), wait-ghost-moves S (the race ghost moves a bus length). Blank lines and lines
// starting with # are skipped.
// `hold` with seconds keeps its keys down that long and lets them go; without, they stay down
// across the next lines (steer while accelerating, as a player does) until `release` names
// them, or `release` alone lets go of every held key. The script's end releases them too.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/RuntimeSystem.h"
#include "engine/input/Key.h"

namespace dm {
class GameObject;
}

namespace dm::game {

enum class ScriptVerb {
  Wait, WaitView, Press, PressLabel, Drag, KeyTap, Type, Compose, Hold,
  Release, ExpectView, ExpectText, ExpectActive, Screenshot, Autopilot, Drive, WaitText, WaitToast, WaitGhostMoves
};

struct ScriptLine {
  int lineNumber = 0;
  ScriptVerb verb = ScriptVerb::Wait;
  std::string name;   // view, widget, key name, label text or file
  std::string text;   // expected text
  float seconds = 0.0f;  // hold: below 0 keeps the keys down after the line
  int index = 0;
  glm::vec2 delta{0.0f};
  bool flag = false;
  Key key = Key::None;
  std::vector<Key> keys;  // hold and release; release with none lets go of every held key
};

struct ParsedScript {
  std::vector<ScriptLine> lines;
  std::string error;  // "line N: ..." for the first bad line; empty when it parsed
  bool ok() const { return error.empty(); }
};

ParsedScript ParseScript(const std::string& source);
// The same for a file; an unreadable file is an error too.
ParsedScript ParseScriptFile(const std::string& path);

class ScriptRunner : public RuntimeSystem {
 public:
  void Load(std::vector<ScriptLine> lines);
  // Screenshots need a drawn frame; headless runs fail those lines.
  void SetWindowed(bool windowed) { windowed_ = windowed; }
  // Ask the runtime to quit when the script ends (the app does; tests watch finished()).
  void SetQuitWhenDone(bool quit) { quitWhenDone_ = quit; }

  void PostLateUpdate() override;

  // The app calls this after the frame is drawn and before it is shown.
  void BeforePresent();

  bool finished() const { return finished_; }
  // 0 when every line held, 1 when one failed.
  int exitCode() const { return exitCode_; }
  // "script: line N: what failed", empty while running or after success.
  const std::string& failure() const { return failure_; }
  // The line being played (its number in the file), 0 when none.
  int currentLineNumber() const;

  // The widget search the verbs use, exposed for tests.
  static GameObject* FindUnderTopView(const std::string& name, int index, bool includeInactive);
  static GameObject* FindButtonByLabel(const std::string& label);
  // The centre of a widget in window pixels (origin bottom-left, like pointers).
  static std::optional<glm::vec2> ScreenCentre(GameObject* widget);

 private:
  // Plays the current line for one frame; true when it is done.
  bool Step(const ScriptLine& line, float dt);
  bool Fail(const ScriptLine& line, const std::string& what);
  void Finish(int code);
  bool BeginPress(const ScriptLine& line, GameObject* widget);
  bool StepAutopilot(const ScriptLine& line, bool untilDecided);
  void NoteToasts();
  void PressKey(Key key);
  void ReleaseKey(Key key);
  void ReleaseAllKeys();

  std::vector<ScriptLine> lines_;
  std::vector<Key> heldKeys_;
  size_t current_ = 0;
  int phase_ = 0;
  bool lineStarted_ = false;
  float elapsed_ = 0.0f;
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 pointerDelta_{0.0f};
  std::string pendingScreenshot_;
  bool screenshotTaken_ = false;
  bool screenshotOk_ = false;
  bool windowed_ = false;
  bool quitWhenDone_ = false;
  bool finished_ = false;
  int exitCode_ = 0;
  std::string failure_;
  // Toasts seen since the last wait-toast line took one, and the one showing now.
  std::vector<std::string> toastsSeen_;
  std::string toastShowing_;
  glm::vec3 ghostStart_{0.0f};
};

}  // namespace dm::game
