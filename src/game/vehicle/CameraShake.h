#pragma once
// The jolt of the main camera after a crash: small turns about the view's own axes (pitch,
// yaw, a little roll) at three unrelated rates, dying away to nothing over kSeconds. A turn
// of the view reads the same in every camera type (orbit, cockpit, top-down), where a shift
// of the camera would be lost at 30 m and too much in the driver's seat.
#include <glm/gtc/quaternion.hpp>

namespace dm::game {

class CameraShake {
 public:
  static constexpr float kSeconds = 0.4f;
  // The largest turn about any one axis at full strength, in degrees.
  static constexpr float kMaxDegrees = 1.6f;

  // Starts a shake of `strength` (0..1; clamped). A stronger shake replaces a weaker one
  // that is running; a weaker one leaves a stronger one alone.
  void Start(float strength);
  // Advances by `seconds` (real time) and returns the turn to put on the camera now: the
  // identity once the shake is over.
  glm::quat Step(float seconds);
  bool active() const { return strength_ > 0.0f && elapsed_ < kSeconds; }

  // The turn `seconds` into a shake of `strength`.
  static glm::quat At(float seconds, float strength);

 private:
  float elapsed_ = kSeconds;
  float strength_ = 0.0f;
};

}  // namespace dm::game
