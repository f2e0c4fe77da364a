#pragma once
// What every run sets up before its first frame, whatever it then plays.

namespace dm {
class Runtime;
}

namespace dm::app {

// Adds the runtime's systems in frame order: input, platform callbacks, UI pointer
// routing, physics, tweens, audio, 3D drawing, UI drawing.
void AddRuntimeSystems();
// Makes every component type known to prefab and scene files.
void RegisterAllComponents();
// Hooks scene files into the runtime and points the game's files at the data folder.
void PrepareGame(Runtime& runtime);

}  // namespace dm::app
