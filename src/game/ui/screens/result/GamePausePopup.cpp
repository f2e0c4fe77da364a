/*
 * Runs the pause popup of a game: sound switches, choice of controls, size and opacity of the
 * controls, and the ways to continue, restart or leave. Initialize takes the caller's callbacks
 * from the options and shows the stored settings, and each handler then writes its change at once,
 * so there is nothing to confirm on closing. Leaving and restarting first ask through
 * MessagePopup, while continuing hides the popup and then calls the continue callback. Outside
 * multi mode an ad is shown next to the popup, and each way out switches it off again.
 */
#include "game/ui/screens/result/GamePausePopup.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/audio/AudioManager.h"
#include "game/platform/AdmobManager.h"
#include "game/progress/MainManager.h"
#include "game/ui/TextManager.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/MessagePopupType.h"
#include "game/ui/screens/result/ResultCaptions.h"
#include "game/ui/screens/result/ResultWidgets.h"
#include "game/vehicle/ControlPrefs.h"
#include "game/vehicle/ControlValues.h"

namespace dm::game {

using result::FindWidget;

namespace {

constexpr const char* kEngineSound = "Sounds/SFX/Sn1";

// The handler type is a template parameter, so the bool-taking member functions can be passed
// directly. The listener holds a Ref and asks it for the popup when the switch changes, so nothing
// is called once the Ref yields null.
template <class Handler>
void BindToggle(Toggle* toggle, GamePausePopup* popup, Handler handler) {
  // A layout without this switch is accepted; its setting just cannot be changed here.
  if (toggle == nullptr) return;
  Ref<GamePausePopup> self(popup);
  toggle->onValueChanged.SetListener([self, handler](bool isOn) {
    if (GamePausePopup* p = self.get()) (p->*handler)(isOn);
  });
}

// The same arrangement as BindToggle, for handlers without an argument.
void BindButton(Button* button, GamePausePopup* popup, void (GamePausePopup::*handler)()) {
  if (button == nullptr) return;
  Ref<GamePausePopup> self(popup);
  button->onClick.SetListener([self, handler] {
    if (GamePausePopup* p = self.get()) (p->*handler)();
  });
}

}  // namespace

// Widgets are found by their path from the root. The path matters because pnlScale and pnlOpacity
// both contain a btnDown, a btnUp and an lblValue, and only the parent tells them apart. Moving an
// object in the template means changing its path here.
void GamePausePopup::SetChild() {
  const Transform* root = transform();
  _imgBg = FindWidget<Image>(root, "imgBg");
  _imgPopup = FindWidget<Image>(root, "imgPopup");
  _btnBgm = FindWidget<Toggle>(root, "imgPopup/btnBgm");
  _background = FindWidget<Image>(root, "imgPopup/btnBgm/Background");
  _checkmark = FindWidget<Image>(root, "imgPopup/btnBgm/Background/Checkmark");
  _btnEff = FindWidget<Toggle>(root, "imgPopup/btnEff");
  _background2 = FindWidget<Image>(root, "imgPopup/btnEff/Background");
  _checkmark2 = FindWidget<Image>(root, "imgPopup/btnEff/Background/Checkmark");
  _btnExit = FindWidget<Button>(root, "imgPopup/btnExit");
  _btnRetry = FindWidget<Button>(root, "imgPopup/btnRetry");
  _btnYes = FindWidget<Button>(root, "imgPopup/btnYes");
  _togglePanel = FindWidget<ToggleGroup>(root, "imgPopup/TogglePanel");
  _toggle1 = FindWidget<Toggle>(root, "imgPopup/TogglePanel/Toggle1");
  _toggle2 = FindWidget<Toggle>(root, "imgPopup/TogglePanel/Toggle2");
  _toggle3 = FindWidget<Toggle>(root, "imgPopup/TogglePanel/Toggle3");
  _btnSensor = FindWidget<Toggle>(root, "imgPopup/btnSensor");
  _btnRumble = FindWidget<Toggle>(root, "imgPopup/btnRumble");
  _btnScaleDown = FindWidget<Button>(root, "imgPopup/pnlScale/btnDown");
  _btnScaleUp = FindWidget<Button>(root, "imgPopup/pnlScale/btnUp");
  _lblScale = FindWidget<Text>(root, "imgPopup/pnlScale/lblValue");
  _btnOpacityDown = FindWidget<Button>(root, "imgPopup/pnlOpacity/btnDown");
  _btnOpacityUp = FindWidget<Button>(root, "imgPopup/pnlOpacity/btnUp");
  _lblOpacity = FindWidget<Text>(root, "imgPopup/pnlOpacity/lblValue");

  BindToggle(_btnBgm.get(), this, &GamePausePopup::OnClickBgm);
  BindToggle(_btnEff.get(), this, &GamePausePopup::OnClickEff);
  BindToggle(_toggle1.get(), this, &GamePausePopup::OnClickController1);
  BindToggle(_toggle2.get(), this, &GamePausePopup::OnClickController2);
  BindToggle(_toggle3.get(), this, &GamePausePopup::OnClickController3);
  BindToggle(_btnSensor.get(), this, &GamePausePopup::OnClickSensor);
  BindToggle(_btnRumble.get(), this, &GamePausePopup::OnClickRumble);
  BindButton(_btnScaleDown.get(), this, &GamePausePopup::OnClickScaleDown);
  BindButton(_btnScaleUp.get(), this, &GamePausePopup::OnClickScaleUp);
  BindButton(_btnOpacityDown.get(), this, &GamePausePopup::OnClickOpacityDown);
  BindButton(_btnOpacityUp.get(), this, &GamePausePopup::OnClickOpacityUp);
  BindButton(_btnExit.get(), this, &GamePausePopup::OnClickExit);
  BindButton(_btnRetry.get(), this, &GamePausePopup::OnClickRetry);
  BindButton(_btnYes.get(), this, &GamePausePopup::OnClickYes);
}

// SetChild goes first, since the switches, labels and pictures below are reached through the
// references it fills.
void GamePausePopup::Initialize(const Options& options) {
  SetChild();
  options.TryGet("exit", _exitCallback);
  options.TryGet("retry", _retryCallback);
  options.TryGet("continue", _continueCallback);
  options.TryGet("multi", _isMultiMode);

  // Nothing in this class starts the sound again, so that is up to whoever resumes the game.
  AudioManager::Instance()->StopSFX(kEngineSound);

  // The switches show the settings as they are; setting them is not a change by the player.
  const HardWareInfo& settings = MainManager::Instance()->GetHardWareInfo();
  if (Toggle* bgm = _btnBgm.get()) bgm->SetIsOnWithoutNotify(settings.sound_bgm);
  if (Toggle* eff = _btnEff.get()) eff->SetIsOnWithoutNotify(settings.sound_eff);
  // The stored type is compared with the same three values that OnClickController1 to
  // OnClickController3 write, so both places must change together. Setting the toggles without
  // notice keeps those handlers from writing the settings again.
  if (Toggle* one = _toggle1.get()) one->SetIsOnWithoutNotify(settings.controlType == 0);
  if (Toggle* two = _toggle2.get()) two->SetIsOnWithoutNotify(settings.controlType == 1);
  if (Toggle* three = _toggle3.get()) three->SetIsOnWithoutNotify(settings.controlType == CONTROL_STEER_BUTTONS);
  // The sensor sound and the rumble come from ControlPrefs and not from the hardware settings,
  // which is why their handlers do not call WriteHardInfo.
  if (Toggle* sensor = _btnSensor.get()) sensor->SetIsOnWithoutNotify(ControlPrefs::SensorSound());
  if (Toggle* rumble = _btnRumble.get()) rumble->SetIsOnWithoutNotify(ControlPrefs::Rumble());
  ShowControlValues();

  SetLanguagePictures();
  // Only the showing depends on the mode. The ways out switch the ad off without asking for the
  // mode.
  if (!_isMultiMode) AdmobManager::Instance()->middleOnlyView(true);
}

// The off picture goes on the switch's background and the on picture on the checkmark, which lies
// below the background in the hierarchy. Each image is tested on its own, so a missing one does
// not stop the others.
void GamePausePopup::SetLanguagePictures() {
  const std::string base = "Sprites/04_language/" + result::LanguageFolder(MainManager::Instance()->language) + "/option/";
  if (Image* image = _background.get()) image->SetSpritePath(base + "pause_btn_bgm_off");
  if (Image* image = _checkmark.get()) image->SetSpritePath(base + "pause_btn_bgm_on");
  if (Image* image = _background2.get()) image->SetSpritePath(base + "pause_btn_effect_off");
  if (Image* image = _checkmark2.get()) image->SetSpritePath(base + "pause_btn_effect_on");
}

// ---- Switches ---------------------------------------------------------------------------

void GamePausePopup::OnClickBgm(bool isOn) {
  if (!CanHandle()) return;
  Log::Info("OnClickBgm");
  MainManager::Instance()->SetAudioBgm(isOn);
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
}

void GamePausePopup::OnClickEff(bool isOn) {
  if (!CanHandle()) return;
  Log::Info("OnClickEff");
  MainManager* main = MainManager::Instance();
  // Changes the shared settings in place; WriteHardInfo below then stores them.
  main->GetHardWareInfo().sound_eff = isOn;
  AudioManager* audio = AudioManager::Instance();
  const float volume = isOn ? 1.0f : 0.0f;
  // The exact comparison works because the volume wanted here is just 0 or 1, and it saves a call
  // when the volume is already right. It comes before the click sound, so that click follows the
  // new setting.
  if (audio->VolumeSFX != volume) audio->SetVolumeSFX(volume);
  main->WriteHardInfo();
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
}

// Common end of the three controller handlers. It does not ask CanHandle itself, so callers must
// have done so.
void GamePausePopup::SetControlType(int type) {
  MainManager* main = MainManager::Instance();
  main->GetHardWareInfo().controlType = type;
  main->WriteHardInfo();
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
}

void GamePausePopup::OnClickController1(bool isOn) {
  // Only switching on counts. A toggle that loses the selection reports false, and without this
  // test it would store its own type over the newly chosen one.
  if (!CanHandle() || !isOn) return;
  Log::Info("OnClickController1");
  SetControlType(0);
}

void GamePausePopup::OnClickController2(bool isOn) {
  if (!CanHandle() || !isOn) return;
  Log::Info("OnClickController2");
  SetControlType(1);
}

void GamePausePopup::OnClickController3(bool isOn) {
  if (!CanHandle() || !isOn) return;
  Log::Info("OnClickController3");
  SetControlType(CONTROL_STEER_BUTTONS);
}

void GamePausePopup::OnClickSensor(bool isOn) {
  if (!CanHandle()) return;
  Log::Info("OnClickSensor");
  // Goes straight to ControlPrefs, from where Initialize reads it at the next opening.
  ControlPrefs::SetSensorSound(isOn);
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
}

void GamePausePopup::OnClickRumble(bool isOn) {
  if (!CanHandle()) return;
  Log::Info("OnClickRumble");
  ControlPrefs::SetRumble(isOn);
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
}

// ---- Size and opacity of the controls ---------------------------------------------------

void GamePausePopup::ShowControlValues() {
  // Both values are read from ControlPrefs and not kept in the popup, so the labels show what is
  // really set: a scale of 80 appears as "80 %".
  if (Text* label = _lblScale.get()) label->text = std::to_string(ControlPrefs::Scale()) + " %";
  if (Text* label = _lblOpacity.get()) label->text = std::to_string(ControlPrefs::Opacity()) + " %";
  // A button that could not change the value any more is greyed out.
  if (Button* b = _btnScaleDown.get()) b->SetInteractable(ControlPrefs::Scale() > ControlPrefs::kMinScale);
  // The tests are strict, so at the maximum the up button goes grey while the down button stays
  // usable.
  if (Button* b = _btnScaleUp.get()) b->SetInteractable(ControlPrefs::Scale() < ControlPrefs::kMaxScale);
  if (Button* b = _btnOpacityDown.get()) b->SetInteractable(ControlPrefs::Opacity() > ControlPrefs::kMinOpacity);
  if (Button* b = _btnOpacityUp.get()) b->SetInteractable(ControlPrefs::Opacity() < ControlPrefs::kMaxOpacity);
}

// `by` carries the sign, and `handler` is only the name for the log. ShowControlValues must come
// after SetScale, because it reads the value back for the label and for greying out the buttons.
void GamePausePopup::StepScale(int by, const char* handler) {
  if (!CanHandle()) return;
  Log::Info(handler);
  ControlPrefs::SetScale(ControlPrefs::Scale() + by);
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  ShowControlValues();
}

// Follows the same order as StepScale, with the opacity value.
void GamePausePopup::StepOpacity(int by, const char* handler) {
  if (!CanHandle()) return;
  Log::Info(handler);
  ControlPrefs::SetOpacity(ControlPrefs::Opacity() + by);
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  ShowControlValues();
}

// The four handlers differ only in value, sign and log name; the step sizes come from
// ControlPrefs.
void GamePausePopup::OnClickScaleDown() { StepScale(-ControlPrefs::kScaleStep, "OnClickScaleDown"); }
void GamePausePopup::OnClickScaleUp() { StepScale(ControlPrefs::kScaleStep, "OnClickScaleUp"); }
void GamePausePopup::OnClickOpacityDown() { StepOpacity(-ControlPrefs::kOpacityStep, "OnClickOpacityDown"); }
void GamePausePopup::OnClickOpacityUp() { StepOpacity(ControlPrefs::kOpacityStep, "OnClickOpacityUp"); }

// ---- Buttons ----------------------------------------------------------------------------

void GamePausePopup::AskThenRun(Button* pressed, const char* handler, bool leave) {
  // Serves both leaving and restarting; `leave` picks the question and the callback. Nothing is
  // ended here: the popup stays open beneath the question, and the work happens in `yes` when the
  // player agrees.
  if (!CanHandle()) return;
  Log::Info(handler);
  if (pressed != nullptr) MyUtils::PlayClickAction(pressed->transform());
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  Ref<GamePausePopup> self(this);
  LambdaFunc yes = [self, leave] {
    // Comes before the test for the popup, so the ad is switched off even if the popup no longer
    // exists when the answer arrives.
    AdmobManager::Instance()->middleOnlyView(false);
    GamePausePopup* popup = self.get();
    if (popup == nullptr) return;
    // Copied out of the popup before the call, so the function stays alive if running it destroys
    // the popup or replaces its callbacks. Hiding this popup is left to the callback.
    LambdaFunc callback = leave ? popup->_exitCallback : popup->_retryCallback;
    if (callback) callback();
  };
  // Does nothing, which leaves the player in the pause popup. It is still passed because
  // MessagePopup is reused and would otherwise keep the "no" action of an earlier message.
  LambdaFunc no = [] {};
  const TextList text = leave ? TextList::GAME_END : TextList::GAME_RESTART;
  UIManager::Instance()->Show("MessagePopup", Options{{"type", MessagePopupType::MP_TYPE_YESNO},
                                                      {"msg", TextManager::Instance()->GetText(text)},
                                                      {"ads", true},
                                                      {"yes", yes},
                                                      {"no", no}});
}

void GamePausePopup::OnClickExit() { AskThenRun(_btnExit.get(), "OnClickExit", true); }

void GamePausePopup::OnClickRetry() { AskThenRun(_btnRetry.get(), "OnClickRetry", false); }

// Continues the game without a question, hence the cancel sound. The ad is switched off before the
// popup hides.
void GamePausePopup::OnClickYes() {
  if (!CanHandle()) return;
  Log::Info("OnClickYes");
  if (Button* button = _btnYes.get()) MyUtils::PlayClickAction(button->transform());
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  AdmobManager::Instance()->middleOnlyView(false);
  Close();
}

// The callback is copied first and runs last, so the game resumes only after Hide was called and
// the call does not rely on the popup's members by then.
void GamePausePopup::Close() {
  LambdaFunc resume = _continueCallback;
  UIManager::Instance()->Hide(GetViewName(), false);
  if (resume) resume();
}

// Has the same result as the continue button: ad off, popup hidden, game resumed. No button was
// pressed, so there is no click animation, and the back key does not lead to the exit question.
void GamePausePopup::BackKeyAction() {
  AdmobManager::Instance()->middleOnlyView(false);
  LambdaFunc resume = _continueCallback;
  UIManager::Instance()->Hide(GetViewName(), false);
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  if (resume) resume();
}

}  // namespace dm::game
