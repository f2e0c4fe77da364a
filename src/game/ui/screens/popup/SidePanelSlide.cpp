/*
 * Slides a side panel in or out while its background fades along. The view is locked when either
 * movement starts; SlideIn unlocks it at the end, and SlideOut hides it instead.
 */
#include "game/ui/screens/popup/SidePanelSlide.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITweens.h"
#include "game/ui/UIManager.h"
#include "game/ui/ViewBase.h"

namespace dm::game::popup {

namespace {

// Moves the panel to `x` as an offset from where it stands, on real time (the lobby's
// popups must move whatever the game's time scale).
Tween MovePanelTo(Transform* panel, float x, float seconds) {
  // The offset is measured at the call: from x 30 to a target of 100 it is 70. The panel must
  // therefore be at its starting place beforehand.
  return DOLocalMoveX(panel, x - panel->localPosition().x, seconds).SetRelative().SetUpdate(true);
}

}  // namespace

void SlideIn(ViewBase* view, Transform* panel, Graphic* background, float seconds) {
  // A call during a running slide is ignored entirely, so two tweens never compete for the panel.
  if (view == nullptr || panel == nullptr || Tweens::IsTweening(panel)) return;
  view->SetLockButton(true);
  // Placed off screen before MovePanelTo measures the distance.
  panel->SetLocalPosition({kPanelHiddenX, 0.0f, 0.0f});
  Ref<ViewBase> self(view);
  MovePanelTo(panel, kPanelShownX, seconds).OnComplete([self] {
    if (ViewBase* v = self.get()) v->SetLockButton(false);
  });
  if (background != nullptr) {
    background->color = Color{0.0f, 0.0f, 0.0f, 0.0f};
    DOFade(background, kBackgroundAlpha, seconds).SetUpdate(true);
  }
}

void SlideOut(ViewBase* view, Transform* panel, Graphic* background, float seconds) {
  if (view == nullptr || panel == nullptr || Tweens::IsTweening(panel)) return;
  view->SetLockButton(true);
  Ref<ViewBase> self(view);
  MovePanelTo(panel, kPanelHiddenX, seconds).OnComplete([self] {
    // Hiding waits for the end, so the way out stays visible.
    if (ViewBase* v = self.get()) UIManager::Instance()->Hide(v->viewName(), false);
  });
  if (background != nullptr) DOFade(background, 0.0f, seconds).SetUpdate(true);
}

}  // namespace dm::game::popup
