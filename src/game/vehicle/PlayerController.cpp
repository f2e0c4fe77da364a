/*
 * Builds the chosen bus once and then drives it from the on-screen controls. Awake picks the car
 * index and Assemble fills truck_Infos, the axle list that FixedUpdate later walks to write
 * torque, brake and steering to the wheel colliders. FixedUpdate does nothing until SetButton has
 * run, so the bus can stand assembled without reacting to input. The crash grace in
 * crashImmunDistance ties two callbacks together: OnCollisionEnter sets it after a counted crash
 * and FixedUpdate wears it down.
 */
#include "game/vehicle/PlayerController.h"

#include <algorithm>
#include <array>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/json/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameView.h"
#include "game/stage/MetaInfo.h"
#include "game/vehicle/BreakAccelButton.h"
#include "game/vehicle/ControlValues.h"
#include "game/vehicle/GearButton.h"
#include "game/vehicle/HandleButton.h"
#include "game/vehicle/VehicleLookup.h"

namespace dm::game {

namespace {

// Left and right names are paired by index, and the same names are looked up in the model and
// under "Wheel Colliders". Entry 0 must stay the front pair, because BuildAxles lets only that one
// steer.
constexpr std::array<const char*, 4> kLeftWheels{"Wheel_Front_L", "Wheel_Rear_L", "Wheel_Rear_L1", "Wheel_Rear_L2"};
constexpr std::array<const char*, 4> kRightWheels{"Wheel_Front_R", "Wheel_Rear_R", "Wheel_Rear_R1", "Wheel_Rear_R2"};

// A direct child by name (the model's wheels sit right under its root).
Transform* DirectChild(Transform* parent, std::string_view name) {
  if (parent == nullptr) return nullptr;
  for (Transform* child : parent->children()) {
    if (child->gameObject()->name() == name) return child;
  }
  // BuildAxles takes null as the end of the model's axles.
  return nullptr;
}

// Matches the text anywhere in the name, so numbered or suffixed copies count too; a null object
// is no bump.
bool NameHasBump(const GameObject* object) {
  return object != nullptr && object->name().find("Object_Bump") != std::string::npos;
}

}  // namespace

GameObject* PlayerController::bodyContainer() const {
  Transform* t = transform();
  return t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
}

void PlayerController::Awake() {
  // A second call must not assemble again: it would add another model and scale the mass once
  // more.
  if (_assembled) return;
  _assembled = true;
  _rigidbody = GetComponent<Rigidbody>();
  int index = MainManager::Instance()->GetCarIndex();
  const int busCount = static_cast<int>(MetaInfo::playerCarList.size());
  if (index < 0 || index >= busCount) {
    Log::Warning("PlayerController: bus number " + std::to_string(index) + " is out of range; bus 0 is used");
    index = 0;
  }
  Assemble(index);
}

// Needs _rigidbody already fetched by Awake, and a carIndex that Awake has checked against
// playerCarList. The area and camera lists are indexed with the same number, so they need an entry
// for each bus.
void PlayerController::Assemble(int carIndex) {
  _carIndex = carIndex;
  GameObject* container = bodyContainer();
  if (container == nullptr) {
    Log::Warning("PlayerController: the bus has no body container; nothing assembled");
    return;
  }
  Transform* body = container->transform();

  // 1. The chosen model goes in as the last child of the body container.
  _carModel = InstantiatePrefab("Prefabs/InGame/Object/" + MetaInfo::playerCarList[static_cast<size_t>(carIndex)], body);

  // 2. Body materials without and with the brake light.
  _material1 = Resources::Load<Material>("Materials/Bus");
  _material2 = Resources::Load<Material>("Materials/Bus_Break");
  truck_Infos.clear();

  // 3. Axles.
  if (Transform* wheelColliders = body->Find("Wheel Colliders"); wheelColliders != nullptr && _carModel) {
    BuildAxles(_carModel.get(), wheelColliders);
  }
  // The template is tuned for two axles; every axle is driven and braked, so a bus with a
  // third one weighs in proportion and drives, brakes and tops out like the others.
  if (Rigidbody* rb = _rigidbody.get(); rb != nullptr && truck_Infos.size() > 2) {
    // With three axles the factor is 3 / 2 = 1.5: six driven wheels instead of four give 1.5 times
    // the force on 1.5 times the mass, so the acceleration stays the same.
    rb->SetMass(rb->mass() * static_cast<float>(truck_Infos.size()) / 2.0f);
  }

  // 4. The model drives on the "Player" layer.
  if (GameObject* model = _carModel.get()) {
    const int playerLayer = Layers::NameToLayer("Player");
    if (playerLayer >= 0) {
      model->SetLayer(playerLayer);
      // Reaches the model's direct children, where the wheels sit. ParkingSensor leaves the
      // "Player" layer out of its rays, so these parts do not show up as obstacles.
      for (Transform* child : model->transform()->children()) child->gameObject()->SetLayer(playerLayer);
    }
  }

  // 5 and 6. Body probes and mirror cameras for this model.
  PlaceProbes(body, carIndex);
  PlaceMirrorCameras(body, carIndex);

  // 7. A low centre of mass keeps the tall bus on its wheels in tight turns.
  if (Rigidbody* rb = _rigidbody.get()) rb->SetCenterOfMass(glm::vec3(0.0f, -1.0f, 0.0f));
}

// Adds one entry to truck_Infos for each wheel pair, front to back, and stops at the first pair
// the model lacks. A model with only the front and "Wheel_Rear" pairs thus gives two axles.
void PlayerController::BuildAxles(GameObject* model, Transform* wheelColliders) {
  Transform* modelRoot = model->transform();
  for (size_t i = 0; i < kLeftWheels.size(); ++i) {
    Transform* leftMesh = DirectChild(modelRoot, kLeftWheels[i]);
    Transform* rightMesh = DirectChild(modelRoot, kRightWheels[i]);
    if (leftMesh == nullptr || rightMesh == nullptr) break;

    WheelInfo info;
    info.motor = true;
    info.steering = (i == 0);
    info.reverseTurn = false;

    Transform* leftCollider = wheelColliders->Find(kLeftWheels[i]);
    Transform* rightCollider = wheelColliders->Find(kRightWheels[i]);
    if (leftCollider == nullptr || rightCollider == nullptr) {
      Log::Warning(std::string("PlayerController: no wheel collider for ") + kLeftWheels[i] + "/" + kRightWheels[i]);
      // Leaves before push_back, so no half-filled axle is stored; the axles found earlier stay.
      break;
    }
    // Only colliders with a matching model wheel are switched on; the rest keep the template's
    // state.
    leftCollider->gameObject()->SetActive(true);
    rightCollider->gameObject()->SetActive(true);
    info.leftWheel = leftCollider->gameObject()->GetComponent<WheelCollider>();
    info.rightWheel = rightCollider->gameObject()->GetComponent<WheelCollider>();
    info.leftWheelMesh = leftMesh->gameObject();
    info.rightWheelMesh = rightMesh->gameObject();

    // Here the collider goes to where the model has its wheel. From the first driven step on it
    // runs the other way, and VisualizeWheel moves the mesh to the collider.
    leftCollider->SetPosition(leftMesh->position());
    rightCollider->SetPosition(rightMesh->position());
    truck_Infos.push_back(info);
  }
}

void PlayerController::PlaceProbes(Transform* container, int carIndex) {
  Transform* probes = container->Find("Car_Collider");
  if (probes == nullptr) return;
  const auto& corners = MetaInfo::playerCarAreaList[static_cast<size_t>(carIndex)];
  // The shorter of the two lists decides; probes beyond it keep their template position.
  // ParkingSensor finds the rear corners by the local z of these probes.
  const int count = std::min(probes->childCount(), static_cast<int>(corners.size()));
  for (int k = 0; k < count; ++k) probes->GetChild(k)->SetLocalPosition(corners[static_cast<size_t>(k)]);
}

void PlayerController::PlaceMirrorCameras(Transform* container, int carIndex) {
  Transform* cameraRoot = container->Find("CameraRoot");
  if (cameraRoot == nullptr) return;
  constexpr std::array<const char*, 3> kMirrors{"LeftCamera", "RightCamera", "BackCamera"};
  const auto& row = MetaInfo::playerCarCameraList[static_cast<size_t>(carIndex)];
  for (size_t k = 0; k < kMirrors.size(); ++k) {
    Transform* mirror = cameraRoot->Find(kMirrors[k]);
    if (mirror == nullptr) continue;
    // The row alternates position and angles: "LeftCamera" uses entries 0 and 1, "BackCamera" 4
    // and 5. A missing camera is skipped without shifting the others.
    mirror->SetLocalPosition(row[2 * k]);
    mirror->SetLocalEulerAngles(row[2 * k + 1]);
  }
}

void PlayerController::SetButton() {
  gearButton = FindComponentOn<GearButton>("btnGear");
  handleButton = FindComponentOn<HandleButton>("btnHand");
  breakAccelButton = FindComponentOn<BreakAccelButton>("btnBreakAccel");
  // Set even when a control was not found; FixedUpdate then falls back to no pedal, the start gear
  // or a straight wheel.
  _hasButtons = true;
}

void PlayerController::VisualizeWheel(const WheelInfo& wheelPair) {
  const auto pose = [](const Ref<WheelCollider>& collider, const Ref<GameObject>& mesh) {
    // Each side is checked by itself, so a missing part leaves just that wheel unmoved.
    if (!collider || !mesh) return;
    glm::vec3 position(0.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    collider->GetWorldPose(position, rotation);
    mesh->transform()->SetPositionAndRotation(position, rotation);
  };
  pose(wheelPair.leftWheel, wheelPair.leftWheelMesh);
  pose(wheelPair.rightWheel, wheelPair.rightWheelMesh);
}

MeshRenderer* PlayerController::BodyRenderer() const {
  GameObject* model = _carModel.get();
  return model != nullptr ? model->GetComponent<MeshRenderer>() : nullptr;
}

void PlayerController::ApplyBrakeLight(bool braking) {
  // The shield recolours the body through its material, so the colour moves over to the
  // other material when the light switches.
  const int state = braking ? 1 : 0;
  if (state == _brakeLightState) return;
  // Stored before the checks below, so brakeLightOn follows the pedal even with no renderer or
  // material to switch.
  _brakeLightState = state;
  MeshRenderer* renderer = BodyRenderer();
  const std::shared_ptr<Material>& next = braking ? _material2 : _material1;
  if (renderer == nullptr || !next) return;
  Material* current = renderer->material();
  // The colour must be read before the swap, since afterwards the renderer carries the other
  // material.
  const Color color = current != nullptr ? current->color() : Colors::White;
  renderer->SetSharedMaterial(next);
  if (Material* own = renderer->material()) own->SetColor(color);
}

void PlayerController::FixedUpdate() {
  if (!_hasButtons) return;
  const int pedal = breakAccelButton ? breakAccelButton->GetCursor() : PEDAL_NONE;
  const int gear = gearButton ? gearButton->GetCursor() : MetaInfo::startGear;
  const float wheel = handleButton ? handleButton->GetAngle() : 0.0f;

  // 1. Brake light.
  ApplyBrakeLight(pedal == PEDAL_BRAKE);

  // 2. Torques: the brake pedal and the hold and park positions brake in full; forward and
  // reverse drive, at a tenth of the torque with no pedal held so the bus creeps.
  float motor = 0.0f;
  float brake = 0.0f;
  // The gear wins over the accelerator: in park or hold, pressing it still gives no motor torque.
  if (pedal == PEDAL_BRAKE || gear == GEAR_HOLD || gear == GEAR_PARK) {
    brake = maxBreakTorque;
  } else {
    // With the default 150, no pedal gives 15, and reverse turns that into -15 below.
    motor = pedal == PEDAL_ACCEL ? maxMotorTorque : maxMotorTorque / 10.0f;
  }
  if (gear == GEAR_REVERSE) motor = -motor;

  // 3. Every axle.
  float steer = 0.0f;
  for (const WheelInfo& axle : truck_Infos) {
    if (axle.steering) {
      // Full lock is one and a half turns of the wheel, with the sign flipped: at the default 45
      // degrees, an angle of 540 steers -45 and -270 steers 22.5.
      steer = wheel * maxSteeringAngle / -540.0f;
      if (axle.reverseTurn) steer = -steer;
      if (axle.leftWheel) axle.leftWheel->steerAngle = steer;
      if (axle.rightWheel) axle.rightWheel->steerAngle = steer;
    }
    if (axle.motor) {
      if (axle.leftWheel) axle.leftWheel->motorTorque = motor;
      if (axle.rightWheel) axle.rightWheel->motorTorque = motor;
      Rigidbody* body = axle.leftWheel ? axle.leftWheel->attachedRigidbody() : _rigidbody.get();
      const float speed = body != nullptr ? glm::length(body->velocity()) : 0.0f;
      if (handleButton) handleButton->SetToZeroVelocity(speed * MetaInfo::toZeroHandleValue);
      // Takes off the speed itself for each driven axle, so at speed 2 a two-axle bus uses up 4 in
      // a step. A standing bus keeps its grace.
      if (crashImmunDistance > 0.0f) crashImmunDistance -= speed;
    }
    // Written also when zero, otherwise the wheels would hold the last brake torque after the
    // pedal is released.
    if (axle.leftWheel) axle.leftWheel->brakeTorque = brake;
    if (axle.rightWheel) axle.rightWheel->brakeTorque = brake;
    VisualizeWheel(axle);
  }
  _lastMotorTorque = motor;
  _lastBrakeTorque = brake;
  _lastSteerAngle = steer;
}

void PlayerController::OnCollisionEnter(const Collision& collision) {
  const GameObject* other = collision.gameObject;
  const GameObject* otherCollider = collision.collider != nullptr ? collision.collider->gameObject() : nullptr;
  // Tested before the grace, so touching a bump neither counts as a crash nor starts a new grace.
  if (NameHasBump(other) || NameHasBump(otherCollider)) return;
  // Further hits during the grace are dropped and do not extend it, so scraping along several
  // objects counts once until it has run down.
  if (crashImmunDistance > 0.0f) return;
  const glm::vec3 point = collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
  if (GameView* view = FindComponentOn<GameView>("GameView")) view->AddCrashCount(point);
  crashImmunDistance = MetaInfo::crashImmunDistance;
}

// Passes on the tuning values and the current crash grace by name. The controls and the assembled
// parts are left out; SetButton and Awake fill those.
void PlayerController::Fields(FieldVisitor& visitor) {
  visitor.Field("maxMotorTorque", maxMotorTorque);
  visitor.Field("maxBreakTorque", maxBreakTorque);
  visitor.Field("maxSteeringAngle", maxSteeringAngle);
  visitor.Field("crashImmunDistance", crashImmunDistance);
}

}  // namespace dm::game
