#pragma once
// The shop: packs of shield items for gold. Each offer button sells one entry of
// MetaInfo::ItemList (item kind, count, price); the counts and prices on the buttons are
// part of the template. Opened over the lobby (gold, shop and garage) and over the game
// when the player runs out of shields or of gold for a continue.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Image;
class Text;
}  // namespace dm

namespace dm::game {

class ShopPopup : public ViewBase {
  DM_COMPONENT(ShopPopup)

 public:
  static const char* GetViewName() { return "ShopPopup"; }
  static constexpr int kOfferCount = 3;

  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;
  // Gold, the shields held and the item description.
  void Refresh();

  // Button handlers.
  void OnClickItem(int offer);
  void OnClickClose();

 private:
  Ref<Image> _imgBg;
  Ref<Image> _imgPopup;
  Ref<Image> _imgTitle;
  Ref<Button> _btnClose;
  Ref<Image> _imgGold;
  Ref<Text> _lblGold;
  Ref<GameObject> _objItemPanel;
  Ref<Image> _imgItem;
  Ref<Text> _lblItem;
  Ref<Text> _lblItemText;
  Ref<Button> _btnItem[kOfferCount];
  LambdaFunc _exitCallback = [] {};
};

}  // namespace dm::game
