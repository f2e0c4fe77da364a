#pragma once
// The on-screen gear selector ("btnGear"): a cursor dragged up and down a slot with the
// four GearPositions, from the bottom: forward, hold (full brake), reverse, park (the only
// position in which a parking slot accepts the bus). Released, the cursor snaps to its
// position's height.
//
// Template children: "objCursor" (the knob) and "imgGear0" .. "imgGear3" (one highlight
// per position; only the selected one is shown).
//
// Desktop: keys 1 to 4 pick positions 0 to 3 directly, so do D (drive), N (hold),
// R (reverse) and P (park); PageUp/PageDown and a game controller's shoulder buttons step
// one position up or down, the d-pad up and down too.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/vehicle/ControlValues.h"

namespace dm::game {

class GameView;

class GearButton : public Component {
  DM_COMPONENT(GearButton)

 public:
  static constexpr float kCursorX = 29.0f;

  // The selected position: a GearPosition.
  int GetCursor() const { return _cursorIndex; }
  bool isClick() const { return _isClick; }
  // The highlight image of a gear position (entry i of _imgGear), or null.
  GameObject* GearImage(int index) const;
  GameObject* cursorObject() const { return _objCursor.get(); }
  const std::vector<int>& listGear() const { return _listGear; }

  // Picks a gear position as a completed press would: sound, camera, images, snap, then
  // GameView::Refresh(). Ignored while the game's time scale is 0.
  void SelectGear(int index);

  void Awake() override;
  void Update() override;
  bool WantsPointerEvents() const override { return true; }
  void OnPointerDown(const PointerEventData* data) override;
  void OnDrag(const PointerEventData* data) override;
  void OnPointerUp(const PointerEventData* data) override;
  void Fields(FieldVisitor& visitor) override;

  // The gear for a cursor height in the selector's local units.
  static int GearForHeight(float height, const std::vector<int>& listGear);

 private:
  void FindParts();
  float LocalHeight(const PointerEventData* data) const;
  void MoveStep(float height, bool snap);
  void ShowGear();
  void PlaceCursor(float height);
  void RefreshView();

  Ref<GameObject> _objCursor;
  std::vector<Ref<GameObject>> _imgGear;
  Ref<GameView> _gameView;
  int _cursorIndex = GEAR_FORWARD;
  bool _isClick = false;
  std::vector<int> _listGear{-96, -32, 32, 96};
};

}  // namespace dm::game
