/*
 * Waits for a game view that is starting or playing, attaches an Autopilot to a new object, then
 * checks it once a frame. When it finishes or disappears, or no game shows up in time, the result
 * is printed and the runtime told to quit.
 */
#include "qa/autopilot/AutopilotRun.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/stage/GameView.h"

namespace dm::game {

namespace {
constexpr float kStartTimeout = 90.0f;
}

void AutopilotRun::PostLateUpdate() {
  if (_finished) return;
  if (!_attached) {
    GameObject* viewObject = GameObject::Find(GameView::GetViewName());
    const GameView* view = viewObject != nullptr ? viewObject->GetComponent<GameView>() : nullptr;
    if (view == nullptr || (view->gamePhase() != GamePhase::GP_START && view->gamePhase() != GamePhase::GP_PLAYING)) {
      // Unscaled time keeps counting even while game time stands still.
      _waited += Time::unscaledDeltaTime();
      if (_waited < kStartTimeout) return;
      _report.detail = "no game was started";
    } else {
      Autopilot* autopilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
      autopilot->SetOptions(_options);
      _autopilot = autopilot;
      _attached = true;
      return;
    }
  } else {
    Autopilot* autopilot = _autopilot.get();
    if (autopilot != nullptr && !autopilot->finished()) return;
    if (autopilot != nullptr) {
      _report = autopilot->report();
    } else if (_report.detail.empty()) {
      // The other fields keep their defaults, so the line reads "undecided" and the exit code is
      // 1.
      _report.detail = "the game scene went away";
    }
  }
  // Set before quitting, so a further call returns early and the line is printed once.
  _finished = true;
  // One line on standard output (the log echoes there too, so it is not logged twice).
  std::printf("%s\n", _report.Line().c_str());
  std::fflush(stdout);
  if (Runtime* runtime = Runtime::Current()) runtime->Quit();
}

}  // namespace dm::game
