/*
 * Holds the global physics settings in one Settings object, built on first use by State() and
 * shared by the static methods of Physics. The layer matrix is 32 bit masks kept symmetric: a
 * change to a pair writes both rows and then raises matrixVersion, so a reader can compare
 * versions instead of masks. Gravity and the trigger flag are plain values with no version.
 */
#include "engine/physics/Physics.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PairFilter.h"

namespace dm {
namespace {

struct Settings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  std::array<std::uint32_t, 32> masks{};
  std::uint64_t matrixVersion = 1;
  bool queriesHitTriggers = true;
};

void FillDefaultMatrix(Settings& s) {
  s.masks.fill(Physics::AllLayers);
  const int ghost = Layers::NameToLayer("Ghost");
  if (ghost >= 0) {
    s.masks[static_cast<size_t>(ghost)] = 0;
    // Clears the column as well as the row to keep the matrix symmetric. If "Ghost" were layer 8,
    // masks[8] would be 0 and the other rows 0xFFFFFEFF.
    for (auto& m : s.masks) m &= ~(1u << ghost);
  }
}

Settings& State() {
  static Settings s = [] {
    Settings init;
    FillDefaultMatrix(init);
    return init;
  }();
  return s;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

namespace detail {
// A reference to the live masks, so later matrix changes show through it.
const std::array<std::uint32_t, 32>& LayerMasks() { return State().masks; }
}  // namespace detail

Rigidbody* RaycastHit::rigidbody() const { return collider != nullptr ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider != nullptr ? collider->transform() : nullptr; }
Transform* Collision::transform() const { return gameObject != nullptr ? gameObject->transform() : nullptr; }

glm::vec3 Physics::gravity() { return State().gravity; }
void Physics::SetGravity(const glm::vec3& g) { State().gravity = g; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // An invalid layer changes nothing and leaves the version alone.
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
  Settings& s = State();
  const auto a = static_cast<size_t>(layer1);
  const auto b = static_cast<size_t>(layer2);
  if (ignore) {
    s.masks[a] &= ~(1u << layer2);
    s.masks[b] &= ~(1u << layer1);
  } else {
    s.masks[a] |= 1u << layer2;
    s.masks[b] |= 1u << layer1;
  }
  ++s.matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !LayersCollide(layer1, layer2); }

std::uint32_t Physics::GetLayerCollisionMask(int layer) {
  return ValidLayer(layer) ? State().masks[static_cast<size_t>(layer)] : 0u;
}

bool Physics::LayersCollide(int layer1, int layer2) {
  // layer2 is checked before the shift, since shifting by 32 or more, or by a negative count, is
  // undefined. An invalid layer1 gets mask 0, so the answer is false and GetIgnoreLayerCollision
  // reports true.
  return ValidLayer(layer2) && (GetLayerCollisionMask(layer1) & (1u << layer2)) != 0;
}

void Physics::ResetLayerCollisionMatrix() {
  Settings& s = State();
  FillDefaultMatrix(s);
  ++s.matrixVersion;
}

std::uint64_t Physics::layerMatrixVersion() { return State().matrixVersion; }

bool Physics::queriesHitTriggers() { return State().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { State().queriesHitTriggers = hit; }

void Physics::SyncTransforms() {
  if (auto* world = PhysicsWorld::Current()) world->SyncTransforms();
}

}  // namespace dm
