/*
 * Displays an amount of gold that the caller has already credited; nothing here changes the
 * balance. Initialize fills in the title and amount, and both the OK button and the back key
 * finish in Close, which hides the popup and then runs the "ok" callback.
 */
#include "game/ui/screens/popup/RewardPopup.h"

#include <string>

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

void RewardPopup::SetChild() {
  const Transform* root = transform();
  _imgBg = Find<Image>(root, "imgBg");
  _imgPopup = Find<Image>(root, "imgPopup");
  const Transform* panel = _imgPopup ? _imgPopup->transform() : root;
  _lblTitle = Find<Text>(panel, "lblTitle");
  _btnYes2 = Find<Button>(panel, "btnYes2");
  _imgGold = Find<Image>(panel, "imgGold");
  _lblGold = Find<Text>(panel, "lblGold");
  Ref<RewardPopup> self(this);
  popup::Bind(_btnYes2.get(), [self] {
    if (RewardPopup* p = self.get()) p->OnClickYes2();
  });
}

void RewardPopup::Initialize(const Options& options) {
  SetChild();
  std::string title;
  // Without a "title" option, or without the label, the text already shown stays. The amount below
  // follows the same rule.
  if (options.TryGet("title", title) && _lblTitle) _lblTitle->text = title;
  int gold = 0;
  if (options.TryGet("gold", gold) && _lblGold) _lblGold->text = std::to_string(gold);
  options.TryGet("ok", _okCallback);
}

void RewardPopup::OnClickYes2() {
  if (!CanHandle()) return;
  MyUtils::PlayClickAction(popup::TransformOf(_btnYes2.get()));
  Log::Info("OnClickYes2");
  Close();
}

void RewardPopup::BackKeyAction() { Close(); }

void RewardPopup::Close() {
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  // Copied before hiding so the call does not depend on the member, which a new Initialize may
  // overwrite.
  const LambdaFunc ok = _okCallback;
  UIManager::Instance()->Hide(GetViewName(), false);
  if (ok) ok();
}

}  // namespace dm::game
