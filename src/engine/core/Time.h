#pragma once
// Game time. `timeScale` scales frame time and physics; the unscaled figures do not.
// During FixedUpdate and the physics step, deltaTime() is the fixed step.

namespace dm {

struct TimeState {
  double time = 0.0;               // scaled seconds since start
  double unscaledTime = 0.0;
  double realtime = 0.0;           // wall time in a window, fixed-frame time headless
  double fixedTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.3333f;
  int frameCount = 0;
  bool inFixedStep = false;
  // Game time stands still while held, whatever timeScale says (a full-screen ad is up).
  bool gameTimeHeld = false;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static double timeAsDouble();
  static double realtimeSinceStartup();
  static float fixedDeltaTime();
  static float fixedTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int frameCount();
  // Stops game time (deltaTime 0, no physics steps) until released; timeScale keeps the value
  // the game sets meanwhile and applies again on release.
  static void SetGameTimeHeld(bool held);
  static bool gameTimeHeld();

  // The runtime's clock state; the runtime owns and advances it.
  static TimeState& State();
};

}  // namespace dm
