#pragma once
// Shows gold the player received (a reward code): a title, the amount and one OK button.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Image;
class Text;
}  // namespace dm

namespace dm::game {

class RewardPopup : public ViewBase {
  DM_COMPONENT(RewardPopup)

 public:
  static const char* GetViewName() { return "RewardPopup"; }

  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;
  void OnClickYes2();

 private:
  void Close();

  Ref<Image> _imgBg;
  Ref<Image> _imgPopup;
  Ref<Text> _lblTitle;
  Ref<Button> _btnYes2;
  Ref<Image> _imgGold;
  Ref<Text> _lblGold;
  LambdaFunc _okCallback;
};

}  // namespace dm::game
