/*
 * Drives the wheels of one rigid body through a btRaycastVehicle. Before each world step, PreStep
 * copies the component settings into Bullet's wheel records, hands the raycaster one layer mask
 * per wheel, and lets Bullet cast the rays and push the chassis. After the step, PostStep reads
 * pose, contact, slip and speed back into each WheelState. One index ties it all together: a
 * wheel's place in the body's wheel list is also its Bullet wheel index and its slot in the
 * raycaster's masks and hits, so a changed wheel list needs a new Vehicle.
 */
#include "engine/physics/detail/Vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsObject.h"

namespace dm::detail {
namespace {

// Bullet's default of 6000 N is far below what a heavy bus leans on one wheel.
float MaxSuspensionForce(float chassisMass) { return std::max(6000.0f, chassisMass * 9.81f * 10.0f); }

class WheelRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& chassis, std::uint32_t mask)
      : ClosestRayResultCallback(from, to), chassis_(chassis), mask_(mask) {}

  // Coarse test on the whole object: layerBits joins the layers of all its colliders, so a body
  // passes if one of them matches. addSingleResult then checks the layer of the collider actually
  // struck.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == &chassis_ || !o->hasContactResponse()) return false;  // not itself, not triggers
    const auto* po = static_cast<const PhysicsObject*>(o->getUserPointer());
    return po != nullptr && (po->layerBits & mask_) != 0;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const auto* po = static_cast<const PhysicsObject*>(r.m_collisionObject->getUserPointer());
    // Shapes that report no part information pass -1, which ColliderAt resolves to the single
    // collider, or to the first child of a body.
    Collider* c = po->ColliderAt(r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1);
    // Returning the unchanged fraction rejects the hit without shortening the ray. If a filtered
    // collider lies at 0.3 and an accepted one at 0.7, the one at 0.7 is still found.
    if (c == nullptr || (mask_ & (1u << c->physicsState().layer)) == 0) return m_closestHitFraction;
    hit = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  Collider* hit = nullptr;

 private:
  const btCollisionObject& chassis_;
  std::uint32_t mask_;
};

}  // namespace

// Bullet does not say which wheel it is casting for, so next_ counts the calls. A cast past the
// end of the masks tests every layer and records no collider.
void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  const std::uint32_t mask = next_ < masks_.size() ? masks_[next_] : Physics::AllLayers;
  WheelRayCallback cb(from, to, chassis_, mask);
  world_.rayTest(from, to, cb);
  if (next_ < hits_.size()) hits_[next_] = cb.hit;
  ++next_;
  if (!cb.hasHit()) return nullptr;
  result.m_hitPointInWorld = cb.m_hitPointWorld;
  result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
  result.m_distFraction = cb.m_closestHitFraction;
  // Bullet takes a non-null return as ground contact.
  return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

// Must run before each updateVehicle: it rewinds the counter and clears the hits, so a wheel that
// finds nothing reads null instead of last step's collider.
void WheelRaycaster::BeginStep(std::vector<std::uint32_t> masks) {
  masks_ = std::move(masks);
  hits_.assign(masks_.size(), nullptr);
  next_ = 0;
}

Collider* WheelRaycaster::HitOf(int wheel) const {
  return wheel >= 0 && wheel < static_cast<int>(hits_.size()) ? hits_[static_cast<size_t>(wheel)] : nullptr;
}

Vehicle::Vehicle(btDynamicsWorld& world, PhysicsObject& body) : body_(body) {
  btRigidBody* chassis = body.rigid();
  raycaster_ = std::make_unique<WheelRaycaster>(world, *chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  for (size_t i = 0; i < body.wheels.size(); ++i) {
    WheelCollider* w = body.wheels[i];
    // Position and axes are placeholders until PreStep fills them in below.
    btWheelInfo& info = vehicle_->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           0.15f, std::max(w->radius, 0.01f), tuning, i < 2);
    info.m_rotation = w->physicsState().rotation;
    w->physicsState().vehicleIndex = static_cast<int>(i);
  }
  // With dt 0 this copies the settings and applies no forces. It has to come before
  // resetSuspension, which starts each wheel at the rest length set here.
  PreStep(0.0f);
  vehicle_->resetSuspension();
}

// Reads the body's wheel list, so the list must still exist. PhysicsObject declares vehicle after
// wheels, so its own destruction runs this first.
Vehicle::~Vehicle() {
  for (WheelCollider* w : body_.wheels) w->physicsState().vehicleIndex = -1;
}

void Vehicle::PreStep(float dt) {
  const Rigidbody& rb = *body_.rigidbody;
  const Transform* bodyTransform = rb.transform();
  const glm::vec3 bodyPos = bodyTransform->position();
  const glm::quat toBody = glm::conjugate(bodyTransform->rotation());
  const float chassisMass = std::max(rb.mass(), 1e-3f);
  const float comHeight = ToGlm(body_.rigid()->getCenterOfMassPosition()).y;
  std::vector<std::uint32_t> masks;
  masks.reserve(body_.wheels.size());

  for (size_t i = 0; i < body_.wheels.size(); ++i) {
    const WheelCollider& w = *body_.wheels[i];
    btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
    const Transform* wt = w.transform();
    const glm::quat wheelToBody = toBody * wt->rotation();
    // Bullet measures from the centre of mass, hence the subtraction. With an unrotated body at
    // (10, 0, 0), a wheel centre at (11, 0.5, 2) and com (0, 0.3, 0), the result is (1, 0.2, 2).
    info.m_chassisConnectionPointCS = ToBt(toBody * (wt->TransformPoint(w.center) - bodyPos) - body_.com);
    info.m_wheelDirectionCS = ToBt(wheelToBody * glm::vec3(0, -1, 0));
    info.m_wheelAxleCS = ToBt(wheelToBody * glm::vec3(-1, 0, 0));

    const float travel = std::max(w.suspensionDistance, 0.0f);
    const float rest = Clamp01(w.suspensionSpring.targetPosition) * travel;
    info.m_suspensionRestLength1 = rest;
    // Bullet allows the same travel either side of the rest length, so the larger side is used and
    // neither end is cut short. Travel 0.3 with target 0.25 rests at 0.075 and allows 0.225, or
    // 22.5 cm.
    info.m_maxSuspensionTravelCm = std::max(rest, travel - rest) * 100.0f;
    // The floor also keeps the torque and rpm divisions by this radius finite.
    info.m_wheelsRadius = std::max(w.radius, 0.01f);
    info.m_suspensionStiffness = std::max(w.suspensionSpring.spring, 0.0f) / chassisMass;
    info.m_wheelsDampingCompression = std::max(w.suspensionSpring.damper, 0.0f) / chassisMass;
    info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
    info.m_frictionSlip = std::max(0.5f * (w.forwardFriction.peak() + w.sidewaysFriction.peak()), 0.0f);
    info.m_maxSuspensionForce = MaxSuspensionForce(chassisMass);

    // Bullet scales the height of the tyre forces' lever about the centre of mass; a force
    // point raised by d above the ground shortens that lever by d.
    info.m_rollInfluence = 1.0f;
    if (w.forceAppPointDistance > 0.0f && info.m_raycastInfo.m_isInContact) {
      // The contact is the one found by the previous update. With the centre of mass at height
      // 1.2, contact at 0.2 and a distance of 0.4, the influence is (1 - 0.4) / 1 = 0.6.
      const float lever = comHeight - info.m_raycastInfo.m_contactPointWS.y();
      if (lever > 1e-3f) info.m_rollInfluence = Clamp01((lever - w.forceAppPointDistance) / lever);
    }

    vehicle_->setSteeringValue(w.steerAngle * kDeg2Rad, static_cast<int>(i));
    // Both values are written in either branch because Bullet keeps the last one set. A brake
    // torque of 300 at radius 0.5 and dt 0.02 becomes an impulse of 12.
    if (w.brakeTorque > 0.0f) {
      vehicle_->applyEngineForce(0.0f, static_cast<int>(i));
      vehicle_->setBrake(w.brakeTorque / info.m_wheelsRadius * dt, static_cast<int>(i));
    } else {
      vehicle_->applyEngineForce(w.motorTorque / info.m_wheelsRadius, static_cast<int>(i));
      vehicle_->setBrake(0.0f, static_cast<int>(i));
    }
    masks.push_back(Physics::GetLayerCollisionMask(w.gameObject()->layer()));
  }
  raycaster_->BeginStep(std::move(masks));
  if (dt > 0.0f) vehicle_->updateVehicle(dt);
}

// A braked vehicle on all its wheels that is down to a crawl is held at rest. The ray-cast
// suspension otherwise keeps a heavy body rocking by a few cm/s for ever (stiff springs
// against a light roll inertia at the fixed step), which reads as creeping while parked.
void Vehicle::HoldAtRest() {
  // One wheel off the ground leaves the chassis alone, while a brake on a single wheel is enough
  // to hold it.
  btRigidBody* chassis = body_.rigid();
  bool braked = false;
  for (size_t i = 0; i < body_.wheels.size(); ++i) {
    if (!vehicle_->getWheelInfo(static_cast<int>(i)).m_raycastInfo.m_isInContact) return;
    braked = braked || body_.wheels[i]->brakeTorque > 0.0f;
  }
  if (!braked || body_.wheels.empty()) return;
  const btVector3 v = chassis->getLinearVelocity();
  const btVector3 w = chassis->getAngularVelocity();
  constexpr float kCrawl = 0.15f;        // m/s
  constexpr float kTurning = 0.2f;       // rad/s
  if (v.length() > kCrawl || w.length() > kTurning) return;
  chassis->setLinearVelocity(btVector3(0, 0, 0));
  chassis->setAngularVelocity(btVector3(0, 0, 0));
}

void Vehicle::PostStep(float dt) {
  // Comes first so that the ground speeds read below already reflect a held chassis.
  HoldAtRest();
  const btRigidBody* chassis = body_.rigid();
  for (size_t i = 0; i < body_.wheels.size(); ++i) {
    WheelState& st = body_.wheels[i]->physicsState();
    const int index = static_cast<int>(i);
    btWheelInfo& info = vehicle_->getWheelInfo(index);
    // Re-posing the wheel on the moved chassis clears its contact flag; keep the flag.
    const bool inContact = info.m_raycastInfo.m_isInContact;
    vehicle_->updateWheelTransform(index, false);
    info.m_raycastInfo.m_isInContact = inContact;
    st.worldPose = ToPose(info.m_worldTransform);
    st.hasPose = true;
    st.rotation = info.m_rotation;
    st.grounded = info.m_raycastInfo.m_isInContact;

    const btVector3 axle = info.m_raycastInfo.m_wheelAxleWS;
    WheelHit hit;
    st.hitCollider = nullptr;
    if (st.grounded) {
      const btVector3 normal = info.m_raycastInfo.m_contactNormalWS;
      btVector3 side = -axle;  // the wheel's right
      // Removes the part along the normal so that side lies in the ground plane. An axle parallel
      // to the normal leaves almost nothing, and normalizing that would give NaN.
      side -= normal * side.dot(normal);
      if (side.length2() > 1e-12f) side.normalize();
      // On flat ground with the axle along -x, (0, 1, 0) x (-1, 0, 0) gives (0, 0, 1), the
      // z-forward of the vehicle.
      const btVector3 forward = normal.cross(axle).normalized();
      const btVector3 at = info.m_raycastInfo.m_contactPointWS;
      const btVector3 v = chassis->getVelocityInLocalPoint(at - chassis->getCenterOfMassPosition());
      const float groundSpeed = v.dot(forward);
      hit.point = ToGlm(at);
      hit.normal = ToGlm(normal);
      hit.forwardDir = ToGlm(forward);
      hit.sidewaysDir = ToGlm(side);
      hit.force = info.m_wheelsSuspensionForce;
      hit.sidewaysSlip = v.dot(side);
      // Slip is ground speed minus rolling speed: at 10 m/s, a wheel of radius 0.5 that turned 0.3
      // rad in 0.02 s rolls at 7.5, so the slip is 2.5. With dt 0 the slip is zero.
      const float rolling = dt > 0.0f ? info.m_deltaRotation / dt * info.m_wheelsRadius : groundSpeed;
      hit.forwardSlip = groundSpeed - rolling;
      st.hitCollider = raycaster_->HitOf(index);
      // On the ground the rpm follows the ground speed, not the wheel's own turning: 10 m/s at
      // radius 0.5 is 20 rad/s, about 191 rpm. In the air it comes from the rotation Bullet
      // reports.
      st.rpm = groundSpeed / info.m_wheelsRadius * 60.0f / (2.0f * kPi);
    } else {
      st.rpm = dt > 0.0f ? info.m_deltaRotation / dt * 60.0f / (2.0f * kPi) : 0.0f;
    }
    st.hit = hit;
  }
}

}  // namespace dm::detail
