#pragma once
// A roadside board showing one random picture of a 3 x 2 texture atlas.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::game {

class BillboardObject : public Component {
  DM_COMPONENT(BillboardObject)

 public:
  float maxIndexX = 3.0f;
  float maxIndexY = 2.0f;

  void Start() override;
  void Fields(FieldVisitor& visitor) override;

  // The atlas offset of picture (a, b).
  static glm::vec2 AtlasOffset(int a, int b);
};

}  // namespace dm::game
