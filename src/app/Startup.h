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
#include <utility>
#include <vector>

namespace dm {
class Runtime;
}
namespace dm::game {
class AutopilotRun;
}

namespace dm::app {

// The runtime systems a run adds, one bit each; they are added in frame order: input,
// platform callbacks, UI pointer routing, physics, tweens, audio, 3D and UI drawing. The
// game runs them all; a test or a tool adds only those it needs.
enum EngineSystem : unsigned {
  kInput = 1u << 0,
  kPlatform = 1u << 1,
  kPointerEvents = 1u << 2,
  kPhysics = 1u << 3,
  kTweens = 1u << 4,
  kAudio = 1u << 5,
  kDrawing = 1u << 6,  // 3D and UI
  kAllSystems = (1u << 7) - 1,
};

struct EngineSetup {
  // `resourceRoots`: where resources are looked up, earlier roots first; when given they
  // replace the roots set so far, when empty the roots stay as they are.
  EngineSetup(unsigned systems = 0, std::vector<std::string> resourceRoots = {})
      : systems(systems), resourceRoots(std::move(resourceRoots)) {}
  bool Has(EngineSystem system) const { return (systems & system) != 0; }

  unsigned systems;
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
// knows the result and the exit code once the runtime has been asked to quit. In a window
// it plans on a worker thread, so frames keep coming while it searches.
game::AutopilotRun* StartAutopilot(Runtime& runtime, int skillPercent, bool windowed);

}  // namespace dm::app
