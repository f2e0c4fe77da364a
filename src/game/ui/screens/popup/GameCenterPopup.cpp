/*
 * Shows the play-services side panel, which slides in over the current view and out again.
 * Initialize binds the buttons, starts the slide, dresses the buttons for the current language and
 * then lets Refresh choose which of them are visible. Presses follow two routes: the background
 * and the title button end in Close, while the service buttons pass PressButton and then call
 * GPGSManager or open the link-code popup, leaving the panel up.
 */
#include "game/ui/screens/popup/GameCenterPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/GPGSManager.h"
#include "game/platform/CloudSave.h"
#include "game/platform/LinkCodePopup.h"
#include "game/progress/MainManager.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/popup/PopupLanguage.h"
#include "game/ui/screens/popup/PopupWidgets.h"
#include "game/ui/screens/popup/SidePanelSlide.h"

namespace dm::game {

using popup::Bind;
using popup::Find;

namespace {

// Builds the picture path from the player's language and the suffix, then sets the caption. A
// button without an Image still gets its caption; a null button is skipped.
void Dress(Button* button, const std::string& suffix, popup::Caption caption) {
  if (button == nullptr) return;
  const LANGUAGE language = MainManager::Instance()->language;
  if (Image* image = button->gameObject()->GetComponent<Image>()) {
    image->SetSpritePath(popup::LanguageSprite(language, suffix));
  }
  popup::SetCaption(button, caption);
}

}  // namespace

void GameCenterPopup::SetChild() {
  const Transform* root = transform();
  Ref<GameCenterPopup> self(this);
  // The handlers are bound through a Ref, so a click that comes after the panel has gone finds
  // null and is dropped.
  auto on = [self](void (GameCenterPopup::*handler)()) {
    return [self, handler] {
      if (GameCenterPopup* p = self.get()) (p->*handler)();
    };
  };
  _btnBg = Find<Button>(root, "btnBg");
  _imgPopup = Find<Image>(root, "imgPopup");
  const Transform* panel = _imgPopup ? _imgPopup->transform() : root;
  _btnGameCenter = Find<Button>(panel, "btnGameCenter");
  _btnAchieve = Find<Button>(panel, "btnAchieve");
  _btnLeader = Find<Button>(panel, "btnLeader");
  _btnSignIn = Find<Button>(panel, "btnSignIn");
  _btnSignOut = Find<Button>(panel, "btnSignOut");
  _btnLink = Find<Button>(panel, "btnLink");
  Bind(_btnBg.get(), on(&GameCenterPopup::OnClickBg));
  Bind(_btnGameCenter.get(), on(&GameCenterPopup::OnClickGameCenter));
  Bind(_btnAchieve.get(), on(&GameCenterPopup::OnClickAchieve));
  Bind(_btnLeader.get(), on(&GameCenterPopup::OnClickLeader));
  Bind(_btnSignIn.get(), on(&GameCenterPopup::OnClickSignIn));
  Bind(_btnSignOut.get(), on(&GameCenterPopup::OnClickSignOut));
  Bind(_btnLink.get(), on(&GameCenterPopup::OnClickLink));
}

void GameCenterPopup::Initialize(const Options& /*options*/) {
  SetChild();
  // The slide takes the background's Image along with the panel. It lies on the btnBg object
  // itself, and stays null when that button is missing.
  Image* background = _btnBg ? _btnBg->gameObject()->GetComponent<Image>() : nullptr;
  popup::SlideIn(this, popup::TransformOf(_imgPopup.get()), background, _aniTime);
  SetLanguageImages();
  Refresh();
}

// The sign-in and sign-out buttons are both dressed here, whichever one Refresh then shows, so a
// later switch between them needs no new picture or caption.
void GameCenterPopup::SetLanguageImages() {
  using popup::Caption;
  Dress(_btnAchieve.get(), "/side/slide_achieve", Caption::Achievements);
  Dress(_btnLeader.get(), "/side/slide_leader", Caption::Leaderboards);
  Dress(_btnSignIn.get(), "/side/slide_signin", Caption::SignIn);
  Dress(_btnSignOut.get(), "/side/slide_signout", Caption::SignOut);
  popup::SetCaption(_btnLink.get(), Caption::LinkDevice);
  popup::SetCaption(_imgPopup.get(), Caption::PlayServices, "lblTitle");
}

// Sign-in and sign-out exclude each other: exactly one is active, by the signIn flag at the time
// of the call. The link button depends on CloudSave::Online() alone, so it can show while the
// player is signed out.
void GameCenterPopup::Refresh() {
  const bool signedIn = MainManager::Instance()->signIn;
  popup::SetActive(_btnSignIn.get(), !signedIn);
  popup::SetActive(_btnSignOut.get(), signedIn);
  popup::SetActive(_btnLink.get(), CloudSave::Online());
}

void GameCenterPopup::BackKeyAction() {
  // A locked panel ignores the back key, so Close is not started from here while the lock is set.
  if (_lockButton) return;
  // Null because no button was pressed: Close then skips the press animation but still plays the
  // cancel sound.
  Close(nullptr);
}

void GameCenterPopup::OnClickBg() {
  if (!CanHandle()) return;
  Log::Info("OnClickBg");
  Close(_btnBg.get());
}

void GameCenterPopup::OnClickGameCenter() {
  if (!CanHandle()) return;
  Log::Info("OnClickGameCenter");
  Close(_btnGameCenter.get());
}

// Does not test CanHandle or the lock itself; its callers do that first. It uses the same _aniTime
// as the slide in, so both directions take equally long.
void GameCenterPopup::Close(Button* pressed) {
  if (pressed != nullptr) MyUtils::PlayClickAction(pressed->transform());
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  Image* background = _btnBg ? _btnBg->gameObject()->GetComponent<Image>() : nullptr;
  popup::SlideOut(this, popup::TransformOf(_imgPopup.get()), background, _aniTime);
}

// Returns false without sound or animation when the view cannot take input, and the handlers then
// stop at once. A null button loses only its animation.
bool GameCenterPopup::PressButton(Button* button) {
  if (!CanHandle()) return false;
  if (button != nullptr) MyUtils::PlayClickAction(button->transform());
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  return true;
}

void GameCenterPopup::OnClickAchieve() {
  if (!PressButton(_btnAchieve.get())) return;
  Log::Info("OnClickAchieve");
  GPGSManager::Instance()->showAchievements();
}

void GameCenterPopup::OnClickLeader() {
  if (!PressButton(_btnLeader.get())) return;
  Log::Info("OnClickLeader");
  GPGSManager::Instance()->showLeaderboards();
}

void GameCenterPopup::OnClickSignIn() {
  if (!PressButton(_btnSignIn.get())) return;
  Log::Info("OnClickSignIn");
  GPGSManager::Instance()->SignIn(GPGSManager::kSignInNone, nullptr);
}

void GameCenterPopup::OnClickLink() {
  if (!PressButton(_btnLink.get())) return;
  Log::Info("OnClickLink");
  // The link popup opens on top, and this panel is not closed, so it is still there underneath.
  UIManager::Instance()->Show(LinkCodePopup::GetViewName());
}

void GameCenterPopup::OnClickSignOut() {
  if (!PressButton(_btnSignOut.get())) return;
  Log::Info("OnClickSignOut");
  GPGSManager::Instance()->SignOut();
}

}  // namespace dm::game
