#pragma once
// A facility that plugs into the frame loop (input, physics, tweens, UI, rendering).
// Within a phase, systems run in the order they were added.

namespace dm {

class Scene;

class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  // Before the fixed steps: read input, route pointer events.
  virtual void EarlyUpdate() {}
  // After each round of FixedUpdate: advance the simulation by dt and send its events.
  virtual void PhysicsStep(float dt) {}
  // After LateUpdate: tweens and other animation.
  virtual void PostLateUpdate() {}
  // After end-of-frame destroys: draw the frame.
  virtual void Render() {}
  // When a scene is about to be unloaded.
  virtual void OnSceneUnloading(Scene& scene) {}
};

}  // namespace dm
