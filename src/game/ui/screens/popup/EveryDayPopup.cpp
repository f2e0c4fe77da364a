/*
 * Looks up the notice's widgets and closes it from its button or the back key. Initialize runs
 * SetChild, which fills the references and binds the button; both ways out end in Close, which
 * plays the sound and hides the view.
 */
#include "game/ui/screens/popup/EveryDayPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/popup/PopupWidgets.h"

namespace dm::game {

using popup::Find;

void EveryDayPopup::SetChild() {
  const Transform* root = transform();
  _imgBg = Find<Image>(root, "imgBg");
  _imgPopup = Find<Image>(root, "imgPopup");
  // Without the panel picture the widgets are looked up from the popup's own root.
  const Transform* panel = _imgPopup ? _imgPopup->transform() : root;
  _imgTitle = Find<Image>(panel, "imgTitle");
  _btnYes2 = Find<Button>(panel, "btnYes2");
  _imgGold = Find<Image>(panel, "imgGold");
  _lblGold = Find<Text>(panel, "lblGold");
  Ref<EveryDayPopup> self(this);
  popup::Bind(_btnYes2.get(), [self] {
    if (EveryDayPopup* p = self.get()) p->OnClickYes2();
  });
}

// The gold label keeps what the template holds.
void EveryDayPopup::Initialize(const Options& /*options*/) { SetChild(); }

void EveryDayPopup::OnClickYes2() {
  if (!CanHandle()) return;
  MyUtils::PlayClickAction(popup::TransformOf(_btnYes2.get()));
  Log::Info("OnClickYes2");
  Close();
}

// Skips the CanHandle check that the button handler makes.
void EveryDayPopup::BackKeyAction() { Close(); }

void EveryDayPopup::Close() {
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  UIManager::Instance()->Hide(GetViewName(), false);
}

}  // namespace dm::game
