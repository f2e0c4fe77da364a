/*
 * Turns an animated obstacle into a physics body on contact with the bus. The animation is
 * switched off before the push, so that it no longer drives the pose, and a timed routine then
 * removes the object.
 */
#include "game/objects/HitObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/objects/Animator.h"
#include "game/objects/ObjectUtil.h"

namespace dm::game {
namespace {
Routine RemoveLater(GameObject* object, float seconds) {
  co_await WaitForSeconds(seconds);
  Destroy(object);
}
}  // namespace

void HitObject::OnCollisionEnter(const Collision& collision) {
  if (!objects::IsPlayer(collision)) return;
  if (const Transform* parent = transform()->parent()) {
    if (auto* animator = parent->gameObject()->GetComponent<Animator>()) animator->SetEnabled(false);
  }
  if (auto* animation = GetComponent<Animation>()) animation->SetEnabled(false);

  auto* body = GetComponent<Rigidbody>();
  // Without a rigid body there is no push, layer change or removal.
  if (body == nullptr) return;
  body->SetUseGravity(true);
  // With no contact point the force is zero and the obstacle merely falls.
  const glm::vec3 normal = collision.contactCount() > 0 ? collision.GetContact(0).normal : glm::vec3(0.0f);
  body->AddForce(kPushForce * normal);
  gameObject()->SetLayer(Layers::NameToLayer("HitEndObject"));
  // A further contact may push again but must not start a second timer.
  if (_isKnocked) return;
  _isKnocked = true;
  // The routine belongs to this component, so it ends with the obstacle.
  StartCoroutine(RemoveLater(gameObject(), kRemoveSeconds));
}

}  // namespace dm::game
