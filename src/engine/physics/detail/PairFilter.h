#pragma once
// Which pairs of collision objects Bullet looks at (internal).
//
// Broadphase, per object: never two parts of one rigid body; a pair with a trigger needs a
// rigid body (kinematic or not) on at least one side; a pair of solids needs a dynamic body
// on one side; and some layer of one side must collide with some layer of the other.
// Narrowphase, per compound child: the two colliders' own layers must collide.
#include <array>
#include <cstdint>

#include <btBulletDynamicsCommon.h>

namespace dm::detail {

struct PhysicsObject;

// The layer collision matrix as bit masks, one per layer (kept by Physics).
const std::array<std::uint32_t, 32>& LayerMasks();

inline bool LayerBitsCollide(std::uint32_t a, std::uint32_t b) {
  const auto& masks = LayerMasks();
  while (a != 0) {
    const int layer = __builtin_ctz(a);
    if ((masks[static_cast<size_t>(layer)] & b) != 0) return true;
    a &= a - 1;
  }
  return false;
}

bool NeedPair(const PhysicsObject& a, const PhysicsObject& b);

class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Installs the per-child layer test into Bullet's compound collision (process-wide).
void InstallChildShapeFilter();

}  // namespace dm::detail
