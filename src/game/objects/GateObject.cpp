/*
 * Turns the bus's trigger events into the animator's open flag, while Update separately derives
 * the motor sound from the pivot's angle.
 */
#include "game/objects/GateObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/objects/Animator.h"
#include "game/objects/ObjectUtil.h"

namespace dm::game {
namespace {
constexpr const char* kMotorSound = "Sounds/SFX/Sn4";
}

void GateObject::SetOpen(bool open) {
  if (auto* animator = GetComponent<Animator>()) animator->SetBool("isOpen", open);
}

void GateObject::OnTriggerEnter(Collider& other) {
  if (objects::IsPlayer(other)) SetOpen(true);
}

// Repeating the request keeps the gate open when one bus collider leaves while another is still
// inside.
void GateObject::OnTriggerStay(Collider& other) {
  if (objects::IsPlayer(other)) SetOpen(true);
}

void GateObject::OnTriggerExit(Collider& other) {
  if (objects::IsPlayer(other)) SetOpen(false);
}

void GateObject::Update() {
  if (transform()->childCount() == 0) return;
  // An arm that HitObject has moved to another layer no longer sounds the motor.
  if (!objects::IsOnLayer(transform()->GetChild(0)->gameObject(), "HitObject")) return;
  // The arm stands away from rest while its pivot is turned up (z in (270, 360)).
  const float z = transform()->localEulerAngles().z;
  // The playing test stops the clip from being started again every frame.
  if (z > 270.0f && z < 360.0f && !objects::IsPlayingSfx(kMotorSound)) objects::PlaySfx(kMotorSound);
}

}  // namespace dm::game
