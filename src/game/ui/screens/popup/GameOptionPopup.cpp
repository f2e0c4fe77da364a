/*
 * Runs the lobby's option panel. Initialize looks up the widgets, starts the slide-in, copies the
 * saved settings into the switches and fills the labels. After that each press arrives at its own
 * handler, which checks that the view may react, gives click feedback and then changes a setting,
 * opens another view or calls a PopupSupport function. Settings live in MainManager, so the popup
 * keeps only references to its widgets. A reward code is answered later through a static function
 * that needs no open panel.
 */
#include "game/ui/screens/popup/GameOptionPopup.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/platform/GameApplication.h"
#include "game/platform/GdprManager.h"
#include "game/progress/MainManager.h"
#include "game/ui/TextManager.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/MessagePopupType.h"
#include "game/ui/screens/popup/PopupLanguage.h"
#include "game/ui/screens/popup/PopupSupport.h"
#include "game/ui/screens/popup/PopupWidgets.h"
#include "game/ui/screens/popup/SidePanelSlide.h"

namespace dm::game {

using popup::Bind;
using popup::Find;

namespace {

// The granted gold of a reward-code reply; false for a text that is not a whole number.
bool ParseGold(const std::string& reply, int& gold) {
  // Trims blanks at both ends, then demands that the whole rest is one number. " 50\n" gives 50,
  // while "50 gold" fails because parsing stops at the inner blank. A minus sign is accepted, so
  // the caller must still look at the sign.
  const size_t first = reply.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  const size_t last = reply.find_last_not_of(" \t\r\n");
  const char* begin = reply.data() + first;
  // One past the last kept character, because from_chars takes a half-open range.
  const char* end = reply.data() + last + 1;
  auto [ptr, ec] = std::from_chars(begin, end, gold);
  // Both tests are needed: ec catches text without digits and values too large for int, ptr
  // catches leftover characters after a valid number.
  return ec == std::errc() && ptr == end;
}

// The picture belongs on the graphic the button tints. When that is missing or is not an Image,
// the Image on the button's own object is used instead, and without either the call changes
// nothing.
void SetButtonPicture(Button* button, const std::string& suffix) {
  if (button == nullptr) return;
  Image* image = dynamic_cast<Image*>(button->targetGraphic());
  if (image == nullptr) image = button->gameObject()->GetComponent<Image>();
  if (image != nullptr) image->SetSpritePath(popup::LanguageSprite(MainManager::Instance()->language, suffix));
}

// Off picture on the switch's background, on picture on its check graphic.
void SetSwitchPictures(Toggle* toggle, const std::string& offSuffix, const std::string& onSuffix) {
  if (toggle == nullptr) return;
  const LANGUAGE language = MainManager::Instance()->language;
  // The two graphics are tested separately, so a switch that has just one of them still gets that
  // picture.
  if (auto* background = dynamic_cast<Image*>(toggle->targetGraphic())) {
    background->SetSpritePath(popup::LanguageSprite(language, offSuffix));
  }
  if (auto* check = dynamic_cast<Image*>(toggle->graphic())) {
    check->SetSpritePath(popup::LanguageSprite(language, onSuffix));
  }
}

}  // namespace

// Fills the widget references and connects the handlers. The lambdas hold a Ref and ask it for the
// popup at the moment of the press, so a press that comes when the Ref yields null is ignored.
void GameOptionPopup::SetChild() {
  const Transform* root = transform();
  Ref<GameOptionPopup> self(this);
  auto on = [self](void (GameOptionPopup::*handler)()) {
    return [self, handler] {
      if (GameOptionPopup* p = self.get()) (p->*handler)();
    };
  };
  _btnBg = Find<Button>(root, "btnBg");
  _imgPopup = Find<RawImage>(root, "imgPopup");
  // Without imgPopup the search for the other widgets starts at the view's root, so they can still
  // be found by name.
  const Transform* panel = _imgPopup ? _imgPopup->transform() : root;
  _lblVersion = Find<Text>(panel, "lblVersion");
  _lblSoundLic = Find<Text>(panel, "lblSoundLic");
  _btnGameOption = Find<Button>(panel, "btnGameOption");
  _btnBgm = Find<Toggle>(panel, "btnBgm");
  _btnEff = Find<Toggle>(panel, "btnEff");
  _btnFacebook = Find<Button>(panel, "btnFacebook");
  _btnYoutube = Find<Button>(panel, "btnYoutube");
  _btnReward = Find<Button>(panel, "btnReward");
  // Looked up below the reward button, since the label belongs to it. Without the button the
  // lookup is skipped, and so is a second warning from Find.
  _lblReward = _btnReward ? Find<Text>(_btnReward->transform(), "lblReward") : nullptr;
  _btnReview = Find<Button>(panel, "btnReview");
  _btnHelp = Find<Button>(panel, "btnHelp");
  _btnShare = Find<Button>(panel, "btnShare");
  _btnGdpr = Find<Button>(panel, "btnGdpr");

  Bind(_btnBg.get(), on(&GameOptionPopup::OnClickBg));
  Bind(_btnGameOption.get(), on(&GameOptionPopup::OnClickGameOption));
  Bind(_btnFacebook.get(), on(&GameOptionPopup::OnClickFacebook));
  Bind(_btnYoutube.get(), on(&GameOptionPopup::OnClickYoutube));
  Bind(_btnReward.get(), on(&GameOptionPopup::OnClickReward));
  Bind(_btnReview.get(), on(&GameOptionPopup::OnClickReview));
  Bind(_btnHelp.get(), on(&GameOptionPopup::OnClickHelp));
  Bind(_btnShare.get(), on(&GameOptionPopup::OnClickShare));
  Bind(_btnGdpr.get(), on(&GameOptionPopup::OnClickGdpr));
  // The switches pass their new state to the handler, so they cannot use `on`, which wraps
  // handlers without arguments.
  Bind(_btnBgm.get(), [self](bool isOn) {
    if (GameOptionPopup* p = self.get()) p->OnClickBgm(isOn);
  });
  Bind(_btnEff.get(), [self](bool isOn) {
    if (GameOptionPopup* p = self.get()) p->OnClickEff(isOn);
  });
}

// SetChild has to come first: the slide, the pictures and the switches below all work on the
// references it fills. Pictures and captions are set here too, so they follow the language in
// force at this call.
void GameOptionPopup::Initialize(const Options& /*options*/) {
  SetChild();
  // The Image on the btnBg object is what darkens, so one object both dims the lobby and takes the
  // click that closes the panel.
  Image* background = _btnBg ? _btnBg->gameObject()->GetComponent<Image>() : nullptr;
  popup::SlideIn(this, popup::TransformOf(_imgPopup.get()), background, _aniTime);
  SetLanguageImages();
  MainManager* main = MainManager::Instance();
  // The switches show the saved settings; setting them must not count as the player's flip.
  if (Toggle* bgm = _btnBgm.get()) bgm->SetIsOnWithoutNotify(main->GetHardWareInfo().sound_bgm);
  if (Toggle* eff = _btnEff.get()) eff->SetIsOnWithoutNotify(main->GetHardWareInfo().sound_eff);
  // Each opening shows the other of the two social pages.
  main->ChangeSocialMedia();
  // Must follow ChangeSocialMedia, because Refresh reads socialMedia to decide which of the two
  // page buttons is visible.
  Refresh();
}

// Each suffix begins with a slash and is joined to the language folder. In English the music
// switch gets "Sprites/04_language/en/option/pause_btn_bgm_off" as its off picture.
void GameOptionPopup::SetLanguageImages() {
  SetSwitchPictures(_btnBgm.get(), "/option/pause_btn_bgm_off", "/option/pause_btn_bgm_on");
  SetSwitchPictures(_btnEff.get(), "/option/pause_btn_effect_off", "/option/pause_btn_effect_on");
  SetButtonPicture(_btnYoutube.get(), "/option/slide_connect_youtube");
  SetButtonPicture(_btnFacebook.get(), "/option/slide_connect_facebook");
  SetButtonPicture(_btnHelp.get(), "/option/slide_help");
  SetButtonPicture(_btnReview.get(), "/option/slide_review");
  SetButtonPicture(_btnReward.get(), "/option/slide_reward");
  SetButtonPicture(_btnShare.get(), "/option/slide_share");

  using popup::Caption;
  using popup::SetCaption;
  SetCaption(_btnBgm.get(), Caption::Music);
  SetCaption(_btnEff.get(), Caption::Effects);
  SetCaption(_btnYoutube.get(), Caption::Youtube);
  SetCaption(_btnFacebook.get(), Caption::Facebook);
  SetCaption(_btnHelp.get(), Caption::Help);
  SetCaption(_btnReview.get(), Caption::Review);
  SetCaption(_btnReward.get(), Caption::RewardCode);
  SetCaption(_btnShare.get(), Caption::Share);
  SetCaption(_btnGdpr.get(), Caption::Privacy);
  // The panel's heading sits in a label of its own, so the default label name "lblCaption" is
  // replaced here.
  SetCaption(_imgPopup.get(), Caption::Settings, "lblTitle");
}

// Brings the parts that depend on current state up to date and leaves the switches and pictures
// alone.
void GameOptionPopup::Refresh() {
  MainManager* main = MainManager::Instance();
  popup::SetActive(_btnGdpr.get(), GdprManager::Instance()->isGDPROptionBtnOn);
  // 0 shows the YouTube button and 1 the Facebook button. They share one value, so both are never
  // visible together.
  popup::SetActive(_btnYoutube.get(), main->socialMedia == 0);
  popup::SetActive(_btnFacebook.get(), main->socialMedia == 1);
  // The player sees the same id that OnClickReward sends along with a code.
  if (Text* reward = _lblReward.get()) reward->text = main->uuid;
  if (Text* version = _lblVersion.get()) version->text = GameApplication::version();
  if (Text* licence = _lblSoundLic.get()) licence->text = TextManager::Instance()->GetText(TextList::SOUND_LIC);
  popup::SetActive(_btnShare.get(), true);
}

// ---- Closing ----------------------------------------------------------------------------

void GameOptionPopup::BackKeyAction() {
  // The lock is held while the panel slides, so the back key does nothing until the movement has
  // ended. No button was pressed, hence the null argument, which skips the click animation.
  if (_lockButton) return;
  Close(nullptr);
}

void GameOptionPopup::OnClickBg() {
  if (!CanHandle()) return;
  Log::Info("OnClickBg");
  Close(_btnBg.get());
}

void GameOptionPopup::OnClickGameOption() {
  if (!CanHandle()) return;
  Log::Info("OnClickGameOption");
  Close(_btnGameOption.get());
}

// Shared end of the back key, the background and the panel's own button. There is no Hide call
// here because SlideOut hides the view once the panel has left the screen; hiding earlier would
// cut the movement off.
void GameOptionPopup::Close(Button* pressed) {
  if (pressed != nullptr) MyUtils::PlayClickAction(pressed->transform());
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  Image* background = _btnBg ? _btnBg->gameObject()->GetComponent<Image>() : nullptr;
  popup::SlideOut(this, popup::TransformOf(_imgPopup.get()), background, _aniTime);
}

// ---- Switches ---------------------------------------------------------------------------

void GameOptionPopup::OnClickBgm(bool isOn) {
  if (!CanHandle()) return;
  MainManager::Instance()->SetAudioBgm(isOn);
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
}

void GameOptionPopup::OnClickEff(bool isOn) {
  if (!CanHandle()) return;
  MainManager* main = MainManager::Instance();
  // Changes the shared settings record in place. WriteHardInfo has to come after this, or the old
  // value would be written.
  main->GetHardWareInfo().sound_eff = isOn;
  // Set before the click sound below, so that click already follows the new choice.
  AudioManager::Instance()->SetVolumeSFX(isOn ? 1.0f : 0.0f);
  main->WriteHardInfo();
  // Silent when effects were just switched off.
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
}

// ---- Links ------------------------------------------------------------------------------

bool GameOptionPopup::PressButton(Button* button) {
  // A false result means the press was refused without sound or animation, and the handler must
  // return at once. A null button costs only the animation; the press still counts.
  if (!CanHandle()) return false;
  if (button != nullptr) MyUtils::PlayClickAction(button->transform());
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  return true;
}

void GameOptionPopup::OnClickFacebook() {
  if (!PressButton(_btnFacebook.get())) return;
  Log::Info("OnClickFacebook");
  PopupSupport::Get().openFacebook();
}

void GameOptionPopup::OnClickYoutube() {
  if (!PressButton(_btnYoutube.get())) return;
  Log::Info("OnClickYoutube");
  PopupSupport::Get().openYoutube();
}

void GameOptionPopup::OnClickReview() {
  if (!PressButton(_btnReview.get())) return;
  Log::Info("OnClickReview");
  PopupSupport::Get().openStorePage(MainManager::Instance()->packageName);
}

void GameOptionPopup::OnClickHelp() {
  if (!PressButton(_btnHelp.get())) return;
  Log::Info("OnClickHelp");
  PopupSupport::Get().openHelp();
}

void GameOptionPopup::OnClickShare() {
  if (!PressButton(_btnShare.get())) return;
  Log::Info("OnClickShare");
  PopupSupport::Get().share(kShareTitle, MainManager::Instance()->packageName);
}

void GameOptionPopup::OnClickGdpr() {
  if (!PressButton(_btnGdpr.get())) return;
  Log::Info("OnClickGdpr");
  // Opened by view name, and this panel is not closed for it.
  UIManager::Instance()->Show("GdprPopup");
}

void GameOptionPopup::OnClickReward() {
  if (!PressButton(_btnReward.get())) return;
  const std::string& uuid = MainManager::Instance()->uuid;
  GameObject* anchor = GameObject::Find("btnReward");
  Log::Info(uuid);
  // The answer is credited even when the player has closed the panel meanwhile: the
  // server counts the gold as paid once the game confirms it.
  PopupSupport::Get().openRewardCode(anchor, PopupSupport::CatalogueNumber(), uuid,
                                     [](const std::string& reply) { OnRewardReply(reply); });
  Log::Info("OnClickReward");
}

// Sorts the reply into three cases. Text that is no number is only logged, "0" or a negative
// number shows the failure message, and "500" adds 500 gold and opens the reward popup.
void GameOptionPopup::OnRewardReply(const std::string& reply) {
  Log::Info(reply);
  int gold = 0;
  if (!ParseGold(reply, gold)) {
    Log::Warning("Reward code reply is not a number: \"" + reply + "\"; dropped");
    return;
  }
  // Handed to both popups as their "ok" action. The function is tested first because
  // PopupSupport's entries can be replaced, also by an empty one.
  const LambdaFunc refreshLobby = [] {
    if (PopupSupport::Get().refreshLobby) PopupSupport::Get().refreshLobby();
  };
  // The default reward call also sends "0" when no answer came, so that case ends in this message
  // too.
  if (gold <= 0) {
    UIManager::Instance()->Show("MessagePopup", Options{{"type", MessagePopupType::MP_TYPE_OK},
                                                        {"msg", TextManager::Instance()->GetText(TextList::REWARD_FAIL2)},
                                                        {"ads", true},
                                                        {"ok", refreshLobby}});
    return;
  }
  MainManager* main = MainManager::Instance();
  // The gold is added and written before the popup opens, so the reward does not depend on the
  // player pressing OK.
  main->AddGold(gold);
  main->WriteUserInfo(true);
  UIManager::Instance()->Show("RewardPopup", Options{{"title", TextManager::Instance()->GetText(TextList::REWARD_SUCCESS)},
                                                     {"gold", gold},
                                                     {"ok", refreshLobby}});
}

}  // namespace dm::game
