/*
 * Shows the player's gold and shields and sells the offers on its buttons. Initialize looks up the
 * widgets and binds their handlers through SetChild, then takes the exit callback and fills the
 * labels. Purchases are left to MainManager, and Refresh reads the totals back afterwards, so the
 * popup keeps no amounts of its own. The close button runs the exit callback before hiding the
 * view, while the back key hides first and then runs it.
 */
#include "game/ui/screens/shop/ShopPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/MainManager.h"
#include "game/ui/TextManager.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/shop/ShopWidgets.h"

namespace dm::game {

void ShopPopup::SetChild() {
  const Transform* root = transform();
  _imgBg = shop::Find<Image>(root, "imgBg");
  Transform* popup = shop::Child(root, "imgPopup");
  _imgPopup = shop::Find<Image>(root, "imgPopup");
  _imgTitle = shop::Find<Image>(popup, "imgTitle");
  _btnClose = shop::Find<Button>(popup, "btnClose");
  _imgGold = shop::Find<Image>(popup, "imgGold");
  _lblGold = shop::Find<Text>(shop::Child(popup, "imgGold"), "lblGold");
  Transform* panel = shop::Child(popup, "ItemPanel");
  _objItemPanel = panel != nullptr ? panel->gameObject() : nullptr;
  _imgItem = shop::Find<Image>(panel, "imgItem");
  _lblItem = shop::Find<Text>(shop::Child(panel, "imgItem"), "lblItem");
  _lblItemText = shop::Find<Text>(shop::Child(panel, "btnItem1"), "lblItemText");

  // The handlers capture a Ref and test it at click time instead of holding a raw this, so a click
  // that finds the popup gone does nothing.
  Ref<ShopPopup> self(this);
  shop::Bind(_btnClose.get(), [self] {
    if (ShopPopup* shopPopup = self.get()) shopPopup->OnClickClose();
  });
  for (int k = 0; k < kOfferCount; ++k) {
    // Button names count from 1 and offers from 0: k = 0 finds "btnItem1" and its click calls
    // OnClickItem(0).
    _btnItem[k] = shop::Find<Button>(panel, "btnItem" + std::to_string(k + 1));
    shop::Bind(_btnItem[k].get(), [self, k] {
      if (ShopPopup* shopPopup = self.get()) shopPopup->OnClickItem(k);
    });
  }
}

void ShopPopup::Initialize(const Options& options) {
  SetChild();
  options.TryGet("exit", _exitCallback);
  Refresh();
}

void ShopPopup::Refresh() {
  MainManager* main = MainManager::Instance();
  if (Text* gold = _lblGold.get()) gold->text = std::to_string(main->GetUserGold());
  if (Text* held = _lblItem.get()) held->text = std::to_string(main->GetItem(0));
  if (GameObject* panel = _objItemPanel.get()) panel->SetActive(true);
  if (Text* info = _lblItemText.get()) {
    TextManager* texts = TextManager::Instance();
    info->text = texts->GetText(TextList::ITEM_INFO) + "\n" + texts->GetText(TextList::ITEM_INFO2);
  }
}

void ShopPopup::OnClickItem(int offer) {
  if (!CanHandle()) return;
  Log::Info("OnClickItem" + std::to_string(offer + 1));
  // This check must come before _btnItem is indexed, since the array has exactly kOfferCount
  // slots; offer 3 is logged as "OnClickItem4" and goes no further.
  if (offer < 0 || offer >= kOfferCount) return;
  MyUtils::PlayClickAction(shop::TransformOf(_btnItem[offer].get()));
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  // MainManager checks the price against the gold; a refused purchase changes nothing.
  MainManager::Instance()->BuyItem(offer);
  Refresh();
}

void ShopPopup::OnClickClose() {
  if (!CanHandle()) return;
  Log::Info("OnClickClose");
  MyUtils::PlayClickAction(shop::TransformOf(_btnClose.get()));
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  // The callback may open another view (the lobby's refresh, the game resuming).
  const LambdaFunc exit = _exitCallback;
  // The local copy keeps the function valid while it runs, even if the callback replaces or
  // destroys the member it came from.
  if (exit) exit();
  UIManager::Instance()->Hide(GetViewName(), false);
}

void ShopPopup::BackKeyAction() {
  UIManager::Instance()->Hide(GetViewName(), false);
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  const LambdaFunc exit = _exitCallback;
  if (exit) exit();
}

}  // namespace dm::game
