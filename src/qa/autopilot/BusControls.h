#pragma once
// The autopilot's hands and feet: it turns the on-screen steering wheel by dragging it with
// a held pointer (or, in the steering-button layout, holds the left or right button until
// the wheel is where it wants it), moves the gear selector, and presses the pedals with their
// keys (X the accelerator, Z the brake), the way a player does.
#include "engine/core/Object.h"
#include "game/vehicle/ControlValues.h"

namespace dm::game {

class BreakAccelButton;
class GearButton;
class HandleButton;
class SteerButton;

class BusControls {
 public:
  // Finds "btnHand", "btnGear" and "btnBreakAccel"; false while the view is missing.
  bool Bind();
  bool bound() const;

  // Turns the wheel toward `degrees` (-540..540, positive counter-clockwise) at most
  // `maxDegreesPerFrame` this frame; keeps the wheel held so it does not spring back.
  void SetWheel(float degrees, float maxDegreesPerFrame);
  float wheel() const;
  // Selects a GearPosition if not already there.
  void SetGear(int gear);
  int gear() const;
  // Holds a pedal (a PedalState) down, letting go of the other.
  void SetPedal(int pedal);
  int pedal() const { return _pedal; }
  // Lets go of the wheel and the pedals.
  void Release();

 private:
  void PressWheel();
  // The steering buttons are in use: the wheel is hidden and they are on screen.
  bool UsesSteerButtons() const;
  void SetWheelWithButtons(float degrees);
  void HoldSteerButton(SteerButton* button, bool held, bool& isHeld);

  Ref<HandleButton> _wheel;
  Ref<GearButton> _gear;
  Ref<BreakAccelButton> _pedals;
  Ref<SteerButton> _steerLeft;
  Ref<SteerButton> _steerRight;
  bool _steerLeftHeld = false;
  bool _steerRightHeld = false;
  bool _wheelHeld = false;
  float _pointAngle = 0.0f;  // where the held pointer sits on the wheel, degrees
  int _pedal = PEDAL_NONE;
};

// Steer angle of the front wheels (degrees, positive turns right) to the wheel's angle.
float WheelForSteer(float steerDegrees, float maxSteeringAngle);

}  // namespace dm::game
