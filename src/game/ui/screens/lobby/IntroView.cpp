/*
 * Times the start-up card with one tween sequence, then picks the next destination. Initialize
 * finds the pictures and starts the sequence, whose completion calls IntroEnd. Control then passes
 * the Korean agreement and the consent check before LoadLobby starts the ads and loads the lobby.
 * Callbacks that need the view hold it in a Ref and test it for null.
 */
#include "game/ui/screens/lobby/IntroView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "game/platform/AdmobManager.h"
#include "game/platform/GameApplication.h"
#include "game/platform/GdprManager.h"
#include "game/platform/SupportKit.h"
#include "game/progress/MainManager.h"
#include "game/ui/SceneLoader.h"

namespace dm::game {

void IntroView::SetChild() {
  Transform* bg = transform()->Find("imgBg");
  _imgBg = bg != nullptr ? bg->gameObject()->GetComponent<Image>() : nullptr;
  Transform* icon = bg != nullptr ? bg->Find("imgIcon") : nullptr;
  _imgIcon = icon != nullptr ? icon->gameObject()->GetComponent<Image>() : nullptr;
  if (_imgBg.get() == nullptr || _imgIcon.get() == nullptr) Log::Warning("IntroView: the template lacks imgBg/imgIcon");
}

void IntroView::Initialize(const Options& /*options*/) {
  SetChild();
  _ended = false;
  // If Initialize runs again while a card is still playing, the old sequence could otherwise
  // complete as well and end the new card early.
  if (_sequence) _sequence.Kill();
  Ref<IntroView> self(this);
  _sequence = Tweens::Sequence();
  _sequence.AppendInterval(kShowSeconds);
  if (Image* bg = _imgBg.get()) _sequence.Append(DOColor(bg, Color{0.0f, 0.0f, 0.0f, 1.0f}, kFadeSeconds));
  // Join runs this fade alongside the background's, so the whole card lasts 3.0 + 0.5 = 3.5
  // seconds, not 4.
  if (Image* icon = _imgIcon.get()) _sequence.Join(DOFade(icon, 0.0f, kFadeSeconds));
  _sequence.SetLink(gameObject()).OnComplete([self] {
    if (IntroView* view = self.get()) view->IntroEnd();
  });
}

void IntroView::OnDestroy() {
  if (_sequence) _sequence.Kill();
}

void IntroView::IntroEnd() {
  // Later calls do nothing until Initialize clears the flag, so one showing leads to one
  // hand-over.
  if (_ended) return;
  _ended = true;
  if (MainManager::Instance()->GetAgreeKr() || !SupportKit::NeedAgreeKr()) {
    AfterKoreanConsent();
    return;
  }
  Ref<IntroView> self(this);
  SupportKit::ShowAgreeKr(
      SupportKit::AgreeKrTitle(),
      [self] {
        // The answer is stored before the view is tested, so it is kept even if the view has gone
        // by then.
        MainManager::Instance()->SetAgreeKr(true);
        if (IntroView* view = self.get()) view->AfterKoreanConsent();
      },
      [] { GameApplication::Quit(); });
}

void IntroView::AfterKoreanConsent() {
  // A player in the consent area who has not answered yet goes to the consent scene, which
  // carries on to the lobby itself.
  if (GdprManager::Instance()->isGdprPopOn) {
    SceneLoader::Instance()->SceneLoad(kConsentScene, 0, GameMode::GM_STAGE, false);
    return;
  }
  // A returning player sees the maker's other games first; a new one goes straight in.
  if (!MainManager::Instance()->isFirstTime && SupportKit::IsMoreGamesAvailable()) {
    SupportKit::ShowMoreGames([] { LoadLobby(); });
    return;
  }
  LoadLobby();
}

void IntroView::LoadLobby() {
  AdmobManager::Instance()->initAdmob();
  SceneLoader::Instance()->SceneLoad(SceneLoader::kMain, 0, GameMode::GM_STAGE, false);
}

}  // namespace dm::game
