/*
 * Wraps the driver in a component and runs it headless. Each Update hands one frame to the driver,
 * which keeps the state and the report; the component holds only the options and the driver.
 * RunAutopilot waits for the game view, attaches the component, sets its options before the first
 * tick, then ticks until the driver finishes, the component disappears or the frame budget runs
 * out.
 */
#include "qa/autopilot/Autopilot.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "qa/autopilot/AutopilotDriver.h"
#include "game/stage/GameView.h"

namespace dm::game {

namespace {

std::string Seconds(float s) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(s));
  return buffer;
}

}  // namespace

std::string AutopilotReport::Line() const {
  std::string line = "autopilot: ";
  line += cleared ? "cleared" : (decided ? "failed" : "undecided");
  line += " time=" + Seconds(gameTime) + "s crashes=" + std::to_string(crashes) + " stars=" + std::to_string(stars) +
          " coins=" + std::to_string(coins) + " plan=" + Seconds(planSeconds) + "s plans=" + std::to_string(replans);
  if (!detail.empty()) line += " (" + detail + ")";
  return line;
}

Autopilot::Autopilot() : _driver(std::make_unique<AutopilotDriver>(_options)) {}
Autopilot::~Autopilot() = default;

void Autopilot::SetOptions(const AutopilotOptions& options) {
  _options = options;
  // A new driver starts from scratch: the old one's plan, report and progress go with it, so set
  // options before the first Update.
  _driver = std::make_unique<AutopilotDriver>(_options);
}

bool Autopilot::finished() const { return _driver->finished(); }

const AutopilotReport& Autopilot::report() const { return _driver->report(); }

void Autopilot::Update() { _driver->Frame(); }

// Stop lets go of the controls and does nothing if the driver has already finished, so an earlier
// result survives.
void Autopilot::OnDestroy() { _driver->Stop("the autopilot was removed"); }

AutopilotReport RunAutopilot(Runtime& runtime, const AutopilotOptions& options) {
  constexpr float kFrame = 0.02f;
  // The game scene may still be loading: put the driver in once its view is there, so it
  // lives in the game scene and not in one about to be unloaded.
  int frames = 0;
  // 90 s in 0.02 s frames is about 4500 ticks. Running out is no error here: the autopilot is
  // attached anyway and the driver does its own waiting.
  const int startFrames = static_cast<int>(90.0f / kFrame);
  while (frames < startFrames) {
    GameObject* viewObject = GameObject::Find("GameView");
    GameView* view = viewObject != nullptr ? viewObject->GetComponent<GameView>() : nullptr;
    if (view != nullptr && (view->gamePhase() == GamePhase::GP_START || view->gamePhase() == GamePhase::GP_PLAYING)) break;
    runtime.Tick(kFrame);
    ++frames;
  }
  GameObject* host = GameObject::Create("Autopilot");
  Autopilot* autopilot = host->AddComponent<Autopilot>();
  autopilot->SetOptions(options);
  // Game time stops during the preview and tutorial: allow for them on top of the limit.
  const int maxFrames = static_cast<int>((options.timeLimitSeconds + 120.0f) / kFrame);
  // A tick can unload the scene along with the host object, so the pointer is checked through the
  // Ref before each use.
  Ref<Autopilot> alive(autopilot);
  for (int i = 0; i < maxFrames; ++i) {
    if (alive.get() == nullptr || alive->finished()) break;
    runtime.Tick(kFrame);
  }
  if (alive.get() == nullptr) {
    AutopilotReport report;
    report.detail = "the game scene went away";
    return report;
  }
  AutopilotReport report = alive->report();
  // A reason the driver has already noted, such as a failed plan, is kept.
  if (!alive->finished() && report.detail.empty()) report.detail = "ran out of frames";
  return report;
}

}  // namespace dm::game
