/*
 * Decides which collision pairs Bullet processes, in two stages. PairFilter unwraps the broadphase
 * proxies and asks NeedPair about whole objects; ChildShapesCollide then tests single colliders
 * inside compounds. The second stage is needed because an object's layerBits can cover several
 * layers, so a pair may pass although some of its children must not meet.
 */
#include "engine/physics/detail/PairFilter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/PhysicsObject.h"

namespace dm::detail {
namespace {

bool ChildShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1) {
  const auto* a = static_cast<const Collider*>(shape0->getUserPointer());
  const auto* b = static_cast<const Collider*>(shape1->getUserPointer());
  // Shapes without a collider attached are not filtered.
  if (a == nullptr || b == nullptr) return true;
  const int la = a->physicsState().layer;
  const int lb = b->physicsState().layer;
  // Tests bit lb in the mask of layer la: for lb = 3 that is the bit with value 8.
  return (LayerMasks()[static_cast<size_t>(la)] & (1u << lb)) != 0;
}

}  // namespace

bool NeedPair(const PhysicsObject& a, const PhysicsObject& b) {
  if (&a == &b) return false;
  // The null test matters: two objects without a body would otherwise compare equal and be
  // rejected here.
  if (a.rigidbody != nullptr && a.rigidbody == b.rigidbody) return false;
  if (a.IsTrigger() || b.IsTrigger()) {
    if (a.rigidbody == nullptr && b.rigidbody == nullptr) return false;
  } else if (!a.IsDynamic() && !b.IsDynamic()) {
    return false;
  }
  return LayerBitsCollide(a.layerBits, b.layerBits);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  const auto* a = o0 != nullptr ? static_cast<const PhysicsObject*>(o0->getUserPointer()) : nullptr;
  const auto* b = o1 != nullptr ? static_cast<const PhysicsObject*>(o1->getUserPointer()) : nullptr;
  if (a == nullptr || b == nullptr) return false;  // everything in the world is ours
  return NeedPair(*a, *b);
}

// Bullet keeps separate global callbacks for compound against single shape and compound against
// compound, so both are set; calling this again just stores the same pointers.
void InstallChildShapeFilter() {
  gCompoundChildShapePairCallback = &ChildShapesCollide;
  gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
}

}  // namespace dm::detail
