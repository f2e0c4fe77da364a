/*
 * Asks before quitting and shows the middle ad while the question is open. Initialize finds and
 * binds the buttons, then turns the ad on; from there the player stays through Stay, opens the
 * more-games page, or quits the application. The ad state lives in AdmobManager, not in this
 * popup, so the paths that leave for the lobby must switch it off themselves.
 */
#include "game/ui/screens/popup/ExitGamePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/platform/AdmobManager.h"
#include "game/platform/GameApplication.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/TextManager.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/popup/PopupLanguage.h"
#include "game/ui/screens/popup/PopupSupport.h"
#include "game/ui/screens/popup/PopupWidgets.h"

namespace dm::game {

using popup::Bind;
using popup::Find;

void ExitGamePopup::SetChild() {
  const Transform* root = transform();
  Ref<ExitGamePopup> self(this);
  // Wraps a member function in a callback that holds a Ref, so a click after the popup has gone
  // does nothing.
  auto on = [self](void (ExitGamePopup::*handler)()) {
    return [self, handler] {
      if (ExitGamePopup* p = self.get()) (p->*handler)();
    };
  };
  _imgBg = Find<Image>(root, "imgBg");
  _imgPopup = Find<Image>(root, "imgPopup");
  // If the panel is missing, its children are searched for from the popup's root.
  const Transform* panel = _imgPopup ? _imgPopup->transform() : root;
  _lblText = Find<Text>(panel, "lblText");
  _btnNo = Find<Button>(panel, "btnNo");
  _btnMore = Find<Button>(panel, "btnMore");
  _btnYes = Find<Button>(panel, "btnYes");
  Bind(_btnNo.get(), on(&ExitGamePopup::OnClickNo));
  Bind(_btnMore.get(), on(&ExitGamePopup::OnClickMore));
  Bind(_btnYes.get(), on(&ExitGamePopup::OnClickYes));
}

void ExitGamePopup::Initialize(const Options& /*options*/) {
  SetChild();
  AdmobManager::Instance()->middleOnlyView(true);
  if (Text* label = _lblText.get()) label->text = TextManager::Instance()->GetText(TextList::APP_EXIT);
  popup::SetCaption(_btnMore.get(), popup::Caption::MoreGames);
}

// Shared by the No button and the back key. The ad goes off before the view is hidden, so it does
// not remain over the lobby.
void ExitGamePopup::Stay() {
  AdmobManager::Instance()->middleOnlyView(false);
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  UIManager::Instance()->Hide(GetViewName(), false);
}

void ExitGamePopup::OnClickNo() {
  if (!CanHandle()) return;
  MyUtils::PlayClickAction(popup::TransformOf(_btnNo.get()));
  Log::Info("OnClickNo");
  Stay();
}

void ExitGamePopup::BackKeyAction() { Stay(); }

void ExitGamePopup::OnClickMore() {
  if (!CanHandle()) return;
  MyUtils::PlayClickAction(popup::TransformOf(_btnMore.get()));
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  Log::Info("OnClickMore");
  PopupSupport& support = PopupSupport::Get();
  // This branch returns before the ad is switched off, because the popup stays open behind the
  // store page.
  if (!support.moreGamesAvailable()) {
    // No more-games page on this device: the maker's page in the store instead.
    support.openDeveloperPage();
    return;
  }
  AdmobManager::Instance()->middleOnlyView(false);
  // The callback captures nothing from the popup, so it works even if the popup is gone when the
  // page closes. Sound effects are stopped before the lobby loads again.
  support.openMoreGames([] {
    AudioManager::Instance()->StopSFXAll();
    SceneLoader::Instance()->SceneLoad(SceneLoader::kMain, 0, GameMode::GM_STAGE, false);
  });
}

void ExitGamePopup::OnClickYes() {
  if (!CanHandle()) return;
  MyUtils::PlayClickAction(popup::TransformOf(_btnYes.get()));
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  Log::Info("OnClickYes");
  GameApplication::Quit();
}

}  // namespace dm::game
