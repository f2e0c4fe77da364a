#pragma once
// "Do you want to quit?" from the lobby: no (stay), more games, yes (quit). The rectangle
// ad shows beside it while it is open.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Image;
class Text;
}  // namespace dm

namespace dm::game {

class ExitGamePopup : public ViewBase {
  DM_COMPONENT(ExitGamePopup)

 public:
  static const char* GetViewName() { return "ExitGamePopup"; }

  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;

  void OnClickNo();
  void OnClickMore();
  void OnClickYes();

 private:
  void Stay();

  Ref<Image> _imgBg;
  Ref<Image> _imgPopup;
  Ref<Text> _lblText;
  Ref<Button> _btnNo;
  Ref<Button> _btnMore;
  Ref<Button> _btnYes;
};

}  // namespace dm::game
