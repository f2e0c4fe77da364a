#pragma once
// The autopilot: a driver that plays the loaded stage through the bus's real controls.
//
// Added to any object while the game scene is loaded, it closes the camera preview if it
// is open, waits out a tutorial, plans a drive over position and heading through the
// pickups it wants and the missions in order, and follows that plan with the steering
// wheel, the gear selector and the pedals until the game is decided. Its report says how
// the game went. Used by `draymarch --autopilot`, the player script's `autopilot` verb,
// the stage check and the making of ghost records.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm {
class Runtime;
}

namespace dm::game {

struct AutopilotOptions {
  // 1 = fast and tidy, 0.5 = average, 0 = slow and careful.
  float skill = 1.0f;
  // Game time allowed before the autopilot gives up.
  float timeLimitSeconds = 120.0f;
  // Plans on a worker thread while the bus waits on the brake, so the window keeps drawing.
  // Off for headless runs, whose fixed-length frames would let game time run on while a
  // plan is searched, and whose results must not depend on how fast the machine is.
  bool planOnWorker = false;
};

struct AutopilotReport {
  bool decided = false;   // the game reached its end (cleared or failed)
  bool cleared = false;   // every mission done with lives left
  float gameTime = 0.0f;  // game time from the start of play to the end
  int crashes = 0;
  int stars = 0;
  int coins = 0;
  float planSeconds = 0.0f;  // wall time spent planning
  int replans = 0;
  std::string detail;  // why it stopped, or what went wrong
  // One result line, e.g. "autopilot: cleared time=12.4 crashes=0 stars=3 coins=2 ...".
  std::string Line() const;
};

class AutopilotDriver;

class Autopilot : public Component {
  DM_COMPONENT(Autopilot)

 public:
  Autopilot();
  ~Autopilot() override;

  void SetOptions(const AutopilotOptions& options);
  const AutopilotOptions& options() const { return _options; }

  // The game is decided, or the autopilot gave up (time limit, no plan, no stage).
  bool finished() const;
  const AutopilotReport& report() const;

  void Update() override;
  void OnDestroy() override;

 private:
  AutopilotOptions _options;
  std::unique_ptr<AutopilotDriver> _driver;
};

// Attaches an Autopilot to a new object of the loaded game scene and ticks the runtime in
// fixed 0.02 s frames until it finishes (at most the time limit plus a margin of frames
// for the preview and the build). Works headless.
AutopilotReport RunAutopilot(Runtime& runtime, const AutopilotOptions& options);

}  // namespace dm::game
