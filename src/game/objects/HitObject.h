#pragma once
// A light obstacle (cone, barrier, sign) that the bus knocks away: its animation stops, it
// falls and flies off the contact, moves to the layer "HitEndObject" (which the bus passes
// through) and is removed 2 s later. The bus counts the crash itself.
//
// Template: a rigid body with gravity off on the obstacle's own object.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::game {

class HitObject : public Component {
  DM_COMPONENT(HitObject)

 public:
  static constexpr float kPushForce = 350.0f;
  static constexpr float kRemoveSeconds = 2.0f;

  void OnCollisionEnter(const Collision& collision) override;

  bool isKnocked() const { return _isKnocked; }

 private:
  bool _isKnocked = false;
};

}  // namespace dm::game
