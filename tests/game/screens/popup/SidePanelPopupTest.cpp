// The lobby's two side panels: sliding in and out under the button lock, the option
// panel's switches and links, reward codes, and the play-services buttons.
#include <memory>
#include <string>
#include <vector>

#include "engine/services/PlayServicesClient.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/GPGSManager.h"
#include "game/platform/BridgeViews.h"
#include "game/platform/GdprManager.h"
#include "game/platform/SupportKit.h"
#include "game/progress/MainManager.h"
#include "game/screens/popup/PopupTestSupport.h"
#include "game/ui/TextManager.h"
#include "game/ui/screens/popup/GameCenterPopup.h"
#include "game/ui/screens/popup/GameOptionPopup.h"
#include "game/ui/screens/popup/MessagePopup.h"
#include "game/ui/screens/popup/PopupLanguage.h"

namespace dm::game {
namespace {

// Fixture for both side panels. It keeps a pointer to the MainManager singleton, whose state
// outlives a test, so SetUp puts back the fields the expectations depend on. The 0.55 s used
// throughout is longer than one slide.
class SidePanelTest : public testing::PopupTest {
 protected:
  // Runs the base setup first, then selects English and sets socialMedia to 0. The alternation and
  // link tests count on that 0: the first opening turns it into 1.
  void SetUp() override {
    PopupTest::SetUp();
    main = MainManager::Instance();
    main->language = LANGUAGE::EN;
    main->socialMedia = 0;
  }
  // Returns while the panel is still sliding in and locked, which the tests of ignored input need.
  // A failed Show is reported but does not stop the test here.
  GameOptionPopup* OpenOption() {
    auto* popup = UIManager::Instance()->Show<GameOptionPopup>();
    EXPECT_NE(popup, nullptr);
    return popup;
  }
  // Waits out the slide and checks that the lock has gone, so a press that follows is not
  // swallowed by it.
  GameOptionPopup* OpenOptionAndWait() {
    GameOptionPopup* popup = OpenOption();
    Run(0.55f);
    EXPECT_FALSE(popup->lockButton());
    return popup;
  }
  // The x of the sliding board within its parent: -912 when it is out of view and -350 when it is
  // fully in.
  float PanelX(ViewBase* view) const { return Widget(view, "imgPopup")->localPosition().x; }
  // Reads the saved file again on each call, so a test sees what was written and not just what
  // MainManager holds in memory.
  std::string SavedHardInfo() const { return ReadData(FileManager::kHardInfoPath); }

  MainManager* main = nullptr;
};

// Takes both panels by view name through one full cycle: locked at the start, halfway, settled,
// sliding out, hidden, and shown again. The timings and end positions are therefore shared by the
// two popups.
TEST_F(SidePanelTest, BothPanelsSlideInLockedOverADarkeningBackgroundAndSlideOutBeforeHiding) {
  for (const std::string name : {"GameOptionPopup", "GameCenterPopup"}) {
    SCOPED_TRACE(name);
    ViewBase* popup = UIManager::Instance()->Show(name);
    ASSERT_NE(popup, nullptr);
    auto* background = WidgetAs<Graphic>(popup, "btnBg");
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(popup->lockButton());
    EXPECT_FLOAT_EQ(PanelX(popup), -912.0f);
    EXPECT_FLOAT_EQ(background->color.a, 0.0f);

    BackKey();  // mid-slide: ignored
    // A quarter of a second lands inside the movement. Strict bounds on both sides show that the
    // panel has left its start and has not arrived, so the back key above did not turn it round
    // either.
    Run(0.25f);
    EXPECT_GT(PanelX(popup), -912.0f);
    EXPECT_LT(PanelX(popup), -350.0f);
    // Brings the total to 0.55 s, past the end of the slide, so exact end values can be compared.
    Run(0.3f);
    EXPECT_FLOAT_EQ(PanelX(popup), -350.0f);
    EXPECT_NEAR(background->color.a, 0.9375f, 1e-4f);
    EXPECT_FALSE(popup->lockButton());
    EXPECT_TRUE(UIManager::Instance()->IsTopView(name));

    // Quiets what opening the panel may have started, so that the sound found next belongs to the
    // back key.
    Silence();
    BackKey();
    EXPECT_TRUE(Playing("Sounds/SFX/Sn6"));
    EXPECT_TRUE(popup->lockButton());
    Run(0.3f);
    EXPECT_TRUE(popup->gameObject()->activeSelf());  // still sliding out
    // The view may be deactivated and leave the stack only after the slide out has ended; at 0.3 s
    // it was still active, at 0.6 s it must be gone.
    Run(0.3f);
    EXPECT_FLOAT_EQ(PanelX(popup), -912.0f);
    EXPECT_NEAR(background->color.a, 0.0f, 1e-4f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(UIManager::Instance()->stackSize(), 0u);
    EXPECT_EQ(UIManager::Instance()->Show(name), popup);  // kept for reuse
    // Lets the reopened panel settle before it is hidden, so the next name in the loop starts with
    // no slide under way.
    Run(0.55f);
    UIManager::Instance()->Hide(name, false);
  }
}

// Both ways of closing are pressed twice. The second press comes at 0.25 s, and the panel must
// still be gone at 0.55 s, which would fail if that press had restarted the slide or opened the
// panel again.
TEST_F(SidePanelTest, TheBackgroundAndTheTabCloseAndASecondCloseStartsNothing) {
  for (const char* closer : {"btnBg", "btnGameOption"}) {
    SCOPED_TRACE(closer);
    GameOptionPopup* popup = OpenOptionAndWait();
    Press(popup, closer);
    Run(0.25f);
    Press(popup, closer);  // locked while moving
    Run(0.3f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(UIManager::Instance()->stackSize(), 0u);
  }
}

TEST_F(SidePanelTest, TheSwitchesShowTheSavedSettingsAndSaveWhatThePlayerFlips) {
  // Set before opening, because the popup copies the settings into its switches when it is shown.
  // The two values differ so that swapped switches would be noticed.
  main->GetHardWareInfo().sound_bgm = false;
  main->GetHardWareInfo().sound_eff = true;
  GameOptionPopup* popup = OpenOption();
  auto* bgm = WidgetAs<Toggle>(popup, "btnBgm");
  auto* eff = WidgetAs<Toggle>(popup, "btnEff");
  ASSERT_NE(bgm, nullptr);
  ASSERT_NE(eff, nullptr);
  EXPECT_FALSE(bgm->isOn());
  EXPECT_TRUE(eff->isOn());
  eff->SetIsOn(false);  // while sliding in: the lock keeps the setting
  EXPECT_TRUE(main->GetHardWareInfo().sound_eff);
  // The ignored flip left the switch itself off while the setting stayed on. This brings them back
  // in step without calling the handler, so that the next SetIsOn(false) is a real change.
  eff->SetIsOnWithoutNotify(true);
  Run(0.55f);

  Silence();
  eff->SetIsOn(false);
  EXPECT_FALSE(main->GetHardWareInfo().sound_eff);
  EXPECT_EQ(AudioManager::Instance()->VolumeSFX, 0.0f);
  // The file is checked as well as the memory, since the flip has to be saved at once. The
  // streamed text prints the file's content if the search fails.
  EXPECT_NE(SavedHardInfo().find("\"sound_eff\":false"), std::string::npos) << SavedHardInfo();
  EXPECT_FALSE(Playing("Sounds/SFX/Sn5"));  // effects just went off
  // Here the volume has to be back before the click is played, otherwise the click of switching
  // effects on could not be heard.
  eff->SetIsOn(true);
  EXPECT_EQ(AudioManager::Instance()->VolumeSFX, 1.0f);
  EXPECT_TRUE(Playing("Sounds/SFX/Sn5"));

  bgm->SetIsOn(true);
  EXPECT_TRUE(main->GetHardWareInfo().sound_bgm);
  EXPECT_EQ(AudioManager::Instance()->VolumeBGM, 1.0f);
  EXPECT_NE(SavedHardInfo().find("\"sound_bgm\":true"), std::string::npos) << SavedHardInfo();
}

// Opens the panel twice in a row. SetUp left socialMedia at 0, so the first opening moves it to 1
// and shows Facebook, and the second moves it back to 0 and shows YouTube.
TEST_F(SidePanelTest, EachOpeningShowsTheOtherSocialPageAndRefreshFillsTheLabels) {
  GdprManager::Instance()->isGDPROptionBtnOn = false;
  Application::SetVersion("2.3.4");
  std::vector<bool> youtubeShown;
  for (int opening = 0; opening < 2; ++opening) {
    GameOptionPopup* popup = OpenOptionAndWait();
    youtubeShown.push_back(Active(popup, "btnYoutube"));
    // Exactly one of the two buttons may be visible, whichever turn it is.
    EXPECT_NE(Active(popup, "btnYoutube"), Active(popup, "btnFacebook"));
    EXPECT_FALSE(Active(popup, "btnGdpr"));
    EXPECT_TRUE(Active(popup, "btnShare"));
    EXPECT_EQ(TextOf(popup, "lblReward"), main->uuid);
    EXPECT_EQ(TextOf(popup, "lblVersion"), "2.3.4");
    EXPECT_EQ(TextOf(popup, "lblSoundLic"), TextManager::Instance()->GetText(TextList::SOUND_LIC));
    // The flag changes while the panel is open, and the button follows only through Refresh. It is
    // put back to false below so that the next pass starts with the button hidden again.
    GdprManager::Instance()->isGDPROptionBtnOn = true;
    popup->Refresh();
    EXPECT_TRUE(Active(popup, "btnGdpr"));
    GdprManager::Instance()->isGDPROptionBtnOn = false;
    UIManager::Instance()->Hide("GameOptionPopup", false);
  }
  EXPECT_EQ(youtubeShown, (std::vector<bool>{false, true}));  // socialMedia 0 -> 1 -> 0
}

TEST_F(SidePanelTest, TheSoundLicenceFitsOnOneLineInEveryLanguage) {
  for (int language = 0; language < kLanguageCount; ++language) {
    SCOPED_TRACE(language);
    main->language = static_cast<LANGUAGE>(language);
    // Setting the language field is not enough: the text table has to be loaded again before the
    // popup opens and fills its labels.
    TextManager::Instance()->ReadTextData(main->language);
    GameOptionPopup* popup = OpenOptionAndWait();
    auto* licence = Widget(popup, "lblSoundLic")->gameObject()->GetComponent<Text>();
    ASSERT_NE(licence, nullptr);
    // An empty label would make the layout checks below meaningless, so a language without this
    // text stops the test here.
    ASSERT_FALSE(licence->text.empty());
    const TextLayout& laid = licence->layout(1.0f);
    EXPECT_EQ(laid.lines.size(), 1u);
    // The line count alone would not reveal a single word too wide for the label, so the overflow
    // flag is checked too.
    EXPECT_FALSE(laid.wordsOverflow);
    UIManager::Instance()->Hide("GameOptionPopup", false);
    Run(0.6f);
  }
  main->language = LANGUAGE::EN;
  // TextManager is shared between tests, and this fixture's SetUp sets only the language field, so
  // the English table is loaded again here.
  TextManager::Instance()->ReadTextData(LANGUAGE::EN);
}

TEST_F(SidePanelTest, ButtonPicturesComeFromTheKoreanJapaneseOrEnglishSet) {
  const struct {
    LANGUAGE language;
    const char* set;
  } cases[] = {{LANGUAGE::KO, "ko"}, {LANGUAGE::JA, "ja"}, {LANGUAGE::EN, "en"}, {LANGUAGE::DE, "en"}, {LANGUAGE::HI, "en"}};
  // Korean and Japanese have their own folders. German and Hindi stand for the other languages,
  // which fall back to "en"; for German the path becomes Sprites/04_language/en/side/slide_leader.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(popup::LanguageSprite(c.language, "/side/slide_leader"),
              std::string("Sprites/04_language/") + c.set + "/side/slide_leader");
  }
  // The captions follow the same sets.
  main->language = LANGUAGE::DE;
  GameOptionPopup* popup = OpenOption();
  EXPECT_EQ(TextOf(popup, "lblCaption"), popup::CaptionText(LANGUAGE::EN, popup::Caption::Music));
}

// Follows the list of recorded calls through three states of the panel: sliding in, open on top,
// and covered by another popup. Only the middle one may add entries.
TEST_F(SidePanelTest, TheLinksCallTheSupportKitOnlyWhenThePanelIsOpenAndOnTop) {
  GdprManager::Instance()->isGDPROptionBtnOn = true;
  GameOptionPopup* popup = OpenOption();
  Press(popup, "btnReview");  // still sliding in
  EXPECT_TRUE(support.calls.empty());
  Run(0.55f);
  // Asserted and not just expected, because the presses below include btnFacebook, which is the
  // visible one only at this value.
  ASSERT_EQ(main->socialMedia, 1);  // this opening shows Facebook
  for (const char* button : {"btnFacebook", "btnReview", "btnHelp", "btnShare"}) Press(popup, button);
  // Changes the page without a new opening: Refresh shows the button for the current value and
  // does not advance it, so btnYoutube becomes the one to press.
  main->socialMedia = 0;
  popup->Refresh();
  Press(popup, "btnYoutube");
  const std::string package = main->packageName;
  EXPECT_EQ(support.calls, (std::vector<std::string>{"facebook", "store:" + package, "help",
                                                     "share:Draymarch:" + package, "youtube"}));
  EXPECT_TRUE(Playing("Sounds/SFX/Sn5"));

  UIManager::Instance()->Show("MessagePopup");
  Press(popup, "btnHelp");  // covered
  // Four presses and the YouTube one made five calls, so an unchanged count shows that the covered
  // panel ignored the press.
  EXPECT_EQ(support.calls.size(), 5u);
}

TEST_F(SidePanelTest, ByDefaultTheLinksReachTheSupportKit) {
  // Removes the recording hooks the fixture installed, so the presses below go through to
  // SupportKit and the URL opener instead of support.calls.
  PopupSupport::Reset();
  std::vector<std::string> opened;
  // The opener holds a reference to the local vector, so it has to be taken out again before this
  // test returns.
  Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  GameOptionPopup* popup = OpenOptionAndWait();
  std::string error;
  Settings::Get().SetFromText("helpPageUrl", "https://help.example/draymarch", error);
  Press(popup, "btnReview");
  EXPECT_EQ(SupportKit::lastStorePage(), main->packageName);
  Press(popup, "btnHelp");
  EXPECT_EQ(SupportKit::lastPage(), "https://help.example/draymarch");
  // The store page and the help page both go through the opener, in the order of the presses.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened.back(), "https://help.example/draymarch");
  // Settings are global, so the help address is emptied again for the tests that follow.
  Settings::Get().SetFromText("helpPageUrl", "", error);
  Application::SetUrlOpener(nullptr);
}

// The reply is text. A whole number above zero is gold, zero or less is a refusal, and anything
// that is not entirely a number does nothing: "12x" must not count as 12.
TEST_F(SidePanelTest, AnswersOfARewardCodeShowFailureOrAddTheGoldAndIgnoreNonNumbers) {
  const struct {
    const char* reply;
    const char* shown;  // top view afterwards, "" when nothing opens
    int goldAdded;
  } cases[] = {{"0", "MessagePopup", 0}, {"-5", "MessagePopup", 0}, {"250", "RewardPopup", 250},
               {"abc", "", 0}, {"", "", 0}, {"12x", "", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    // Each case starts with no popup left from the one before, or the check of the top view would
    // see the old one.
    UIManager::Instance()->Cleanse();
    rt_.RunFrames(1, 0.02f);
    // Cleared so that the assertion after the press proves that this press made a new request.
    support.rewardReply = nullptr;
    GameOptionPopup* popup = OpenOptionAndWait();
    Press(popup, "btnReward");
    ASSERT_TRUE(support.rewardReply);
    ASSERT_NE(support.rewardAnchor, nullptr);
    EXPECT_EQ(support.rewardAnchor->name(), "btnReward");
    EXPECT_EQ(support.rewardUuid, main->uuid);
    EXPECT_EQ(support.rewardCatalogue, PopupSupport::CatalogueNumber());

    const int goldBefore = main->GetUserGold();
    // Calls the stored callback directly, as the answer would, so the gold can be compared
    // straight before and after.
    support.rewardReply(c.reply);
    EXPECT_EQ(main->GetUserGold(), goldBefore + c.goldAdded);
    ViewBase* top = UIManager::Instance()->TopView();
    if (c.shown[0] == '\0') {
      EXPECT_EQ(top, popup);
      continue;
    }
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->viewName(), c.shown);
    if (c.goldAdded > 0) {
      // The literal 250 here and in the saved-file check matches the one paying row of the table;
      // another paying row would need its own amount.
      EXPECT_EQ(TextOf(top, "lblGold"), "250");
      EXPECT_EQ(TextOf(top, "lblTitle"), TextManager::Instance()->GetText(TextList::REWARD_SUCCESS));
      EXPECT_NE(ReadData(FileManager::kUserInfoPath).find("\"gold\":" + std::to_string(goldBefore + 250)),
                std::string::npos);
    } else {
      auto* message = dynamic_cast<MessagePopup*>(top);
      ASSERT_NE(message, nullptr);
      EXPECT_EQ(message->message(), TextManager::Instance()->GetText(TextList::REWARD_FAIL2));
      EXPECT_EQ(message->type(), MessagePopupType::MP_TYPE_OK);
      EXPECT_TRUE(message->midAds());
    }
    const int refreshes = support.lobbyRefreshes;
    BackKey();  // OK on either popup refreshes the lobby
    EXPECT_EQ(support.lobbyRefreshes, refreshes + 1);
  }
}

// The callback is kept outside the panel and can outlive it, so crediting and saving the gold must
// not go through the popup object.
TEST_F(SidePanelTest, ARewardAnswerArrivingAfterThePanelIsGoneIsStillCredited) {
  GameOptionPopup* popup = OpenOptionAndWait();
  Press(popup, "btnReward");
  ASSERT_TRUE(support.rewardReply);
  UIManager::Instance()->Cleanse();
  // From here on the popup pointer is dangling and must not be used; only the stored callback is
  // called.
  DestroyImmediate(popup->gameObject());  // the panel is gone, as after a scene change
  rt_.RunFrames(2, 0.02f);
  const int goldBefore = main->GetUserGold();
  support.rewardReply("250");
  EXPECT_EQ(main->GetUserGold(), goldBefore + 250);
  EXPECT_NE(ReadData(FileManager::kUserInfoPath).find("\"gold\":" + std::to_string(goldBefore + 250)),
            std::string::npos);
}

// Adds the game-centre panel and the play-services client to the side panel fixture. It inherits
// the same reset state and slide timing.
class GameCenterTest : public SidePanelTest {
 protected:
  GameCenterPopup* OpenCenterAndWait() {
    auto* popup = UIManager::Instance()->Show<GameCenterPopup>();
    EXPECT_NE(popup, nullptr);
    Run(0.55f);
    return popup;
  }
  PlayServicesClient& client() { return PlayServicesClient::Current(); }
};

TEST_F(GameCenterTest, SignInOrSignOutShowsByTheStateAndRefreshFollowsIt) {
  main->signIn = false;
  GameCenterPopup* popup = OpenCenterAndWait();
  EXPECT_TRUE(Active(popup, "btnSignIn"));
  EXPECT_FALSE(Active(popup, "btnSignOut"));
  // Writing the field alone does not change the open panel. Refresh reads it again and swaps the
  // two buttons.
  main->signIn = true;
  popup->Refresh();
  EXPECT_FALSE(Active(popup, "btnSignIn"));
  EXPECT_TRUE(Active(popup, "btnSignOut"));
}

// Follows one panel through signing in on demand, signing out and a plain sign-in. The sign-in
// finishes some frames later, so frames are run before its result is checked, while signing out
// takes effect at once.
TEST_F(GameCenterTest, TheButtonsSignInAndOutAndOpenTheScreensSigningInFirstWhenNeeded) {
  int achievementScreens = 0, leaderboardScreens = 0;
  client().onShowAchievements = [&] { ++achievementScreens; };
  client().onShowLeaderboards = [&] { ++leaderboardScreens; };
  GPGSManager* gpgs = GPGSManager::Instance();
  // As the bridge does: note the state and refresh the panel through its binding when on top.
  auto mirror = [this](bool signedIn) {
    // The state is noted before the refresh, because Refresh chooses the button from main->signIn.
    main->signIn = signedIn;
    if (UIManager::Instance()->IsTopView("GameCenterPopup")) BridgeViews::Run("GameCenterPopup", "Refresh");
  };
  gpgs->onLogin = [mirror] { mirror(true); };
  gpgs->onLogout = [mirror] { mirror(false); };
  // Signs out only after the handlers are set, so that main->signIn is false as well before the
  // panel opens.
  gpgs->SignOut();
  rt_.RunFrames(2, 0.02f);
  GameCenterPopup* popup = OpenCenterAndWait();

  Press(popup, "btnAchieve");  // signed out: signs in, then shows the screen
  // The purpose of the sign-in is remembered until it completes; that is how the achievements
  // screen can open by itself a few frames later.
  EXPECT_EQ(gpgs->signInWith(), GPGSManager::kSignInAchievementsView);
  rt_.RunFrames(3, 0.02f);
  EXPECT_TRUE(gpgs->IsSignedIn());
  EXPECT_EQ(achievementScreens, 1);
  // Already signed in by now, so the leaderboard opens within the press and no frames need to run.
  Press(popup, "btnLeader");
  EXPECT_EQ(leaderboardScreens, 1);

  EXPECT_TRUE(Active(popup, "btnSignOut"));
  Press(popup, "btnSignOut");
  EXPECT_FALSE(gpgs->IsSignedIn());
  EXPECT_TRUE(Active(popup, "btnSignIn"));
  gpgs->SignIn(GPGSManager::kSignInMultiGame);  // a pending match search ...
  rt_.RunFrames(3, 0.02f);
  gpgs->SignOut();
  Press(popup, "btnSignIn");  // ... is replaced by a plain sign-in
  EXPECT_EQ(gpgs->signInWith(), GPGSManager::kSignInNone);
  rt_.RunFrames(3, 0.02f);
  EXPECT_TRUE(gpgs->IsSignedIn());
  // Still 1: the later sign-ins must not repeat the achievements request that started the first
  // one.
  EXPECT_EQ(achievementScreens, 1);
  EXPECT_TRUE(Active(popup, "btnSignOut"));
  // These handlers refer to local counters and to the fixture, and their owners live on after the
  // test, so all four are cleared.
  client().onShowAchievements = nullptr;
  client().onShowLeaderboards = nullptr;
  gpgs->onLogin = nullptr;
  gpgs->onLogout = nullptr;
}

}  // namespace
}  // namespace dm::game
