#pragma once
// The play-services panel of the lobby: achievements, leaderboards, and sign-in or
// sign-out by the current state. It slides in from the left over a darkening background.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Image;
}  // namespace dm

namespace dm::game {

class GameCenterPopup : public ViewBase {
  DM_COMPONENT(GameCenterPopup)

 public:
  static const char* GetViewName() { return "GameCenterPopup"; }

  void SetChild() override;
  void Initialize(const Options& options) override;
  // Also called by the bridge when a sign-in or sign-out arrives while this is on top.
  void Refresh();
  void BackKeyAction() override;

  void OnClickBg();
  void OnClickGameCenter();
  void OnClickAchieve();
  void OnClickLeader();
  void OnClickSignIn();
  void OnClickSignOut();
  // With a services server: the popup that moves the progress to another device.
  void OnClickLink();

  float aniTime() const { return _aniTime; }

 private:
  void Close(Button* pressed);
  bool PressButton(Button* button);
  void SetLanguageImages();

  Ref<Button> _btnBg;
  Ref<Image> _imgPopup;
  Ref<Button> _btnGameCenter;
  Ref<Button> _btnAchieve;
  Ref<Button> _btnLeader;
  Ref<Button> _btnSignIn;
  Ref<Button> _btnSignOut;
  Ref<Button> _btnLink;
  float _aniTime = 0.5f;
};

}  // namespace dm::game
