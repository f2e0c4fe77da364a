/*
 * Runs a parking slot: it counts the bus's probes inside its trigger, shows the parked state in
 * its line materials and acts once the gear is in park. Trigger events change the count, repaint
 * the lines and inform the in-game view; Update then pulses the colour and checks the gear. A
 * plain slot completes and destroys itself, while a rotating one turns with the bus on it and
 * stays. targetInCollider is the shared test for both paths, so the colour, the view and the
 * completion agree on what parked means.
 */
#include "game/objects/ParkingArea.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/render/AssetReference.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/objects/ArrowObject.h"
#include "game/objects/ObjectUtil.h"
#include "game/stage/GameView.h"
#include "game/vehicle/ControlValues.h"
#include "game/vehicle/GearButton.h"
#include "game/vehicle/Rumble.h"

namespace dm::game {
namespace {

constexpr const char* kLightQuad = "light_quad";
constexpr const char* kProbeGroup = "Car_Collider";
constexpr const char* kTurnSound = "Sounds/SFX/Sn4";
constexpr const char* kDoneSound = "Sounds/SFX/Sn9";

// A material field saved as its resource path (or the name of a material made at run time).
void MaterialField(FieldVisitor& visitor, const char* name, std::shared_ptr<Material>& material) {
  // One function serves both directions: saving writes the reference and leaves the material
  // alone, loading replaces it with the one the reference resolves to.
  std::string reference = AssetReference(material);
  visitor.Field(name, reference);
  if (visitor.IsReading()) material = ResolveMaterial(reference);
}

void LoadDefault(std::shared_ptr<Material>& material, const char* path) {
  // A material already set, for instance by Fields, wins over the default.
  if (material) return;
  material = Resources::Load<Material>(path);
  if (!material) Log::Warning(std::string("ParkingArea: line material ") + path + " is missing");
}

bool HasArrow(const Transform& child) { return child.gameObject()->GetComponent<ArrowObject>() != nullptr; }

void Paint(Transform& piece, const std::shared_ptr<Material>& lightMaterial,
           const std::shared_ptr<Material>& bottomMaterial) {
  auto* renderer = piece.gameObject()->GetComponent<MeshRenderer>();
  if (renderer == nullptr) return;
  // The piece's name picks the material; a null one leaves the renderer as it is.
  const auto& material = piece.gameObject()->name() == kLightQuad ? lightMaterial : bottomMaterial;
  if (material) renderer->SetSharedMaterial(material);
}

// The parked colour at pulse level `level`: dimmed to under half at 0, washed towards white
// at 1, so the beat is a large change of lightness and not of hue.
Color PulseColor(const Color& parked, float level) {
  // For a channel of 0.5, level 0 gives 0.225, level 1 gives 0.8 and level 0.5 gives 0.5125.
  constexpr float kDim = 0.45f;
  constexpr float kWhiten = 0.6f;
  const glm::vec3 base(parked);
  const glm::vec3 dim = base * kDim;
  const glm::vec3 bright = base + (glm::vec3(1.0f) - base) * kWhiten;
  return Color(dim + (bright - dim) * level, parked.a);
}

void Light(Transform& piece, const Material* lightMaterial, const Material* bottomMaterial, float level) {
  auto* renderer = piece.gameObject()->GetComponent<MeshRenderer>();
  if (renderer == nullptr) return;
  const Material* parked = piece.gameObject()->name() == kLightQuad ? lightMaterial : bottomMaterial;
  if (parked == nullptr) return;
  // The base colour is read from the parked material and the result written through the renderer's
  // material(), so a level is computed from the steady colour and not from the last shade.
  if (Material* own = renderer->material()) own->SetColor(PulseColor(parked->color(), level));
}

}  // namespace

bool ParkingArea::targetInCollider() const {
  // All probes must be inside before the heading matters; a slot without a direction needs nothing
  // more.
  if (triggerEnterCount < kProbeCount) return false;
  if (!_isDirection) return true;
  const GameObject* bus = targetobject.get();
  if (bus == nullptr) return false;
  const glm::vec3 busForward = bus->transform()->forward();
  const glm::vec3 slotForward = transform()->forward();
  const float lengths = glm::length(busForward) * glm::length(slotForward);
  // A zero-length direction has no angle, so the heading counts as right and the division below is
  // avoided.
  if (lengths < 1e-15f) return true;
  // Rounding can push the quotient slightly past 1, where acos would give NaN.
  const float cosine = std::clamp(glm::dot(busForward, slotForward) / lengths, -1.0f, 1.0f);
  // A bus that backed in, at about 180 degrees, is refused; one at 30 degrees is accepted.
  return glm::degrees(std::acos(cosine)) < 90.0f;
}

float ParkingArea::PulseLevel(float seconds) {
  constexpr float kTwoPi = 6.2831853f;
  // The level is 1 at 0 seconds, 0 at half a period and 1 again at its end, so wrapping the time
  // shows no jump.
  return 0.5f + 0.5f * std::cos(kTwoPi * seconds / kPulsePeriod);
}

void ParkingArea::SetMeterialColor() {
  // Rotating slots return before _pulsing is touched, so this method neither repaints them nor
  // starts their pulse.
  if (_isRotate) return;
  const bool parked = targetInCollider();
  const bool wasPulsing = _pulsing;
  // Reset just on the change to parked; another probe event while parked must not restart the
  // beat.
  if (parked && !_pulsing) _pulseSeconds = 0.0f;
  _pulsing = parked;
  for (Transform* child : transform()->children()) {
    if (HasArrow(*child)) continue;
    if (child->gameObject()->GetComponent<MeshRenderer>() != nullptr) {
      Paint(*child, parked ? _endMaterial : _normalMaterial, parked ? _endBottomMaterial : _normalBottomMaterial);
    } else if (parked || wasPulsing) {
      // Grouped pieces turn green; going back to yellow they keep the steady green (not the
      // pulse's last shade).
      for (Transform* piece : child->children()) Paint(*piece, _endMaterial, _endBottomMaterial);
    }
  }
}

void ParkingArea::FindTargets() {
  if (!targetobject) {
    // The bus is the first child of the object Player, so the order of children there matters.
    GameObject* player = GameObject::Find("Player");
    if (player != nullptr && player->transform()->childCount() > 0) {
      targetobject = player->transform()->GetChild(0)->gameObject();
    }
  }
  if (!gearButton) {
    GameObject* gear = GameObject::Find("btnGear");
    if (gear != nullptr) gearButton = gear->GetComponent<GearButton>();
  }
}

void ParkingArea::Start() {
  FindTargets();
  LoadDefault(_normalMaterial, "Materials/Line_Y");
  LoadDefault(_endMaterial, "Materials/Line_G");
  LoadDefault(_normalBottomMaterial, "Materials/Line_BY");
  LoadDefault(_endBottomMaterial, "Materials/Line_BG");
  // In a slot that does not rotate, the first child is shown just when the direction counts, so
  // the template must keep that piece first.
  if (!_isRotate && transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(_isDirection);
  SetMeterialColor();
  _started = true;
}

void ParkingArea::OnDisable() {
  // The physics reports the probes afresh when the slot is active again.
  triggerEnterCount = 0;
  // With the count at 0 the slot reads as not parked, which ends the pulse and repaints it. Before
  // Start has run the default materials may not be loaded, hence the test.
  if (_started) SetMeterialColor();
}

void ParkingArea::ProbeChanged(const Collider& other, int delta) {
  const Transform* parent = other.transform()->parent();
  // Just colliders directly under the probe group count; other parts of the bus would push the
  // count to its limit too early.
  if (parent == nullptr || parent->gameObject()->name() != kProbeGroup) return;
  triggerEnterCount += delta;
  SetMeterialColor();
  if (GameView* view = objects::FindGameView()) view->RefreshMission(targetInCollider(), false);
}

void ParkingArea::OnTriggerEnter(Collider& other) { ProbeChanged(other, +1); }

void ParkingArea::OnTriggerExit(Collider& other) { ProbeChanged(other, -1); }

void ParkingArea::Pulse() {
  const float level = PulseLevel(_pulseSeconds);
  // The level is taken before the time advances, so the first beat starts at full brightness.
  // Unscaled time keeps it going when game time is slowed or stopped, and fmod keeps the value
  // within one period.
  _pulseSeconds = std::fmod(_pulseSeconds + Time::unscaledDeltaTime(), kPulsePeriod);
  for (Transform* child : transform()->children()) {
    if (HasArrow(*child)) continue;
    if (child->gameObject()->GetComponent<MeshRenderer>() != nullptr) {
      Light(*child, _endMaterial.get(), _endBottomMaterial.get(), level);
    } else {
      for (Transform* piece : child->children()) Light(*piece, _endMaterial.get(), _endBottomMaterial.get(), level);
    }
  }
}

void ParkingArea::Update() {
  // The bus or the gear selector may appear after the slot (a stage laid out by hand).
  if (!targetobject || !gearButton) FindTargets();
  if (_pulsing) Pulse();
  const GearButton* gear = gearButton.get();
  // Tested on every update rather than on trigger events, because the driver usually selects park
  // after the last probe has entered.
  if (gear == nullptr || gear->GetCursor() != GEAR_PARK || !targetInCollider()) return;
  if (_isRotate) {
    // The turn goes on while the gear stays in park and the probes stay inside; it has no end
    // angle.
    Turn(Time::deltaTime() * kTurnDegreesPerSecond);
    // Started again only once it has run out, so the sound does not stack up frame by frame.
    if (!objects::IsPlayingSfx(kTurnSound)) objects::PlaySfx(kTurnSound);
    if (GameView* view = objects::FindGameView()) view->RefreshMission(false, true);
    return;
  }
  Complete();
}

void ParkingArea::Turn(float degrees) {
  // Slot and bus turn about the same point by the same angle, so the bus keeps its place in the
  // slot and the probes should stay inside. The slot's own position does not move.
  const glm::vec3 pivot = transform()->position();
  objects::RotateAroundY(*transform(), pivot, degrees);
  if (GameObject* bus = targetobject.get()) objects::RotateAroundY(*bus->transform(), pivot, degrees);
}

void ParkingArea::Complete() {
  // Out of the mission group first, so the in-game view counts one mission less now.
  objects::MoveUpOneLevel(*transform());
  objects::PlaySfx(kDoneSound);
  RumbleOnParked();
  Destroy(gameObject());
  if (GameView* view = objects::FindGameView()) view->RefreshMission(false, true);
}

void ParkingArea::Fields(FieldVisitor& visitor) {
  // The probe count and the pulse are not saved; they are rebuilt from trigger events.
  visitor.Field("_isDirection", _isDirection);
  visitor.Field("_isRotate", _isRotate);
  MaterialField(visitor, "_normalMaterial", _normalMaterial);
  MaterialField(visitor, "_endMaterial", _endMaterial);
  MaterialField(visitor, "_normalBottomMaterial", _normalBottomMaterial);
  MaterialField(visitor, "_endBottomMaterial", _endBottomMaterial);
}

}  // namespace dm::game
