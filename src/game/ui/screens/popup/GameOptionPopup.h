#pragma once
// The option panel of the lobby: music and effect switches, the version and sound-licence
// lines, and the links (the maker's social page, store review, help, share, reward codes,
// consent settings). It slides in from the left over a darkening background.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Image;
class RawImage;
class Text;
class Toggle;
}  // namespace dm

namespace dm::game {

class GameOptionPopup : public ViewBase {
  DM_COMPONENT(GameOptionPopup)

 public:
  static const char* GetViewName() { return "GameOptionPopup"; }
  static constexpr const char* kShareTitle = "Draymarch";

  void SetChild() override;
  void Initialize(const Options& options) override;
  void Refresh();
  void BackKeyAction() override;

  void OnClickBg();
  void OnClickGameOption();
  void OnClickBgm(bool isOn);
  void OnClickEff(bool isOn);
  void OnClickFacebook();
  void OnClickYoutube();
  void OnClickReward();
  void OnClickReview();
  void OnClickHelp();
  void OnClickShare();
  void OnClickGdpr();

  float aniTime() const { return _aniTime; }

 private:
  void Close(Button* pressed);
  // The top-view and lock checks, the click animation on `button` and the default click.
  bool PressButton(Button* button);
  void SetLanguageImages();
  static void OnRewardReply(const std::string& reply);

  Ref<Button> _btnBg;
  Ref<RawImage> _imgPopup;
  Ref<Text> _lblVersion;
  Ref<Text> _lblSoundLic;
  Ref<Button> _btnGameOption;
  Ref<Toggle> _btnBgm;
  Ref<Toggle> _btnEff;
  Ref<Button> _btnFacebook;
  Ref<Button> _btnYoutube;
  Ref<Button> _btnReward;
  Ref<Text> _lblReward;
  Ref<Button> _btnReview;
  Ref<Button> _btnHelp;
  Ref<Button> _btnShare;
  Ref<Button> _btnGdpr;
  float _aniTime = 0.5f;
};

}  // namespace dm::game
