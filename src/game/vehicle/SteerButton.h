#pragma once
// One of the two steering buttons of the button layout ("btnSteerLeft", "btnSteerRight"
// in "pnlSteer"). Held, it turns the steering wheel ("btnHand") its way at the rate the
// arrow keys turn it; let go, the wheel returns to centre as it does after a drag. The wheel
// stays the one place that holds the steering angle, so the bus reads it as ever.
//
// The child "imgPressed" is shown while the button is held.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace dm::game {

class HandleButton;

class SteerButton : public Component {
  DM_COMPONENT(SteerButton)

 public:
  // +1 turns the wheel counter-clockwise (the bus turns left), -1 clockwise.
  int direction() const { return _direction; }
  bool isHeld() const { return _isHeld; }

  void Awake() override;
  void OnDisable() override;
  bool WantsPointerEvents() const override { return true; }
  void OnPointerDown(const PointerEventData* data) override;
  void OnPointerUp(const PointerEventData* data) override;
  void Fields(FieldVisitor& visitor) override;

 private:
  void SetHeld(bool held);
  HandleButton* Wheel();

  int _direction = 1;
  bool _isHeld = false;
  Ref<HandleButton> _wheel;
  Ref<GameObject> _imgPressed;
};

}  // namespace dm::game
