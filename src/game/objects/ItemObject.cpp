#include "game/objects/ItemObject.h"

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "game/objects/Animator.h"
#include "game/objects/ObjectUtil.h"
#include "game/stage/GameView.h"

namespace dm::game {
namespace {
constexpr const char* kCoinEffect = "Prefabs/Particle/Particle_Item_Coin_Add";
constexpr const char* kStarEffect = "Prefabs/Particle/Particle_Item_Star_Add";
constexpr const char* kLifeEffect = "Prefabs/Particle/Particle_Item_Life_Add";
constexpr const char* kLifeEffect2 = "Prefabs/Particle/Particle_Item_Star_Add2";
}  // namespace

bool ItemObject::MayTake(const Collider& other) const {
  if (isDestroy || !objects::IsPlayer(other)) return false;
  // A life is only taken when there is a crash to undo.
  return type != ItemType::life || objects::CrashCountOfGameView() != 0;
}

void ItemObject::Report() const {
  if (GameView* view = objects::FindGameView()) view->GetItem(type, itemIndex);
}

void ItemObject::SpawnEffect(const char* path) const {
  const Transform* model = transform()->childCount() > 0 ? transform()->GetChild(0) : transform();
  objects::SpawnAt(path, model->position(), model->rotation());
}

void ItemObject::OnTriggerEnter(Collider& other) {
  if (!MayTake(other)) return;
  Report();
  switch (type) {
    case ItemType::coin: {
      // The catch animation removes the model at its end; this object stays, inert.
      Transform* model = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
      Animator* animator = model != nullptr ? model->gameObject()->GetComponent<Animator>() : nullptr;
      if (animator != nullptr) animator->SetBool("isCatch", true);
      break;
    }
    case ItemType::star:
      SpawnEffect(kStarEffect);
      Destroy(gameObject());
      break;
    case ItemType::life:
      SpawnEffect(kLifeEffect);
      SpawnEffect(kLifeEffect2);
      Destroy(gameObject());
      break;
  }
  isDestroy = true;
}

void ItemObject::OnTriggerStay(Collider& other) {
  // Takes a pickup refused on entry, such as a life once the bus on it has crashed.
  if (!MayTake(other)) return;
  Report();
  switch (type) {
    case ItemType::coin:
      SpawnEffect(kCoinEffect);
      break;
    case ItemType::star:
      SpawnEffect(kStarEffect);
      break;
    case ItemType::life:
      SpawnEffect(kLifeEffect);
      SpawnEffect(kLifeEffect2);
      break;
  }
  isDestroy = true;
  Destroy(gameObject());
}

void ItemObject::Fields(FieldVisitor& visitor) {
  // Saved as "itemType": prefab files keep "type" for the component's own type name.
  int kind = static_cast<int>(type);
  visitor.Field("itemType", kind);
  if (visitor.IsReading()) type = (kind >= 0 && kind <= 2) ? static_cast<ItemType>(kind) : ItemType::coin;
  visitor.Field("itemIndex", itemIndex);
  visitor.Field("isDestroy", isDestroy);
}

}  // namespace dm::game
