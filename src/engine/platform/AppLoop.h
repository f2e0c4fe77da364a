#pragma once
// The outer loop of the game: events, one runtime frame, show it; until the player closes
// the window, the game quits (Application::Quit or Runtime::Quit), or the frame budget of
// --frames runs out. Tests and tools may drive it one frame at a time.
#include <functional>
#include <memory>

#include "engine/platform/AppBackend.h"

namespace dm {

class Runtime;

// Where one frame's wall time went, in seconds: the game's update (input, physics, logic,
// tweens), the render phase (3D and UI drawing, as far as the GL has done it by then) and
// the buffer swap. Pacing waits are in none of them.
struct FrameTimings {
  double logic = 0.0;
  double render = 0.0;
  double swap = 0.0;
  double total() const { return logic + render + swap; }
};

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
  // Called after every frame has been shown, with where its time went.
  void SetAfterFrame(std::function<void(const FrameTimings&)> hook) { afterFrame_ = std::move(hook); }

  int framesRun() const { return framesRun_; }
  bool running() const { return started_ && !ended_; }
  AppBackend& backend() { return *backend_; }

 private:
  void End();

  Runtime& runtime_;
  std::unique_ptr<AppBackend> backend_;
  std::function<void(bool)> beforePresent_;
  std::function<void(const FrameTimings&)> afterFrame_;
  int maxFrames_ = 0;
  int framesRun_ = 0;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace dm
