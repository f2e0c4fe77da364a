#pragma once
// The outer loop of the game: events, one runtime frame, show it; until the player closes
// the window, the game quits (Application::Quit or Runtime::Quit), or the frame budget of
// --frames runs out. Tests and tools may drive it one frame at a time.
#include <functional>
#include <memory>

#include "engine/platform/AppBackend.h"

namespace dm {

class Runtime;

class AppLoop {
 public:
  AppLoop(Runtime& runtime, std::unique_ptr<AppBackend> backend);
  ~AppLoop();
  AppLoop(const AppLoop&) = delete;
  AppLoop& operator=(const AppLoop&) = delete;

  // Opens the back end; false when it cannot run (no display, no GL).
  bool Start();
  // Runs one frame; false once the loop has ended (then the back end is closed).
  bool RunFrame();
  // Start, then frames until the end: `maxFrames` > 0 stops after that many. Returns the
  // process exit code: 0, or 1 when the back end could not start.
  int Run(int maxFrames = 0);

  // Called after the runtime drew a frame and before it is shown; `lastFrame` is true for
  // the final frame of the run (screenshots are taken there).
  void SetBeforePresent(std::function<void(bool lastFrame)> hook) { beforePresent_ = std::move(hook); }

  int framesRun() const { return framesRun_; }
  bool running() const { return started_ && !ended_; }
  AppBackend& backend() { return *backend_; }

 private:
  void End();

  Runtime& runtime_;
  std::unique_ptr<AppBackend> backend_;
  std::function<void(bool)> beforePresent_;
  int maxFrames_ = 0;
  int framesRun_ = 0;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace dm
