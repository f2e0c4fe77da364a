#pragma once
// What every run sets up before its first frame, whatever it then plays: the game itself,
// the tools, the benchmarks and the test fixtures all start through here, in two parts.
//   engine set-up: the game's name given to the runtime, the resource roots, scene files
//                  hooked into the runtime, its component types and its systems in frame
//                  order;
//   game set-up:   the game's component types (each folder of the game registers its own)
//                  and the collision layers of its objects.
// A real run then prepares the game (PrepareGame): data folder, debug switches, host, saves.
#include <string>
#include <vector>

namespace dm {
class Runtime;
}
namespace dm::game {
class AutopilotRun;
}

namespace dm::app {

struct EngineSetup {
  // Every system, as the game runs: what a real run, a tool driving whole games and the
  // start-up tests use.
  static EngineSetup AllSystems();

  // The runtime systems to add; they are added in frame order: input, platform callbacks,
  // UI pointer routing, physics, tweens, audio, 3D drawing, UI drawing. A test or a tool
  // adds only those it needs.
  bool input = false;
  bool platform = false;
  bool pointerEvents = false;
  bool physics = false;
  bool tweens = false;
  bool audio = false;
  bool drawing = false;  // 3D and UI
  // Where resources are looked up, earlier roots first; when given, they replace the roots
  // set so far. Empty keeps the roots as they are.
  std::vector<std::string> resourceRoots;
};

// Gives the runtime the game's name (window title, data folder, log file, host). Before
// anything reads the data folder.
void NameProduct();
void SetUpEngine(Runtime& runtime, const EngineSetup& setup);
void SetUpGame();
// Both parts, the engine's first.
void SetUp(Runtime& runtime, const EngineSetup& setup);

// The rest of a real run's start: the game's files in the data folder, the debug switches
// from the settings, the desktop host behind the bridge and the saved records read.
void PrepareGame();
// The real-time client of this run: our match server at "host:port", or with an empty
// text this machine's, hosted in this process when none answers.
void InstallMatchClient(const std::string& server);
// Lets the autopilot play the game that is being started (skill 0 to 100); the returned hook
// knows the result and the exit code once the runtime has been asked to quit.
game::AutopilotRun* StartAutopilot(Runtime& runtime, int skillPercent);

}  // namespace dm::app
