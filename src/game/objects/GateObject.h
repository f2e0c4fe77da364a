#pragma once
// A barrier gate: its arm rises while the bus is in the trigger volume and falls after it
// has left (the Animator's bool "isOpen"), with the motor sound while the arm stands away
// from rest.
//
// Template: this component, the Animator and the trigger volume on the arm's pivot, whose
// local z angle the animator turns; the pivot's first child is the arm on "HitObject".
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::game {

class GateObject : public Component {
  DM_COMPONENT(GateObject)

 public:
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void SetOpen(bool open);
};

}  // namespace dm::game
