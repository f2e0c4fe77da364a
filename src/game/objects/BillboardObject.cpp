/*
 * Picks a random column and row when the board starts and shifts the main texture of the first
 * mesh renderer found, on the object itself or below it.
 */
#include "game/objects/BillboardObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/json/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace dm::game {

glm::vec2 BillboardObject::AtlasOffset(int a, int b) {
  // Columns lie a third apart and rows half apart above a base of 0.1: (2, 1) gives about (0.667,
  // 0.6).
  return glm::vec2(static_cast<float>(a) * 0.33333334f, 0.1f + static_cast<float>(b) * 0.5f);
}

void BillboardObject::Start() {
  const int a = Random::Range(0, static_cast<int>(maxIndexX));
  const int b = Random::Range(0, static_cast<int>(maxIndexY));
  auto* renderer = GetComponent<MeshRenderer>();
  if (renderer == nullptr) renderer = GetComponentInChildren<MeshRenderer>();
  if (renderer == nullptr) return;
  if (Material* material = renderer->material()) material->SetMainTextureOffset(AtlasOffset(a, b));
}

void BillboardObject::Fields(FieldVisitor& visitor) {
  visitor.Field("maxIndexX", maxIndexX);
  visitor.Field("maxIndexY", maxIndexY);
}

}  // namespace dm::game
