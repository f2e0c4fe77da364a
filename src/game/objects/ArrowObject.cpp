/*
 * On the bus's first touch, activates the nested arrow, hands it to this arrow's parent, then
 * destroys itself.
 */
#include "game/objects/ArrowObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/objects/ObjectUtil.h"

namespace dm::game {

void ArrowObject::OnTriggerEnter(Collider& other) {
  if (_isPassed || !objects::IsPlayer(other)) return;
  _isPassed = true;
  for (Transform* child : transform()->children()) {
    if (objects::TemplateNameOf(child->gameObject()->name()) != kArrowTemplate) continue;
    child->gameObject()->SetActive(true);
    // Moved out before the Destroy below, which would take a nested arrow along.
    child->SetParent(transform()->parent());
    break;
  }
  objects::PlaySfx("Sounds/SFX/Sn9");
  Destroy(gameObject());
}

}  // namespace dm::game
