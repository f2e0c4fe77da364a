#pragma once
// Small value types of the physics layer: force modes, body constraints, ray hits and the
// wheel collider's spring and friction records.
#include <cstdint>

#include <glm/vec3.hpp>

namespace dm {

class Collider;
class Rigidbody;
class Transform;
class FieldVisitor;

// How AddForce and AddTorque read their argument.
enum class ForceMode {
  Force,           // continuous, in newtons (uses the mass)
  Acceleration,    // continuous, ignores the mass
  Impulse,         // instant, in newton-seconds (uses the mass)
  VelocityChange,  // instant, ignores the mass
};

// Freezes motion along or about world axes (bit values as saved in prefabs).
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2;
constexpr int FreezePositionY = 4;
constexpr int FreezePositionZ = 8;
constexpr int FreezeRotationX = 16;
constexpr int FreezeRotationY = 32;
constexpr int FreezeRotationZ = 64;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

// The suspension spring of a wheel: force = spring * compression past the target, minus
// damper * compression speed. targetPosition 0 is fully compressed, 1 fully extended.
struct JointSpring {
  float spring = 35000.0f;
  float damper = 4500.0f;
  float targetPosition = 0.5f;
  void Fields(FieldVisitor& visitor);
};

// Tyre grip as a function of slip. The physics uses the peak (extremumValue * stiffness) as
// the friction coefficient of the tyre; the rest of the curve is kept for prefabs.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  float peak() const { return extremumValue * stiffness; }
  void Fields(FieldVisitor& visitor);
};

// Where a wheel touches the ground.
struct WheelHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 forwardDir{0.0f};
  glm::vec3 sidewaysDir{0.0f};
  float force = 0.0f;          // suspension force, newtons
  float forwardSlip = 0.0f;    // ground speed along the tyre minus the tyre's rolling speed, m/s
  float sidewaysSlip = 0.0f;   // ground speed across the tyre, m/s
  Collider* collider = nullptr;
};

}  // namespace dm
