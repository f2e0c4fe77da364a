#pragma once
// Scene-wide physics settings and queries: gravity, the layer collision matrix, ray casts
// and overlap tests against the colliders of the current runtime's PhysicsWorld.
//
// Layer matrix defaults: every layer collides with every other, except "Ghost", which
// collides with nothing (the opponent's ghost bus passes through everything).
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Ray.h"
#include "engine/physics/PhysicsTypes.h"

namespace dm {

class Collider;

class Physics {
 public:
  static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
  // Everything but the "Ignore Raycast" layer (2).
  static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << 2);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& g);

  // Layer collision matrix (symmetric). Changes apply from the next step on.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // Bit j set: `layer` collides with layer j.
  static std::uint32_t GetLayerCollisionMask(int layer);
  static bool LayersCollide(int layer1, int layer2);
  // Back to the defaults (tests use it to undo their changes).
  static void ResetLayerCollisionMatrix();
  // Raised by every change of the matrix.
  static std::uint64_t layerMatrixVersion();

  // Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // The closest collider along the ray within maxDistance whose layer is in layerMask.
  // A ray starting inside a collider does not report that collider.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = Infinity, std::uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                      std::uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      std::uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = Infinity,
                                            std::uint32_t layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Colliders overlapping the box (or sphere), sorted by instance id.
  static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                           std::uint32_t layerMask = AllLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                              std::uint32_t layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Hands transforms moved by code to the simulation now (queries do it themselves).
  static void SyncTransforms();
};

}  // namespace dm
