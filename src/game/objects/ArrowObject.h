#pragma once
// One arrow of a chain of direction arrows. The stage builder nests each arrow of a chain
// (inactive) inside the one before; driving through an arrow reveals the next and removes
// this one. The last arrow only chimes and goes.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::game {

class ArrowObject : public Component {
  DM_COMPONENT(ArrowObject)

 public:
  static constexpr const char* kArrowTemplate = "ArrowMObject";

  void OnTriggerEnter(Collider& other) override;

 private:
  bool _isPassed = false;
};

}  // namespace dm::game
