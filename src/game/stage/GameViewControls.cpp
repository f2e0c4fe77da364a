// The in-game screen's driving controls: which layout the player chose (the wheel on the
// right, the same mirrored, or steering buttons in place of the wheel), placed on the
// screen at the player's size and opacity, and placed again when the window changes shape.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/stage/GameView.h"
#include "game/ui/EdgePin.h"
#include "game/vehicle/BreakAccelButton.h"
#include "game/vehicle/ControlPlacement.h"
#include "game/vehicle/ControlPrefs.h"
#include "game/vehicle/ControlValues.h"
#include "game/vehicle/GearButton.h"
#include "game/vehicle/HandleButton.h"
#include "game/vehicle/SteerButton.h"

namespace dm::game {

namespace {

// Widget positions of the control layouts on the reference canvas. The second mirrors the
// first; the third is the first with the steering buttons where the wheel's corner is.
struct ControlLayout {
  glm::vec2 pnlBtns;
  glm::vec2 pnlParkingInfo;
  glm::vec2 btnBreakAccel;
  glm::vec2 btnGear;
  glm::vec2 btnHand;
  glm::vec2 pnlSteer;
  glm::vec2 leftMirror;
  glm::vec2 rightMirror;
};
constexpr ControlLayout kLayouts[kControlTypeCount] = {
    {{-585, 223}, {-290, 300}, {-467, -287}, {557, 210}, {452, -195}, {395, -255}, {-462, 220}, {410, 220}},
    {{585, 223}, {290, 300}, {467, -287}, {-557, 210}, {-452, -195}, {-395, -255}, {-405, 220}, {470, 220}},
    {{-585, 223}, {-290, 300}, {-467, -287}, {557, 210}, {452, -195}, {395, -255}, {-462, 220}, {410, 220}},
};

void PlaceLocal(GameObject* object, const glm::vec2& position) {
  if (object != nullptr) PinToScreen(*RectTransform::Require(object), position);
}

void SetOpacity(GameObject* control, float alpha) {
  CanvasGroup* group = control->GetComponent<CanvasGroup>();
  if (group == nullptr) {
    if (alpha >= 1.0f) return;
    group = control->AddComponent<CanvasGroup>();
  }
  group->alpha = alpha;
}

}  // namespace

void GameView::LayoutForControlType(int controlType) {
  if (controlType < 0 || controlType >= kControlTypeCount) return;
  const ControlLayout& layout = kLayouts[controlType];
  PlaceLocal(_pnlBtns.get(), layout.pnlBtns);
  PlaceLocal(_pnlParkingInfo.get(), layout.pnlParkingInfo);
  PlaceLocal(_leftMirror.get(), layout.leftMirror);
  PlaceLocal(_rightMirror.get(), layout.rightMirror);

  const bool buttons = controlType == CONTROL_STEER_BUTTONS;
  if (HandleButton* wheel = _btnHand.get()) wheel->SetShown(!buttons);
  if (GameObject* steer = _pnlSteer.get()) {
    if (steer->activeSelf() != buttons) steer->SetActive(buttons);
  }

  // The controls the player can size: the pedals, the gear selector and what steers.
  struct Sized {
    GameObject* object;
    glm::vec2 position;
    bool yields;
  };
  std::vector<Sized> sized;
  if (BreakAccelButton* pedals = _btnBreakAccel.get()) sized.push_back({pedals->gameObject(), layout.btnBreakAccel, false});
  if (GearButton* gear = _btnGear.get()) sized.push_back({gear->gameObject(), layout.btnGear, false});
  if (buttons) {
    if (GameObject* steer = _pnlSteer.get()) sized.push_back({steer, layout.pnlSteer, true});
  } else if (HandleButton* wheel = _btnHand.get()) {
    sized.push_back({wheel->gameObject(), layout.btnHand, true});
  }
  // The hidden wheel keeps its corner and size, out of the way of the buttons.
  if (buttons) {
    if (HandleButton* wheel = _btnHand.get()) {
      PlaceLocal(wheel->gameObject(), layout.btnHand);
      wheel->transform()->SetLocalScale(glm::vec3(1.0f));
    }
  }

  const int scalePercent = ControlPrefs::Scale();
  const int opacityPercent = ControlPrefs::Opacity();
  const float scale = static_cast<float>(scalePercent) / 100.0f;
  const float alpha = static_cast<float>(opacityPercent) / 100.0f;
  const glm::vec2 canvas = ControlCanvasSize();
  std::vector<ControlBox> boxes;
  for (const Sized& s : sized) boxes.push_back({s.position, RectTransform::Require(s.object)->size(), s.yields});
  const std::vector<glm::vec2> centres = PlaceScaledControls(boxes, canvas, scale);
  for (size_t i = 0; i < sized.size(); ++i) {
    PinAt(*RectTransform::Require(sized[i].object), sized[i].position, centres[i], canvas);
    sized[i].object->transform()->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    SetOpacity(sized[i].object, alpha);
  }
  _controlsPlaced = {canvas, scalePercent, opacityPercent, controlType};
}

glm::vec2 GameView::ControlCanvasSize() const {
  Canvas* canvas = Canvas::Of(gameObject());
  if (canvas != nullptr) canvas = canvas->rootCanvas();
  if (canvas == nullptr || canvas->rectTransform() == nullptr) return kReferenceCanvas;
  return canvas->rectTransform()->size();
}

// The layout itself changes at a refresh; the size, the opacity and the window's shape are
// followed at once, so the player sees a change made in the pause popup behind it.
void GameView::KeepControlsOnScreen() {
  if (_controlsPlaced.controlType < 0) return;
  if (ControlCanvasSize() == _controlsPlaced.canvas && ControlPrefs::Scale() == _controlsPlaced.scale &&
      ControlPrefs::Opacity() == _controlsPlaced.opacity) {
    return;
  }
  LayoutForControlType(_controlsPlaced.controlType);
}

void GameView::ReleaseSteerButtons() {
  for (const Ref<SteerButton>& button : {_btnSteerLeft, _btnSteerRight}) {
    if (SteerButton* b = button.get()) b->OnPointerUp(nullptr);
  }
}

}  // namespace dm::game
