#pragma once
#include <string>
// What every run sets up before its first frame, whatever it then plays.

namespace dm {
class Runtime;
}
namespace dm::game {
class AutopilotRun;
}

namespace dm::app {

// Adds the runtime's systems in frame order: input, platform callbacks, UI pointer
// routing, physics, tweens, audio, 3D drawing, UI drawing.
void AddRuntimeSystems();
// Makes every component type known to prefab and scene files.
void RegisterAllComponents();
// Hooks scene files into the runtime and points the game's files at the data folder.
void PrepareGame(Runtime& runtime);
// The real-time client of this run: our match server at "host:port", or with an empty
// text this machine's, hosted in this process when none answers.
void InstallMatchClient(const std::string& server);
// Lets the autopilot play the game that is being started (skill 0 to 100); the returned hook
// knows the result and the exit code once the runtime has been asked to quit.
game::AutopilotRun* StartAutopilot(Runtime& runtime, int skillPercent);

}  // namespace dm::app
