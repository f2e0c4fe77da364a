#pragma once
// The general message: a text with one confirm button (OK) or yes and no. The hidden popup
// is reused, so options left out keep what the previous message set. With "ads" the panel
// moves aside for the rectangle ad.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/ViewBase.h"
#include "game/ui/screens/MessagePopupType.h"

namespace dm {
class Button;
class Image;
class Text;
}  // namespace dm

namespace dm::game {

class MessagePopup : public ViewBase {
  DM_COMPONENT(MessagePopup)

 public:
  static const char* GetViewName() { return "MessagePopup"; }
  static constexpr float kPanelY = 80.0f;
  static constexpr float kAdsOffsetX = 298.0f;

  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;

  void OnClickNo();
  void OnClickYes();
  void OnClickYes2();

  MessagePopupType type() const { return _type; }
  const std::string& message() const { return _message; }
  bool midAds() const { return _midAds; }

 private:
  void Refresh();
  // Hides the popup, then calls `callback` (copied first: it may open a new message).
  void CloseWith(LambdaFunc callback);

  Ref<Image> _imgBg;
  Ref<Image> _imgPopup;
  Ref<Text> _lblText;
  Ref<Button> _btnNo;
  Ref<Button> _btnYes;
  Ref<Button> _btnYes2;

  bool _midAds = false;
  MessagePopupType _type = MessagePopupType::MP_TYPE_OK;
  std::string _message;
  LambdaFunc _yesCallback;
  LambdaFunc _noCallback;
  LambdaFunc _okCallback;
};

}  // namespace dm::game
