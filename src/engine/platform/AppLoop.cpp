/*
 * Drives the game frame by frame: events are polled, the runtime ticks, hooks run around showing
 * the frame, and the back end closes after the last one. Two flags, started and ended, carry the
 * state, so repeated starts do not reopen the back end.
 */
#include "engine/platform/AppLoop.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"

namespace dm {

AppLoop::AppLoop(Runtime& runtime, std::unique_ptr<AppBackend> backend)
    : runtime_(runtime), backend_(std::move(backend)) {}

AppLoop::~AppLoop() { End(); }

bool AppLoop::Start() {
  if (started_) return !ended_;
  started_ = true;
  // The request is static and outlives a loop; left set, it would make this run's first frame its
  // last.
  Application::ClearQuitRequest();
  if (!backend_->Open()) {
    ended_ = true;
    return false;
  }
  return true;
}

bool AppLoop::RunFrame() {
  if (!started_ && !Start()) return false;
  if (ended_) return false;

  // A close request still runs this frame, so the game sees its last frame and the
  // screenshot shows it.
  using Clock = std::chrono::steady_clock;
  const auto tickStart = Clock::now();
  const bool closeRequested = !backend_->PollEvents();
  runtime_.Tick(backend_->FrameSeconds());
  const double tickSeconds = std::chrono::duration<double>(Clock::now() - tickStart).count();
  ++framesRun_;
  // Counted after the increment: with a budget of 3, the third frame gives 3 >= 3 and is the last.
  const bool budgetSpent = maxFrames_ > 0 && framesRun_ >= maxFrames_;
  const bool last = closeRequested || budgetSpent || Application::quitRequested() || runtime_.quitRequested();
  if (beforePresent_) beforePresent_(last);
  backend_->Present();
  if (afterFrame_) {
    FrameTimings timings;
    timings.render = runtime_.lastRenderSeconds();
    timings.logic = std::max(0.0, tickSeconds - timings.render);
    timings.swap = backend_->lastSwapSeconds();
    afterFrame_(timings);
  }
  if (last) End();
  return !last;
}

int AppLoop::Run(int maxFrames) {
  if (maxFrames > 0) maxFrames_ = maxFrames;
  if (!Start()) return 1;
  while (RunFrame()) {
  }
  Log::Info("Quit after " + std::to_string(framesRun_) + " frames");
  return 0;
}

void AppLoop::End() {
  // After a failed Open or an earlier End, the destructor lands here and Close is not called
  // again.
  if (!started_ || ended_) {
    ended_ = true;
    return;
  }
  ended_ = true;
  backend_->Close();
}

}  // namespace dm
