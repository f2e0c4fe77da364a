#pragma once
// The trigger of a crossing mission: the bus driving into it completes the mission object
// it belongs to (its parent), whatever the bus's heading or gear.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::game {

class CrossObject : public Component {
  DM_COMPONENT(CrossObject)

 public:
  void OnTriggerEnter(Collider& other) override;

 private:
  bool _isDone = false;
};

}  // namespace dm::game
