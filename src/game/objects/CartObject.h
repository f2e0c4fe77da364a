#pragma once
// A cart that rolls `_distance` forward, vanishes, waits `_waitTime`, reappears at its start
// and rolls again. Touched by the bus, it stops where it is for the rest of the game.
//
// Template: a kinematic rigid body on the cart's own object (so the bus's contacts reach
// this component) with the cart's solid colliders.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"

namespace dm::game {

class CartObject : public Component {
  DM_COMPONENT(CartObject)

 public:
  // Map options 0, 1, 2.
  float _moveVelo = 1.0f;
  float _waitTime = 1.0f;
  float _distance = 1.0f;
  bool _isRun = true;
  float _moveTime = 0.0f;
  Sequence _mySequence;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnCollisionEnter(const Collision& collision) override;
  void Fields(FieldVisitor& visitor) override;
};

}  // namespace dm::game
