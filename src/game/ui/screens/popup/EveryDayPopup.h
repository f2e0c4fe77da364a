#pragma once
// A daily gift notice: a title picture, the gold of the gift and one OK button. Nothing in
// the game opens it yet; its content is the template's.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Image;
class Text;
}  // namespace dm

namespace dm::game {

class EveryDayPopup : public ViewBase {
  DM_COMPONENT(EveryDayPopup)

 public:
  static const char* GetViewName() { return "EveryDayPopup"; }

  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;
  void OnClickYes2();

 private:
  void Close();

  Ref<Image> _imgBg;
  Ref<Image> _imgPopup;
  Ref<Image> _imgTitle;
  Ref<Button> _btnYes2;
  Ref<Image> _imgGold;
  Ref<Text> _lblGold;
};

}  // namespace dm::game
