#pragma once
// A wheel of the rigid body above it, simulated as a suspension ray (one vehicle per body,
// one wheel per WheelCollider). The wheel hangs from the object's position (+ center) along
// its local -y, rolls along its local +z and turns about its local y by steerAngle (degrees;
// positive turns toward +x while moving +z). Positive motorTorque drives it forward.
//
// Defaults: mass 20, radius 0.5, suspension distance 0.3, spring 35000, damper 4500,
// target position 0.5.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsTypes.h"

namespace dm {

namespace detail {
struct WheelState;
class WorldImpl;
}  // namespace detail

class WheelCollider : public Component {
  DM_COMPONENT(WheelCollider)

 public:
  WheelCollider();
  ~WheelCollider() override;

  // Driving inputs, read at every physics step.
  float motorTorque = 0.0f;  // N*m
  float brakeTorque = 0.0f;  // N*m; while above 0 the motor is off
  float steerAngle = 0.0f;   // degrees

  // Geometry and tuning (saved in prefabs).
  glm::vec3 center{0.0f};
  float mass = 20.0f;
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  // Height above the wheel's ground contact at which the tyre forces act; 0 is at the ground.
  float forceAppPointDistance = 0.0f;
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  // Where the wheel mesh goes: world position of the wheel's centre and its rotation
  // (steering and rolling included).
  void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;
  bool isGrounded() const;
  bool GetGroundHit(WheelHit& hit) const;
  // Revolutions per minute, positive when rolling forward.
  float rpm() const;
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& visitor) override;

  detail::WheelState& physicsState() const { return *state_; }

 private:
  std::unique_ptr<detail::WheelState> state_;
};

}  // namespace dm
