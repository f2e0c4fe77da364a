#pragma once
// The on-screen pedals ("btnBreakAccel"): an accelerator and a brake; the pedal under the
// finger is the one pressed, sliding onto the other pedal switches, sliding off both lets
// go. X is the accelerator and Z the brake on a keyboard; a game controller's right trigger
// (or A) accelerates and its left trigger (or B) brakes.
//
// Template children: "imgAccel" and "imgBreak" (idle pedals, the hit areas) and
// "imgAcceling" and "imgBreaking" (the pressed looks, drawn over them).
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/vehicle/ControlValues.h"

namespace dm::game {

class GameView;

class BreakAccelButton : public Component {
  DM_COMPONENT(BreakAccelButton)

 public:
  // The pedal held: a PedalState.
  int GetCursor() const { return _cursorIndex; }
  bool isClick() const { return _isClick; }

  void Awake() override;
  void Update() override;
  bool WantsPointerEvents() const override { return true; }
  void OnPointerDown(const PointerEventData* data) override;
  void OnDrag(const PointerEventData* data) override;
  void OnPointerUp(const PointerEventData* data) override;
  void Fields(FieldVisitor& visitor) override;

  Image* imgAccel() const { return _imgAccel.get(); }
  Image* imgBreak() const { return _imgBreak.get(); }
  Image* imgAcceling() const { return _imgAcceling.get(); }
  Image* imgBreaking() const { return _imgBreaking.get(); }

 private:
  void FindParts();
  // The pedal step: `data` null means released.
  void PedalStep(const PointerEventData* data);
  void SetCursor(int cursor, bool refresh);
  void ShowPedals();

  Ref<Image> _imgBreak;
  Ref<Image> _imgAccel;
  Ref<Image> _imgBreaking;
  Ref<Image> _imgAcceling;
  Ref<GameView> _gameView;
  int _cursorIndex = PEDAL_NONE;
  bool _isClick = false;
  int _heldByDevice = PEDAL_NONE;  // pedal the game controller held last frame
};

}  // namespace dm::game
