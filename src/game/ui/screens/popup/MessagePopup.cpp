/*
 * Shows a message and passes the player's answer to the caller's callback. Initialize merges the
 * options into the stored fields, and Refresh then sets the panel position, the visible buttons
 * and the text from them. Each button handler ends in CloseWith, while the back key has its own
 * path that picks the callback by message type. On both paths the popup is hidden before the
 * callback runs.
 */
#include "game/ui/screens/popup/MessagePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/popup/PopupWidgets.h"

namespace dm::game {

using popup::Bind;
using popup::Find;

void MessagePopup::SetChild() {
  const Transform* root = transform();
  Ref<MessagePopup> self(this);
  auto on = [self](void (MessagePopup::*handler)()) {
    return [self, handler] {
      if (MessagePopup* p = self.get()) (p->*handler)();
    };
  };
  _imgBg = Find<Image>(root, "imgBg");
  _imgPopup = Find<Image>(root, "imgPopup");
  // Falls back to the view's root so the lookups still work without the panel.
  const Transform* panel = _imgPopup ? _imgPopup->transform() : root;
  _lblText = Find<Text>(panel, "lblText");
  _btnNo = Find<Button>(panel, "btnNo");
  _btnYes = Find<Button>(panel, "btnYes");
  _btnYes2 = Find<Button>(panel, "btnYes2");
  Bind(_btnNo.get(), on(&MessagePopup::OnClickNo));
  Bind(_btnYes.get(), on(&MessagePopup::OnClickYes));
  Bind(_btnYes2.get(), on(&MessagePopup::OnClickYes2));
}

void MessagePopup::Initialize(const Options& options) {
  SetChild();
  // An absent key leaves its field unchanged.
  options.TryGet("type", _type);
  options.TryGet("msg", _message);
  options.TryGet("ads", _midAds);
  options.TryGet("yes", _yesCallback);
  options.TryGet("no", _noCallback);
  options.TryGet("ok", _okCallback);
  Refresh();
}

void MessagePopup::Refresh() {
  if (Image* panel = _imgPopup.get()) {
    // The position is set on every showing, so a shift made for an ad does not carry over: x is
    // 298 with ads and 0 without, and y stays 80.
    panel->transform()->SetLocalPosition({_midAds ? kAdsOffsetX : 0.0f, kPanelY, 0.0f});
  }
  // Each type sets all three buttons, because the reused popup may still show those of the other
  // type.
  if (_type == MessagePopupType::MP_TYPE_OK) {
    popup::SetActive(_btnYes2.get(), true);
    popup::SetActive(_btnYes.get(), false);
    popup::SetActive(_btnNo.get(), false);
  } else if (_type == MessagePopupType::MP_TYPE_YESNO) {
    popup::SetActive(_btnYes2.get(), false);
    popup::SetActive(_btnYes.get(), true);
    popup::SetActive(_btnNo.get(), true);
  }
  if (Text* label = _lblText.get()) label->text = _message;
}

void MessagePopup::CloseWith(LambdaFunc callback) {
  // Hiding comes first: the callback may show this same popup again, and hiding afterwards would
  // close the new message.
  UIManager::Instance()->Hide(GetViewName(), false);
  if (callback) callback();
}

void MessagePopup::OnClickNo() {
  if (!CanHandle()) return;
  MyUtils::PlayClickAction(popup::TransformOf(_btnNo.get()));
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  Log::Info("OnClickNo");
  CloseWith(_noCallback);
}

void MessagePopup::OnClickYes() {
  if (!CanHandle()) return;
  MyUtils::PlayClickAction(popup::TransformOf(_btnYes.get()));
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  Log::Info("OnClickYes");
  CloseWith(_yesCallback);
}

void MessagePopup::OnClickYes2() {
  if (!CanHandle()) return;
  MyUtils::PlayClickAction(popup::TransformOf(_btnYes2.get()));
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  Log::Info("OnClickYes2");
  CloseWith(_okCallback);
}

void MessagePopup::BackKeyAction() {
  // The back key answers the message as its safe button: "no" for a question, "ok" for a notice.
  if (_type == MessagePopupType::MP_TYPE_YESNO) {
    // The member is copied because the callback may open a new message, and Initialize would then
    // overwrite `_noCallback` while it is running.
    const LambdaFunc no = _noCallback;
    UIManager::Instance()->Hide(GetViewName(), false);
    MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
    if (no) no();
  } else if (_type == MessagePopupType::MP_TYPE_OK) {
    // Copied for the same reason as the "no" callback.
    const LambdaFunc ok = _okCallback;
    UIManager::Instance()->Hide(GetViewName(), false);
    MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
    if (ok) ok();
  }
}

}  // namespace dm::game
