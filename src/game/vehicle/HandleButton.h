#pragma once
// The on-screen steering wheel ("btnHand"). Dragging around its centre turns it, up to one
// and a half turns each way (-540 to 540 degrees, positive counter-clockwise); released, it
// returns to centre at a speed the bus sets from its own speed. A tap on its hub sounds the
// horn, which makes waiting traffic cars near the bus move on.
//
// Desktop: the left and right arrow keys turn the wheel while held (it returns to centre
// once they are let go), and so does a game controller's left stick; its Y button sounds
// the horn, as does H on the keyboard.
//
// In the steering-button layout the wheel is not drawn and takes no touches; the two
// steering buttons hold it turning instead (SteerButton), at the arrow keys' rate.
//
// The picture that turns is the child "imgHandle" when there is one, else this object.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace dm::game {

class HandleButton : public Component {
  DM_COMPONENT(HandleButton)

 public:
  // Degrees per second the arrow keys turn the wheel at.
  static constexpr float kKeyTurnSpeed = 360.0f;
  // Pointer downs closer than this to the centre (UI units) are horn presses.
  static constexpr float kHornRadius = 50.0f;
  static constexpr float kMaxAngle = 540.0f;

  float GetAngle() const { return _RotZ; }
  void SetToZeroVelocity(float velocity) { _toZeroVelocity = velocity; }
  float toZeroVelocity() const { return _toZeroVelocity; }
  // Moves the wheel toward centre by `angle` degrees, unless a drag holds it.
  void SetRotateToZero(float angle);
  bool isHandling() const { return _isHandling; }
  // Sounds the horn: traffic cars within MetaInfo::carHornDistance of the bus move on.
  void Horn();

  // A steering button held (direction +1 counter-clockwise, -1 clockwise) or let go.
  void HoldSteerButton(int direction, bool held);
  // Shows or hides the wheel's pictures; hidden, it cannot be touched but still steers.
  void SetShown(bool shown);
  bool isShown() const { return _shown; }

  void Awake() override;
  void Update() override;
  bool WantsPointerEvents() const override { return true; }
  void OnPointerDown(const PointerEventData* data) override;
  void OnDrag(const PointerEventData* data) override;
  void OnPointerUp(const PointerEventData* data) override;
  void Fields(FieldVisitor& visitor) override;

  // A pointer position (window pixels) relative to the wheel's centre, in UI units of the
  // wheel at its own size (divided by the size the player chose for the controls).
  glm::vec2 ToWheelPoint(const glm::vec2& screenPosition) const;

 private:
  void ShowRotation();
  void UpdateDesktopSteering();

  glm::vec2 _point{0.0f, 0.0f};
  float _RotZ = 0.0f;
  bool _isHandling = false;
  float _toZeroVelocity = 100.0f;
  Transform* _wheelPicture = nullptr;
  bool _keyHolding = false;  // arrow keys, a steering button or the stick hold the wheel this frame
  bool _steerButtonLeft = false;
  bool _steerButtonRight = false;
  bool _shown = true;
};

}  // namespace dm::game
