#pragma once
// The pause popup: music and effects switches, the choice of the two control layouts
// (type 0 or the mirrored type 1), and leave, restart (each asked again first) and continue.
// The game's time stands still behind it except in a race; outside races it shows the
// rectangle ad.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Image;
class Toggle;
class ToggleGroup;
}  // namespace dm

namespace dm::game {

class GamePausePopup : public ViewBase {
  DM_COMPONENT(GamePausePopup)

 public:
  static const char* GetViewName() { return "GamePausePopup"; }

  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;

  void OnClickBgm(bool isOn);
  void OnClickEff(bool isOn);
  void OnClickController1(bool isOn);
  void OnClickController2(bool isOn);
  void OnClickExit();
  void OnClickRetry();
  void OnClickYes();

  bool isMultiMode() const { return _isMultiMode; }

 private:
  void SetLanguagePictures();
  void AskThenRun(Button* pressed, const char* handler, bool leave);
  void SetControlType(int type);
  void Close();

  Ref<Image> _imgBg;
  Ref<Image> _imgPopup;
  Ref<Toggle> _btnBgm;
  Ref<Image> _background;
  Ref<Image> _checkmark;
  Ref<Toggle> _btnEff;
  Ref<Image> _background2;
  Ref<Image> _checkmark2;
  Ref<Button> _btnExit;
  Ref<Button> _btnRetry;
  Ref<Button> _btnYes;
  Ref<ToggleGroup> _togglePanel;
  Ref<Toggle> _toggle1;
  Ref<Toggle> _toggle2;

  LambdaFunc _exitCallback;
  LambdaFunc _retryCallback;
  LambdaFunc _continueCallback;
  bool _isMultiMode = false;
};

}  // namespace dm::game
