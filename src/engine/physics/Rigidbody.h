#pragma once
// A simulated body. Its shape is made of the solid colliders on its object and on the
// children below it; it moves its own transform after each physics step.
//
// Defaults: mass 1, drag 0, angular drag 0.05, gravity on, not kinematic. Drag works as
// v * (1 - drag * dt) per step. A kinematic body follows its transform (or MovePosition /
// MoveRotation) and pushes dynamic bodies with the velocity of that motion. The centre of
// mass is the volume-weighted centre of its colliders until set.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsTypes.h"

namespace dm {

namespace detail {
struct PhysicsObject;
class WorldImpl;
}  // namespace detail

class Rigidbody : public Component {
  DM_COMPONENT(Rigidbody)

 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  int constraints() const { return constraints_; }  // RigidbodyConstraints bits
  void SetConstraints(int constraints);
  float maxAngularVelocity() const { return maxAngularVelocity_; }  // rad/s, default 7
  void SetMaxAngularVelocity(float limit);

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 angularVelocity() const;  // rad/s about world axes
  void SetAngularVelocity(const glm::vec3& angularVelocity);

  // In the body's local frame.
  glm::vec3 centerOfMass() const;
  void SetCenterOfMass(const glm::vec3& localCenter);
  // Back to the centre of the colliders.
  void ResetCenterOfMass();
  glm::vec3 worldCenterOfMass() const;

  glm::vec3 position() const;
  glm::quat rotation() const;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // Moves the body in the next step; a kinematic body sweeps there and pushes what is in the way.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  friend class detail::WorldImpl;
  void MassPropertiesChanged();
  void MaterialChanged();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = RigidbodyConstraints::None;
  float maxAngularVelocity_ = 7.0f;
  bool automaticCenterOfMass_ = true;
  glm::vec3 centerOfMass_{0.0f};
  // Before the body joins the world.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  glm::vec3 movePosition_{0.0f};
  glm::quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool moved_ = false;  // a MovePosition/MoveRotation was applied in this step
  detail::PhysicsObject* object_ = nullptr;
};

}  // namespace dm
