// The pause popup over a real game: its switches show and write the device settings, the
// layout choice reaches the driving controls, leaving and restarting ask first, and
// continuing or the back key resume the game.
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/AdsService.h"
#include "game/audio/AudioManager.h"
#include "game/platform/AdmobManager.h"
#include "game/progress/MainManager.h"
#include "game/screens/popup/PopupTestSupport.h"
#include "game/screens/result/ResultTestSupport.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/TextManager.h"
#include "game/ui/screens/MessagePopupType.h"
#include "game/vehicle/ControlPrefs.h"
#include "engine/ui/Text.h"

namespace dm::game {
namespace {

using testing::ResultTest;

// Fixture that opens the pause popup from a running game. The switches act on the settings shared
// through MainManager, so a test sets the values it depends on before opening.
class PauseTest : public ResultTest {
 protected:
  // Starts a game and pauses it through the game's own action, so the popup gets the options that
  // the game passes. The mode matters: a stage stops the clock, a race does not.
  GamePausePopup* OpenPause(GameMode mode = GameMode::GM_STAGE) {
    StartGame(mode, 6);
    view->RunGameAction(GameAction::GA_PAUSE);
    GamePausePopup* popup = Pause();
    EXPECT_NE(popup, nullptr);
    EXPECT_TRUE(UIManager::Instance()->IsTopView("GamePausePopup"));
    return popup;
  }
  static Toggle* ToggleOf(ViewBase* popup, const std::string& name) { return WidgetAs<Toggle>(popup, name); }
  // Reads the file anew on each call, so it shows what the last flip saved.
  std::string SavedSettings() const { return ReadData("/Json/hardwareInfo.json"); }
};

TEST_F(PauseTest, TheSwitchesShowTheSettingsAndTheLanguagePictures) {
  HardWareInfo& settings = MainManager::Instance()->GetHardWareInfo();
  settings.sound_bgm = false;
  settings.sound_eff = true;
  // The stored layouts count from 0 and the switches from 1, so controlType 1 must light Toggle2.
  settings.controlType = 1;
  GamePausePopup* popup = OpenPause();
  EXPECT_FALSE(ToggleOf(popup, "btnBgm")->isOn());
  EXPECT_TRUE(ToggleOf(popup, "btnEff")->isOn());
  EXPECT_FALSE(ToggleOf(popup, "Toggle1")->isOn());
  EXPECT_TRUE(ToggleOf(popup, "Toggle2")->isOn());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // Each switch has two pictures: the background shows the "off" state and the checkmark laid over
  // it shows the "on" state. Both come from the language's folder.
  auto* background = popup->transform()->Find("imgPopup/btnBgm/Background")->gameObject()->GetComponent<Image>();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->sprite()->resourcePath(), "Sprites/04_language/en/option/pause_btn_bgm_off");
  auto* check = popup->transform()->Find("imgPopup/btnEff/Background/Checkmark")->gameObject()->GetComponent<Image>();
  EXPECT_EQ(check->sprite()->resourcePath(), "Sprites/04_language/en/option/pause_btn_effect_on");
}

// A flip has three effects to keep together: the live volume, the setting in memory and the saved
// file. Closing the popup is not needed for any of them.
TEST_F(PauseTest, TurningEffectsOffSilencesThemAtOnceAndIsSaved) {
  GamePausePopup* popup = OpenPause();
  ToggleOf(popup, "btnEff")->SetIsOn(false);
  EXPECT_EQ(AudioManager::Instance()->VolumeSFX, 0.0f);
  EXPECT_FALSE(MainManager::Instance()->GetHardWareInfo().sound_eff);
  EXPECT_NE(SavedSettings().find("\"sound_eff\":false"), std::string::npos) << SavedSettings();

  ToggleOf(popup, "btnBgm")->SetIsOn(false);
  EXPECT_FALSE(MainManager::Instance()->GetHardWareInfo().sound_bgm);
  EXPECT_NE(SavedSettings().find("\"sound_bgm\":false"), std::string::npos);
  ToggleOf(popup, "btnEff")->SetIsOn(true);
  EXPECT_EQ(AudioManager::Instance()->VolumeSFX, 1.0f);
}

TEST_F(PauseTest, TheSecondLayoutIsSavedAndTheControlsAreMirroredAfterContinuing) {
  MainManager::Instance()->GetHardWareInfo().controlType = 0;
  GamePausePopup* popup = OpenPause();
  Transform* pedals = view->transform()->FindDeep("btnBreakAccel");
  ASSERT_NE(pedals, nullptr);
  // Taken with layout 0 active, so the mirrored position is simply the negated x and no screen
  // size enters the check.
  const float before = pedals->localPosition().x;

  ToggleOf(popup, "Toggle2")->SetIsOn(true);
  // The layout switches exclude each other, so choosing one turns the previous one off without a
  // second press.
  EXPECT_FALSE(ToggleOf(popup, "Toggle1")->isOn());
  EXPECT_EQ(MainManager::Instance()->GetControlType(), 1);
  EXPECT_NE(SavedSettings().find("\"controlType\":1"), std::string::npos);

  Press(popup, "btnYes");
  EXPECT_EQ(Pause(), nullptr);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(UIManager::Instance()->IsTopView("GameView"));
  // The controls are compared only after the popup has closed and a frame of the game has run.
  Frames(1);
  EXPECT_FLOAT_EQ(pedals->localPosition().x, -before);

  // Back to the first layout the same way.
  view->RunGameAction(GameAction::GA_PAUSE);
  // Pause() is asked again because the first popup was closed by btnYes; the old pointer may not
  // be the open one.
  ToggleOf(Pause(), "Toggle1")->SetIsOn(true);
  EXPECT_EQ(MainManager::Instance()->GetControlType(), 0);
}

// The third switch stores controlType 2. In the game this layout shows pnlSteer in place of
// imgHandle, and the two must not be visible together.
TEST_F(PauseTest, TheSteeringButtonLayoutSitsBesideTheOtherTwoAndIsSavedWithThem) {
  MainManager::Instance()->GetHardWareInfo().controlType = 0;
  GamePausePopup* popup = OpenPause();
  ToggleOf(popup, "Toggle3")->SetIsOn(true);
  EXPECT_FALSE(ToggleOf(popup, "Toggle1")->isOn());
  EXPECT_NE(SavedSettings().find("\"controlType\":2"), std::string::npos) << SavedSettings();
  Press(popup, "btnYes");
  Frames(1);
  EXPECT_TRUE(view->transform()->FindDeep("pnlSteer")->gameObject()->activeSelf());
  EXPECT_FALSE(view->transform()->FindDeep("imgHandle")->gameObject()->activeSelf());

  // Opened again, the popup shows the third layout chosen; the first two still work.
  view->RunGameAction(GameAction::GA_PAUSE);
  EXPECT_TRUE(ToggleOf(Pause(), "Toggle3")->isOn());
  ToggleOf(Pause(), "Toggle2")->SetIsOn(true);
  EXPECT_EQ(MainManager::Instance()->GetControlType(), 1);
  EXPECT_FALSE(ToggleOf(Pause(), "Toggle3")->isOn());
}

TEST_F(PauseTest, SizeAndOpacityStepWithinTheirRangeAndTheSwitchesAreKept) {
  GamePausePopup* popup = OpenPause();
  // Finds a widget by its path below imgPopup, since names such as btnUp and lblValue occur in
  // more than one panel. A wrong path is reported with its text.
  auto in = [popup](const std::string& path) {
    Transform* t = popup->transform()->Find("imgPopup/" + path);
    EXPECT_NE(t, nullptr) << path;
    return t != nullptr ? t->gameObject() : nullptr;
  };
  auto press = [&](const char* path, int times) {
    for (int i = 0; i < times; ++i) in(path)->GetComponent<Button>()->Press();
  };
  auto value = [&](const char* panel) { return in(std::string(panel) + "/lblValue")->GetComponent<Text>()->text; };
  EXPECT_EQ(value("pnlScale"), "100 %");
  // Deliberately more presses than the way from 100 to 150 needs, so the extra ones test the
  // limit. The button at the limit also becomes non-interactable.
  press("pnlScale/btnUp", 8);
  EXPECT_EQ(ControlPrefs::Scale(), 150) << "never above 150 %";
  EXPECT_EQ(value("pnlScale"), "150 %");
  EXPECT_FALSE(in("pnlScale/btnUp")->GetComponent<Button>()->interactable());
  press("pnlScale/btnDown", 9);
  EXPECT_EQ(ControlPrefs::Scale(), 80) << "never below 80 %";
  press("pnlOpacity/btnDown", 9);
  EXPECT_EQ(ControlPrefs::Opacity(), ControlPrefs::kMinOpacity);
  EXPECT_EQ(value("pnlOpacity"), "40 %");

  ToggleOf(popup, "btnSensor")->SetIsOn(false);
  ToggleOf(popup, "btnRumble")->SetIsOn(false);
  EXPECT_FALSE(ControlPrefs::SensorSound());
  EXPECT_FALSE(ControlPrefs::Rumble());
  // Kept across runs: the preferences file holds them.
  Preferences::Close();
  // The preferences were just closed, so these values have to come from the file and not from
  // memory.
  EXPECT_EQ(ControlPrefs::Scale(), 80);
  EXPECT_FALSE(ControlPrefs::SensorSound());
  Press(popup, "btnYes");
  view->RunGameAction(GameAction::GA_PAUSE);
  EXPECT_FALSE(ToggleOf(Pause(), "btnSensor")->isOn());
  EXPECT_FALSE(ToggleOf(Pause(), "btnRumble")->isOn());
}

TEST_F(PauseTest, LeavingAndRestartingAskFirstAndNoChangesNothing) {
  // One row per button that leaves the game, with the question it must ask.
  struct Case {
    const char* button;
    TextList text;
  };
  for (const Case c : {Case{"btnExit", TextList::GAME_END}, Case{"btnRetry", TextList::GAME_RESTART}}) {
    SCOPED_TRACE(c.button);
    ResetGame();
    // With the count at the end of the review list no request for a review is due, so the only
    // MessagePopup is the question tested here.
    MainManager::Instance()->GetUserInfo().reviewCount = static_cast<int>(MetaInfo::ReviewStageList.size());
    GamePausePopup* popup = OpenPause();
    Press(popup, c.button);
    ASSERT_EQ(ShowCount("MessagePopup"), 1);
    EXPECT_EQ(Option<MessagePopupType>("MessagePopup", "type"), MessagePopupType::MP_TYPE_YESNO);
    EXPECT_EQ(Option<std::string>("MessagePopup", "msg"), TextManager::Instance()->GetText(c.text));
    EXPECT_TRUE(Option<bool>("MessagePopup", "ads"));
    EXPECT_EQ(Pause(), popup);  // stays open under the question

    // The question's view is closed first and its recorded answer is then run by hand, in place of
    // a press on its button.
    UIManager::Instance()->Hide("MessagePopup", false);
    CallOption("MessagePopup", "no");
    EXPECT_TRUE(UIManager::Instance()->IsTopView("GamePausePopup"));
    EXPECT_FALSE(SceneLoader::Instance()->loading());
    // After "no" the game must still be frozen under the pause popup, just as before the question.
    EXPECT_EQ(Time::timeScale(), 0.0f);

    Press(popup, c.button);
    UIManager::Instance()->Hide("MessagePopup", false);
    CallOption("MessagePopup", "yes");
    EXPECT_TRUE(SceneLoader::Instance()->loading());
    // Lets the load that "yes" started run on before the next case resets the game.
    rt_.RunFrames(20, kFrame);
  }
}

TEST_F(PauseTest, TheRectangleAdShowsOutsideRacesAndGoesWhenThePopupCloses) {
  bool adShown = false;
  // The fake ads write into the local flag through its address. They are installed before
  // initAdmob, and removed at the end so that nothing keeps the pointer to the flag.
  AdsService::SetCurrent(std::make_unique<testing::FakeAds>(&adShown));
  AdmobManager::Instance()->initAdmob();
  GamePausePopup* popup = OpenPause();
  EXPECT_TRUE(adShown);
  Press(popup, "btnYes");
  EXPECT_FALSE(adShown);

  ResetGame();
  // In a race the ad must not appear on opening, and closing must not bring it up either.
  popup = OpenPause(GameMode::GM_MULTI);
  EXPECT_FALSE(adShown);
  Press(popup, "btnYes");
  EXPECT_FALSE(adShown);
  AdsService::SetCurrent(nullptr);
}

TEST_F(PauseTest, TheBackKeyResumesAndARacesPauseKeepsItsOptions) {
  GamePausePopup* popup = OpenPause();
  EXPECT_FALSE(popup->isMultiMode());
  // The press and the release each get a frame of their own, so the key is seen going down once
  // and is not left held for later tests.
  Input::InjectKey(Key::Escape, true);
  Frames(1);
  Input::InjectKey(Key::Escape, false);
  Frames(1);
  EXPECT_EQ(Pause(), nullptr);
  EXPECT_EQ(Time::timeScale(), 1.0f);

  ResetGame();
  popup = OpenPause(GameMode::GM_MULTI);
  EXPECT_TRUE(popup->isMultiMode());
  // The other player's race goes on, so pausing one must leave the time scale at 1, unlike in a
  // stage.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Press(popup, "btnYes");
  EXPECT_EQ(Pause(), nullptr);
}

}  // namespace
}  // namespace dm::game
