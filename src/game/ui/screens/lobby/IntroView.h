#pragma once
// The start-up card: the game's emblem for three seconds, a half-second fade to black, and
// then the hand-over to the consent scene, the more-games page or the lobby.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Image;
}

namespace dm::game {

class IntroView : public ViewBase {
  DM_COMPONENT(IntroView)

 public:
  static const char* GetViewName() { return "IntroView"; }
  static constexpr float kShowSeconds = 3.0f;
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr const char* kConsentScene = "TorvaneUtil/GdprManager/GdprScene";

  void SetChild() override;
  void Initialize(const Options& options) override;
  void OnDestroy() override;

  // Where the game goes after the intro.
  void IntroEnd();
  bool ended() const { return _ended; }

 private:
  void AfterKoreanConsent();
  // Ads on, then the lobby.
  static void LoadLobby();

  Ref<Image> _imgBg;
  Ref<Image> _imgIcon;
  Sequence _sequence;
  bool _ended = false;
};

}  // namespace dm::game
