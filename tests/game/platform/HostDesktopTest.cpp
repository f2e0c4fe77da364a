// The desktop shell behind "recv": its start-up messages, what it does with each call, and
// the toasts and waiting dialog it draws over the game.
#include <gtest/gtest.h>

#include "app/Startup.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/services/HostClipboard.h"
#include "engine/platform/desktop/HostDesktop.h"
#include "engine/platform/Settings.h"
#include "engine/ui/UIComponents.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/HostOverlayView.h"
#include "game/progress/MainManager.h"
#include "game/support/GameTestFixture.h"

namespace dm::game {
namespace {

struct OverlayLog {
  std::vector<std::pair<std::string, float>> toasts;
  int dialogShows = 0;
  int dialogHides = 0;
};

// Holds the log by pointer because the host takes ownership of the overlay through a unique_ptr
// and the test could not read it back otherwise. The log must outlive the overlay.
class RecordingOverlay : public HostOverlay {
 public:
  explicit RecordingOverlay(OverlayLog* log) : log_(log) {}
  void ShowToast(const std::string& text, float seconds) override { log_->toasts.emplace_back(text, seconds); }
  void ShowWaitingDialog() override { ++log_->dialogShows; }
  void HideWaitingDialog() override { ++log_->dialogHides; }

 private:
  OverlayLog* log_;
};

class HostDesktopTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Keeps a test run from opening a real browser. Returning true tells the caller that the page
    // opened.
    Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener captures this fixture and is set through a static call, so it has to be taken
    // away before the fixture is destroyed.
    Application::SetUrlOpener(nullptr);
    GameTest::TearDown();
  }
  DesktopHost MakeHost(DesktopHostConfig config = {}) {
    return DesktopHost(std::move(config), std::make_unique<RecordingOverlay>(&overlay));
  }

  OverlayLog overlay;
  std::vector<std::string> opened;
};

// The shell keeps its own copies of the game's numbers, so nothing in the compiler ties the two
// together. If one side is renumbered alone, a call would be taken for another one, and this test
// is what notices.
TEST(HostProtocolTest, TheShellAndTheGameAgreeOnTheNumbers) {
  EXPECT_EQ(DesktopHost::kUuid, static_cast<int>(SENDTYPE::UUID));
  EXPECT_EQ(DesktopHost::kAppName, static_cast<int>(SENDTYPE::APPNAME));
  EXPECT_EQ(DesktopHost::kAppVersion, static_cast<int>(SENDTYPE::APPVERSION));
  EXPECT_EQ(DesktopHost::kFacebook, static_cast<int>(SENDTYPE::FACEBOOK_LINK));
  EXPECT_EQ(DesktopHost::kYoutube, static_cast<int>(SENDTYPE::YOUTUBE_LINK));
  EXPECT_EQ(DesktopHost::kShare, static_cast<int>(SENDTYPE::SHARE_LINK));
  EXPECT_EQ(DesktopHost::kToast, static_cast<int>(SENDTYPE::TOAST));
  EXPECT_EQ(DesktopHost::kToastQuick, static_cast<int>(SENDTYPE::TOAST_QUICK));
  EXPECT_EQ(DesktopHost::kReview, static_cast<int>(SENDTYPE::REVIEW));
  EXPECT_EQ(DesktopHost::kMoreGames, static_cast<int>(SENDTYPE::MOREGAMES));
  EXPECT_EQ(DesktopHost::kHelp, static_cast<int>(SENDTYPE::HELP));
  EXPECT_EQ(DesktopHost::kShowDialog, static_cast<int>(SENDTYPE::SHOWDIALOG));
  EXPECT_EQ(DesktopHost::kHideDialog, static_cast<int>(SENDTYPE::HIDEDIALOG));
  // The kMsg numbers go the other way, from the shell to the game, and so are held against
  // RECVTYPE.
  EXPECT_EQ(DesktopHost::kMsgAppName, static_cast<int>(RECVTYPE::APPNAME));
  EXPECT_EQ(DesktopHost::kMsgAppVersion, static_cast<int>(RECVTYPE::APPVERSION));
  EXPECT_EQ(DesktopHost::kMsgLanguage, static_cast<int>(RECVTYPE::LANGUAGE));
  EXPECT_EQ(DesktopHost::kMsgNation, static_cast<int>(RECVTYPE::NATION));
}

TEST(HostConfigTest, LanguageAndNationComeFromTheLocaleUnlessSettingsSayOtherwise) {
  app::NameProduct();
  struct Case {
    const char* locale;
    int language;
    const char* nation;
  };
  const Settings none;
  // Language and nation fall back separately. "sw_KE" has no language of its own here and gets 1
  // but keeps "ke", "de" gets 5 but has no country part and so "us", and "C" has neither and gets
  // 1 and "us". What follows the country, as in "pt_BR.UTF-8@x", is ignored.
  for (const Case& c : {Case{"ko_KR.UTF-8", 0, "kr"}, Case{"zh_TW.UTF-8", 4, "tw"}, Case{"zh_CN", 3, "cn"},
                        Case{"id_ID", 9, "id"}, Case{"pt_BR.UTF-8@x", 10, "br"}, Case{"C", 1, "us"},
                        Case{"sw_KE", 1, "ke"}, Case{"en_US", 1, "us"}, Case{"de", 5, "us"}}) {
    const DesktopHostConfig config = DesktopHost::ConfigFrom(none, c.locale, "1.2.3");
    EXPECT_EQ(config.language, c.language) << c.locale;
    EXPECT_EQ(config.nation, c.nation) << c.locale;
    EXPECT_EQ(config.appVersion, "1.2.3");
    EXPECT_EQ(config.appName, "Draymarch");
    EXPECT_EQ(config.targetObject, "AdaptManager");
  }
  Settings settings;
  std::string error;
  ASSERT_TRUE(settings.SetFromText("language", "ja", error));
  ASSERT_TRUE(settings.SetFromText("nation", "JP", error));
  ASSERT_TRUE(settings.SetFromText("appVersion", "9.9", error));
  // The locale alone would give 0 and "kr", so 2 and "jp" can only come from the settings. The
  // nation is also brought to lower case.
  DesktopHostConfig config = DesktopHost::ConfigFrom(settings, "ko_KR.UTF-8", "1.2.3");
  EXPECT_EQ(config.language, 2);
  EXPECT_EQ(config.nation, "jp");
  EXPECT_EQ(config.appVersion, "9.9");
  // A nation setting that is no code is ignored, the locale's stays.
  ASSERT_TRUE(settings.SetFromText("nation", "../kr", error));
  EXPECT_EQ(DesktopHost::ConfigFrom(settings, "ko_KR.UTF-8", "1").nation, "kr");
}

TEST_F(HostDesktopTest, StartUpMessagesTellTheGameItsNameVersionLanguageAndNation) {
  // Called for its effect: the manager is the object the messages are addressed to, so it has to
  // exist before they are sent.
  AdaptManager::Instance();
  MainManager* main = MainManager::Instance();
  DesktopHostConfig config;
  config.appName = "Draymarch";
  config.appVersion = "3.1.0";
  config.language = 0;
  config.nation = "kr";
  // The host is a temporary and is gone at the end of this statement, so the messages must reach
  // the game without it.
  MakeHost(config).SendStartupMessages();
  rt_.RunFrames(1);
  EXPECT_EQ(main->appName, "Draymarch");
  EXPECT_EQ(main->appVersion, "3.1.0");
  EXPECT_EQ(main->language, LANGUAGE::KO);
  EXPECT_EQ(main->nation, "kr");
  // Asking again answers the same way.
  DesktopHostConfig renamed = config;
  // A bar in the name must not reach the game as it is; it arrives as a slash.
  renamed.appName = "Dray|march";
  MakeHost(renamed).recv(DesktopHost::kAppName, 0, 0, 0);
  rt_.RunFrames(1);
  EXPECT_EQ(main->appName, "Dray/march");
}

TEST_F(HostDesktopTest, CallsBecomeToastsDialogsAndPages) {
  DesktopHostConfig config;
  config.storePageUrl = "https://store.example/app?id=x";
  config.helpPageUrl = "https://help.example/";
  config.facebookPageUrl = "file:///etc/passwd";
  config.youtubePageUrl = "mailto:someone@example.com";
  DesktopHost host = MakeHost(config);
  host.recv(DesktopHost::kToast, std::string("long"));
  host.recv(DesktopHost::kToastQuick, std::string("quick"));
  // The text is plain ASCII, so its size is its byte count, and 5000 is cut to exactly
  // kMaxToastBytes.
  host.recv(DesktopHost::kToast, std::string(5000, 'x'));
  // An assertion, since the lines below index the list and would read past its end if a toast were
  // missing.
  ASSERT_EQ(overlay.toasts.size(), 3u);
  EXPECT_EQ(overlay.toasts[0], std::make_pair(std::string("long"), DesktopHost::kToastSeconds));
  EXPECT_EQ(overlay.toasts[1], std::make_pair(std::string("quick"), DesktopHost::kQuickToastSeconds));
  EXPECT_EQ(overlay.toasts[2].first.size(), DesktopHost::kMaxToastBytes);

  host.recv(DesktopHost::kShowDialog, 0, 0, 0);
  host.recv(DesktopHost::kHideDialog, 0, 0, 0);
  EXPECT_EQ(overlay.dialogShows, 1);
  EXPECT_EQ(overlay.dialogHides, 1);

  // Only web pages open; a page that is not one is refused.
  host.recv(DesktopHost::kHelp, 0, 0, 0);
  host.recv(DesktopHost::kReview, std::string("Draymarch"));
  host.recv(DesktopHost::kFacebook, 0, 0, 0);
  host.recv(DesktopHost::kYoutube, 0, 0, 0);
  // No page for this call is set in the config above, so it adds nothing to the list.
  host.recv(DesktopHost::kMoreGames, 0, 0, 0);
  // Five calls leave two addresses, in call order: help, then the store page for the review. The
  // file and mail addresses are dropped.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://help.example/", "https://store.example/app?id=x"}));

  host.recv(DesktopHost::kShare, 0, 0, 0);
  EXPECT_EQ(HostClipboard::lastText(), "https://store.example/app?id=x");
  // Sharing puts the store address on the clipboard and says so in a toast, which is the last one
  // because the log still holds the three from above.
  EXPECT_EQ(overlay.toasts.back().first, config.shareToast);
}

class HostOverlayTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterUIComponents();
    overlay = HostOverlayView::Get();
  }
  // Turns seconds into frames of 0.02 s, so 2.1 s is 105 frames. The half rounds to the nearest
  // frame, as a float product just under a whole number would otherwise lose one.
  void Seconds(float seconds) { rt_.RunFrames(static_cast<int>(seconds * 50.0f + 0.5f), 0.02f); }
  HostOverlayView* overlay = nullptr;
};

TEST_F(HostOverlayTest, ToastsShowOneAfterAnotherInRealTime) {
  Time::SetTimeScale(0.0f);  // a popup has stopped the game
  overlay->ShowToast("first", 2.0f);
  overlay->ShowToast("second", 2.0f);
  EXPECT_EQ(overlay->toastText(), "first");
  // The toast on screen is not counted as queued.
  EXPECT_EQ(overlay->queuedToasts(), 1u);
  // Slightly more than the toast's 2 s, so the change does not hang on the exact last frame.
  Seconds(2.1f);
  EXPECT_EQ(overlay->toastText(), "second");
  Seconds(2.1f);
  EXPECT_FALSE(overlay->toastShowing());
  // More toasts than the queue takes; the surplus is dropped instead of letting the queue grow.
  for (int i = 0; i < 20; ++i) overlay->ShowToast("burst " + std::to_string(i), 2.0f);
  EXPECT_EQ(overlay->queuedToasts(), HostOverlayView::kMaxQueued);
  // The time scale is global and would stop the clock for later tests.
  Time::SetTimeScale(1.0f);
}

TEST_F(HostOverlayTest, TheWaitingDialogCoversTheGameUntilHidden) {
  EXPECT_FALSE(overlay->waitingShown());
  overlay->ShowWaitingDialog();
  // Shows are not counted: after two of them a single hide is enough.
  overlay->ShowWaitingDialog();
  EXPECT_TRUE(overlay->waitingShown());
  Seconds(0.5f);
  overlay->HideWaitingDialog();
  EXPECT_FALSE(overlay->waitingShown());
  EXPECT_EQ(HostOverlayView::Get(), overlay);  // one overlay per run
}

}  // namespace
}  // namespace dm::game
