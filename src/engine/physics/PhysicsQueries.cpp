// Ray casts and overlap tests of Physics.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsObject.h"
#include "engine/physics/detail/WorldImpl.h"

namespace dm {
namespace {

using detail::PhysicsObject;
using detail::ToBt;
using detail::ToGlm;

// Longest ray handed to Bullet; "infinite" rays stop here.
constexpr float kMaxRayLength = 1.0e5f;

// Reads the global flag once per query, when the filter is built; an explicit Ignore or Collide
// overrides it.
bool WantTriggers(QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
}

// What every query asks of an object, then of the collider that was hit.
struct QueryFilter {
  std::uint32_t layerMask = Physics::AllLayers;
  bool triggers = true;

  // Coarse test, run before Bullet does the exact shape work. Objects without a PhysicsObject in
  // their user pointer are skipped, and one shared layer bit is enough to pass.
  bool Object(const btCollisionObject* o) const {
    const auto* po = static_cast<const PhysicsObject*>(o->getUserPointer());
    if (po == nullptr || (po->layerBits & layerMask) == 0) return false;
    return triggers || !po->IsTrigger();
  }
  // Fine test on the collider that was actually hit. An object can pass Object() through one
  // collider's layer while the child struck lies on a layer outside the mask, so the layer is
  // checked again here. Null means the hit must be ignored.
  Collider* Hit(const btCollisionObject* o, int childIndex) const {
    const auto* po = static_cast<const PhysicsObject*>(o->getUserPointer());
    if (po == nullptr) return nullptr;
    Collider* c = po->ColliderAt(childIndex);
    if (c == nullptr || (layerMask & (1u << c->physicsState().layer)) == 0) return nullptr;
    return c;
  }
};

struct RayHitRecord {
  float fraction = 1.0f;
  btVector3 normal;
  Collider* collider = nullptr;
};

class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(QueryFilter filter, bool all) : filter_(filter), all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  // The return value tells Bullet how far along the ray to keep looking. In closest mode it
  // shrinks to the new hit, so farther objects drop out; in all mode it stays at 1 and the whole
  // ray is searched.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a shape made of children, Bullet passes the child's index in m_triangleIndex; -1 stands
    // for no shape info.
    const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = filter_.Hit(r.m_collisionObject, child);
    // A rejected collider leaves the fraction as it was, so the ray goes on through it to whatever
    // lies behind.
    if (c == nullptr) return m_closestHitFraction;
    // Bullet may give the normal in the object's own axes; only the rotation is applied, as a
    // direction has no position.
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({r.m_hitFraction, normal, c});
    m_collisionObject = r.m_collisionObject;
    if (!all_) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }

  std::vector<RayHitRecord> hits;

 private:
  QueryFilter filter_;
  bool all_;
};

// Shared by the ray casts. The direction need not be unit length: (0, 0, 2) becomes (0, 0, 1), and
// with maxDistance 10 a hit at fraction 0.25 lies 2.5 units from the origin. With no world, a
// near-zero direction or a non-positive distance, the result is empty.
std::vector<RaycastHit> CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                std::uint32_t layerMask, QueryTriggerInteraction triggers, bool all) {
  PhysicsWorld* world = PhysicsWorld::Current();
  const float length = glm::length(direction);
  // Written as negated comparisons so that NaN is rejected too.
  if (world == nullptr || !(length > 1e-12f) || !(maxDistance > 0.0f)) return {};
  // Must come before the ray test, or colliders whose transforms were moved since the last step
  // would be tested at their old poses.
  world->SyncTransforms();
  const glm::vec3 dir = direction / length;
  // Keeps the end point finite: an infinite distance times a zero direction component would give
  // NaN.
  const float distance = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * distance);
  RayCallback cb({layerMask, WantTriggers(triggers)}, all);
  world->impl().world().rayTest(from, to, cb);
  std::vector<RaycastHit> out;
  out.reserve(cb.hits.size());
  for (const RayHitRecord& h : cb.hits) {
    RaycastHit hit;
    hit.distance = h.fraction * distance;
    hit.point = origin + dir * hit.distance;
    // A zero-length normal cannot be normalized, so the hit then faces back along the ray.
    hit.normal = h.normal.length2() > 0.0f ? ToGlm(h.normal.normalized()) : -dir;
    hit.collider = h.collider;
    out.push_back(hit);
  }
  // Bullet reports hits in its own traversal order. Even closest mode can collect several, each
  // nearer than the last, so the sort must come before the cut to one.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  if (!all && out.size() > 1) out.resize(1);
  return out;
}

class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const btCollisionObject& probe, QueryFilter filter) : probe_(probe), filter_(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  // Called for each contact point, so one collider can turn up many times; the set keeps it once.
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Only real penetration counts as overlap; shapes that merely touch or lie close by are left
    // out.
    if (cp.getDistance() >= 0.0f) return 0.0f;
    // Bullet may pass the probe as either side of the pair. The child index has to be taken from
    // the same side as the other object.
    const bool probeFirst = w0->getCollisionObject() == &probe_;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    if (Collider* c = filter_.Hit(other, probeFirst ? index1 : index0)) found.insert(c);
    return 0.0f;
  }

  std::set<Collider*> found;

 private:
  const btCollisionObject& probe_;
  QueryFilter filter_;
};

std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& where, std::uint32_t layerMask,
                               QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return {};
  world->SyncTransforms();
  // The probe lives only for this call and is never added to the world. The callback keeps a
  // reference to it, so it must be declared first and outlive the test.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(where);
  OverlapCallback cb(probe, {layerMask, WantTriggers(triggers)});
  world->impl().world().contactTest(&probe, cb);
  std::vector<Collider*> out(cb.found.begin(), cb.found.end());
  // The set is ordered by address, which can differ from run to run; sorting by instance id makes
  // the order repeatable.
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  return out;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  const auto hits = CastRay(origin, direction, maxDistance, layerMask, triggers, false);
  if (hits.empty()) return false;
  // hit is written only on success; after a miss it still holds the caller's old value.
  hit = hits.front();
  return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  return !CastRay(origin, direction, maxDistance, layerMask, triggers, false).empty();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  return CastRay(origin, direction, maxDistance, layerMask, triggers, true);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, std::uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
  // Negative extents are mirrored and flat ones thickened: (-1, 0, 2) becomes (1, 0.0001, 2), so
  // the box keeps some volume.
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
  return Overlap(box, btTransform(ToBt(glm::normalize(orientation)), ToBt(center)), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  // A radius of -2 acts as 2, and 0 becomes 0.0001.
  btSphereShape sphere(std::max(std::fabs(radius), 1e-4f));
  return Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask, triggers);
}

}  // namespace dm
