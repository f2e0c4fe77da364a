#pragma once
// The pause popup: music, effects, parking-sensor beep and rumble switches, the choice of
// the control layouts (type 0, the mirrored type 1, or type 2 with steering buttons), the
// controls' size and opacity, and leave, restart (each asked again first) and continue.
// The game's time stands still behind it except in a race; outside races it shows the
// rectangle ad.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Image;
class Text;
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
  void OnClickController3(bool isOn);
  void OnClickSensor(bool isOn);
  void OnClickRumble(bool isOn);
  void OnClickScaleDown();
  void OnClickScaleUp();
  void OnClickOpacityDown();
  void OnClickOpacityUp();
  void OnClickExit();
  void OnClickRetry();
  void OnClickYes();

  bool isMultiMode() const { return _isMultiMode; }

 private:
  void SetLanguagePictures();
  void AskThenRun(Button* pressed, const char* handler, bool leave);
  void SetControlType(int type);
  void StepScale(int by, const char* handler);
  void StepOpacity(int by, const char* handler);
  void ShowControlValues();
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
  Ref<Toggle> _toggle3;
  Ref<Toggle> _btnSensor;
  Ref<Toggle> _btnRumble;
  Ref<Button> _btnScaleDown;
  Ref<Button> _btnScaleUp;
  Ref<Text> _lblScale;
  Ref<Button> _btnOpacityDown;
  Ref<Button> _btnOpacityUp;
  Ref<Text> _lblOpacity;

  LambdaFunc _exitCallback;
  LambdaFunc _retryCallback;
  LambdaFunc _continueCallback;
  bool _isMultiMode = false;
};

}  // namespace dm::game
