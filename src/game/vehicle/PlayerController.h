#pragma once
// The player's bus. When the bus object is created it assembles itself around the model
// the player has chosen: the model goes in as the fourth child of the body container, its
// wheels are paired with the template's wheel colliders into axles, the four body probes
// and the three mirror cameras are placed for that model and the centre of mass is lowered.
// Every physics step it turns the pedals, the gear selector and the steering wheel into
// motor torque, brake torque and steer angle, lights the brake light, moves the wheel
// meshes, feeds the wheel's return-to-centre speed and runs down the crash grace.
//
// Template layout (the bus object carries a Rigidbody and this component):
//   PlayerCar
//     <body container>          first child
//       "Wheel Colliders"       wheel colliders named like the model's wheels
//       "Car_Collider"          four small triggers, the body probes
//       "CameraRoot"            "LeftCamera", "RightCamera", "BackCamera"
//       <bus model>             added on assembly, index 3
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace dm {
class GameObject;
class Material;
class MeshRenderer;
class Rigidbody;
class WheelCollider;
}  // namespace dm

namespace dm::game {

class GearButton;
class HandleButton;
class BreakAccelButton;

// One axle: a pair of wheel colliders and the model's wheels they move.
struct WheelInfo {
  Ref<WheelCollider> leftWheel;
  Ref<GameObject> leftWheelMesh;
  Ref<WheelCollider> rightWheel;
  Ref<GameObject> rightWheelMesh;
  bool motor = false;
  bool steering = false;
  bool reverseTurn = false;
};

class PlayerController : public Component {
  DM_COMPONENT(PlayerController)

 public:
  float maxMotorTorque = 150.0f;
  float maxBreakTorque = 750.0f;
  Ref<GearButton> gearButton;
  Ref<HandleButton> handleButton;
  Ref<BreakAccelButton> breakAccelButton;
  float maxSteeringAngle = 45.0f;
  float crashImmunDistance = 0.0f;
  std::shared_ptr<Material> _material1;
  std::shared_ptr<Material> _material2;
  std::vector<WheelInfo> truck_Infos;

  // Finds the controls "btnGear", "btnHand" and "btnBreakAccel"; the drive law runs only
  // once this has been called.
  void SetButton();
  // Gives both wheel meshes of the axle their wheel collider's world pose.
  void VisualizeWheel(const WheelInfo& wheelPair);

  // Assembly for the selected bus (MainManager's car index); runs on creation.
  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void Fields(FieldVisitor& visitor) override;

  // What assembly made, for the rest of the game and for tests.
  int carIndex() const { return _carIndex; }
  GameObject* bodyContainer() const;
  // The instantiated bus model (the body container's child 3), or null.
  GameObject* carModel() const { return _carModel.get(); }
  bool hasButtons() const { return _hasButtons; }
  // Last values sent to the wheel colliders (the drive law's output).
  float lastMotorTorque() const { return _lastMotorTorque; }
  float lastBrakeTorque() const { return _lastBrakeTorque; }
  float lastSteerAngle() const { return _lastSteerAngle; }
  bool brakeLightOn() const { return _brakeLightState == 1; }

 private:
  void Assemble(int carIndex);
  void BuildAxles(GameObject* model, Transform* wheelColliders);
  void PlaceProbes(Transform* container, int carIndex);
  void PlaceMirrorCameras(Transform* container, int carIndex);
  void ApplyBrakeLight(bool braking);
  MeshRenderer* BodyRenderer() const;

  Ref<GameObject> _carModel;
  Ref<Rigidbody> _rigidbody;
  int _carIndex = 0;
  bool _hasButtons = false;
  bool _assembled = false;
  float _lastMotorTorque = 0.0f;
  float _lastBrakeTorque = 0.0f;
  float _lastSteerAngle = 0.0f;
  int _brakeLightState = -1;  // -1 until the first step picks a material
};

}  // namespace dm::game
