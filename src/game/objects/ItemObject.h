#pragma once
// A pickup lying on the road: a coin (gold, or a point in a challenge run), a life (undoes
// one crash) or a star (one more star for the stage). Driving onto it with the bus reports
// it to the in-game view once. A life waits while there is no crash to undo, and is taken
// as soon as the bus, still on it, has crashed.
//
// Template: a trigger volume on the pickup's own object; its first child is the visible
// model. A coin's model carries an Animator with the bool "isCatch" whose catch state ends
// in Coin_Animation_CoinJump, which removes the model.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::game {

class ItemObject : public Component {
  DM_COMPONENT(ItemObject)

 public:
  enum class ItemType { coin = 0, life = 1, star = 2 };

  ItemType type = ItemType::coin;
  // The coin's number within its stage (given by the stage builder in numbered stages).
  int itemIndex = 0;
  // Taken: the pickup does nothing more.
  bool isDestroy = false;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void Fields(FieldVisitor& visitor) override;

 private:
  // Tests 1 and 2 of both trigger paths: the bus touches it and the pickup may be taken now.
  bool MayTake(const Collider& other) const;
  void Report() const;
  // Creates a pickup effect at the model's world pose.
  void SpawnEffect(const char* path) const;
};

}  // namespace dm::game
