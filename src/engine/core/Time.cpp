/*
 * Serves the game's clock figures out of one shared TimeState, which State() creates on first use.
 * The getters only read it; the setters touch just the scale and the hold flag.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace dm {

TimeState& Time::State() {
  static TimeState state;
  return state;
}

float Time::deltaTime() {
  const TimeState& s = State();
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
// Inside a fixed step this switches to fixedTime, in line with deltaTime(); timeAsDouble() does
// not switch.
float Time::time() { return static_cast<float>(State().inFixedStep ? State().fixedTime : State().time); }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
double Time::timeAsDouble() { return State().time; }
double Time::realtimeSinceStartup() { return State().realtime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
float Time::timeScale() { return State().timeScale; }
// A negative scale becomes 0.
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
int Time::frameCount() { return State().frameCount; }
void Time::SetGameTimeHeld(bool held) { State().gameTimeHeld = held; }
bool Time::gameTimeHeld() { return State().gameTimeHeld; }

}  // namespace dm
