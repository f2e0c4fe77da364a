#pragma once
// The wheels of one rigid body as a Bullet ray-cast vehicle (internal).
//
// Axes: x right, y up, z forward (setCoordinateSystem(0, 1, 2)); each wheel hangs along
// its own local -y with its axle along local -x, so a positive steering value turns the
// wheel toward +x. Mapping of the wheel fields:
//   hard point      the wheel object's position + center (top of the suspension travel)
//   rest length     targetPosition * suspensionDistance; travel down to the hard point
//   stiffness       spring / chassis mass, damping = damper / chassis mass (Bullet scales
//                   both by the chassis mass)
//   friction slip   mean of the forward and sideways peaks (Bullet has one grip figure)
//   engine force    motorTorque / radius, off while braking
//   brake           brakeTorque / radius * dt: Bullet's brake is an impulse per step
//   roll influence  from forceAppPointDistance (0 applies the tyre forces at the ground)
// The vehicle runs before each Bullet step rather than as a Bullet action after it, so its
// spring and tyre impulses are integrated in the same step and a parked bus reads zero
// velocity (as an action, the velocity read between steps holds the next step's push).
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace dm {
class Collider;
}

namespace dm::detail {

struct PhysicsObject;

class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

  // Bullet casts the wheels in order once per step; the masks and hits follow that order.
  void BeginStep(std::vector<std::uint32_t> masks);
  Collider* HitOf(int wheel) const;

 private:
  btDynamicsWorld& world_;
  const btCollisionObject& chassis_;
  std::vector<std::uint32_t> masks_;
  std::vector<Collider*> hits_;
  size_t next_ = 0;
};

class Vehicle {
 public:
  Vehicle(btDynamicsWorld& world, PhysicsObject& body);
  ~Vehicle();
  Vehicle(const Vehicle&) = delete;
  Vehicle& operator=(const Vehicle&) = delete;

  // Wheel geometry, tuning and driving inputs from the components, then the wheels' rays,
  // springs and tyre forces on the chassis (nothing but the settings when dt is 0).
  void PreStep(float dt);
  // Poses, contact and speed back into the wheel components.
  void PostStep(float dt);

 private:
  void HoldAtRest();

  PhysicsObject& body_;
  std::unique_ptr<WheelRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace dm::detail
