// Moving the progress through the screens, with two data folders as two devices and the
// real services server: device A makes a code in the link popup, device B types it there
// and comes up with A's progress; wrong and short codes change nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/ui/TextField.h"
#include "game/platform/CloudSave.h"
#include "game/platform/LinkCodePopup.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "game/screens/popup/PopupTestSupport.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/popup/GameCenterPopup.h"
#include "services/OnlineStore.h"
#include "services/ServicesDb.h"
#include "services/ServicesServer.h"

namespace dm::game {
namespace {

// Carries a player's progress from one data folder to another through the link popup and a server
// running inside the test. Both devices share one process and its singletons; UseDevice swaps the
// folder beneath them and loads the user info again. A test opens the popup from the play-services
// panel, presses or types as a player would, and calls Settle to run frames until popup and
// CloudSave are both idle. Only then are labels and user info worth reading.
class LinkCodePopupTest : public testing::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    std::string error;
    rewards_ = services::ServicesDb::Open(":memory:", error);
    ASSERT_TRUE(rewards_) << error;
    store_ = services::OnlineStore::Open(services::SqlDatabase::Open(":memory:", error), error);
    ASSERT_TRUE(store_) << error;
    services::ServicesConfig config;
    // Port 0 lets the system pick a free port, so test runs do not collide. The real number is
    // known only after Start, which is why the address setting is written last.
    config.port = 0;
    server_ = std::make_unique<services::ServicesServer>(*rewards_, std::move(config), store_.get());
    ASSERT_TRUE(server_->Start());
    ASSERT_TRUE(Settings::Get().SetFromText("servicesServer", "127.0.0.1:" + std::to_string(server_->port()), error));
    deviceB_ = dataDir_.string() + "-deviceB";
    std::filesystem::create_directories(deviceB_);
    UseDevice(dataDir_.string());
    // The tests look for English words in the status label.
    MainManager::Instance()->language = LANGUAGE::EN;
  }
  void TearDown() override {
    std::string error;
    // Settings are shared by the whole process, so this test's address must not stay behind for
    // the next one.
    Settings::Get().SetFromText("servicesServer", "", error);
    server_.reset();
    std::filesystem::remove_all(deviceB_);
    PopupTest::TearDown();
  }
  // The order matters: preferences are closed while the old folder is still in force, then both
  // paths are moved, and only then is the user info read. Reading it earlier would load the other
  // device's progress.
  void UseDevice(const std::string& folder) {
    Preferences::Close();
    FileManager::SetBaseFolder(folder);
    DataFolder::SetOverride(folder);
    MainManager::Instance()->InitUserInfo();
  }
  // The server answers in real time, so each frame is paired with a short sleep; game time alone
  // would run out before an answer came. It gives up after 3000 frames, which is 60 s of game
  // time, and returns false for the caller to assert on.
  bool Settle(LinkCodePopup* popup) {
    for (int i = 0; i < 3000; ++i) {
      rt_.RunFrames(1, 0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!popup->busy() && !CloudSave::Instance()->busy()) return true;
    }
    return false;
  }
  // From the play-services panel, as a player opens it.
  LinkCodePopup* OpenLinkPopup() {
    auto* center = UIManager::Instance()->Show<GameCenterPopup>();
    EXPECT_NE(center, nullptr);
    Run(0.55f);
    EXPECT_TRUE(Active(center, "btnLink")) << "shown with a services server";
    Press(center, "btnLink");
    auto* popup = UIManager::Instance()->GetView<LinkCodePopup>();
    EXPECT_NE(popup, nullptr);
    return popup;
  }
  // The link popup lies over the panel, so one back key is not enough. The limit of three ends the
  // loop even if a view does not close.
  void CloseAll() {
    for (int i = 0; i < 3 && UIManager::Instance()->TopView() != nullptr; ++i) {
      BackKey();
      Run(0.6f);
    }
  }
  // Clears what an earlier attempt left, since injected text goes into the focused field. The text
  // gets a frame of its own before Return, and Return is released afterwards so that the next call
  // counts as a new press.
  void TypeCode(LinkCodePopup* popup, const std::string& code) {
    popup->codeField()->Focus();
    popup->codeField()->SetText("");
    TextInput::InjectText(code);
    rt_.RunFrames(1, 0.02f);
    Input::InjectKey(Key::Return, true);
    rt_.RunFrames(1, 0.02f);
    Input::InjectKey(Key::Return, false);
  }

  // The server is given the two stores without owning them. Members are destroyed in reverse
  // order, so it must stay declared after both.
  std::unique_ptr<services::ServicesDb> rewards_;
  std::unique_ptr<services::OnlineStore> store_;
  std::unique_ptr<services::ServicesServer> server_;
  std::string deviceB_;
};

TEST_F(LinkCodePopupTest, ACodeMadeOnOneDeviceAndTypedOnAnotherMovesTheProgress) {
  // Device A has played a while.
  MainManager* main = MainManager::Instance();
  // Adds 5 x 10 = 50 gold, enough to tell A's progress from a fresh install.
  for (int i = 0; i < 5; ++i) {
    main->GetUserInfo().gold += 10;
    main->WriteUserInfo(true);
  }
  // A copy, because GetUserInfo will hold B's data after the switch.
  const UserInfo a = main->GetUserInfo();
  LinkCodePopup* popup = OpenLinkPopup();
  ASSERT_NE(popup, nullptr);
  Press(popup, "btnMakeCode");
  ASSERT_TRUE(Settle(popup));
  // Copied too: the label is empty when the popup is opened again.
  const std::string code = popup->codeLabel()->text;
  ASSERT_EQ(code.size(), 8u) << popup->statusLabel()->text;
  EXPECT_NE(popup->statusLabel()->text.find("15 minutes"), std::string::npos);
  CloseAll();

  // Device B, a fresh install, types it (in lower case) and links.
  UseDevice(deviceB_);
  ASSERT_EQ(MainManager::Instance()->GetUserInfo().saveCount, 0);
  popup = OpenLinkPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->codeLabel()->text, "") << "each opening starts afresh";
  std::string lower = code;
  // The cast is needed because std::tolower is undefined for negative char values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  TypeCode(popup, lower);
  ASSERT_TRUE(Settle(popup));
  EXPECT_NE(popup->statusLabel()->text.find("Linked"), std::string::npos) << popup->statusLabel()->text;
  EXPECT_EQ(MainManager::Instance()->GetUserInfo().gold, a.gold) << "device B has A's progress";
  // Not an exact match, which leaves room for saves that B makes itself while linking.
  EXPECT_GE(MainManager::Instance()->GetUserInfo().saveCount, a.saveCount);

  // The code was used once: typed again it is refused and nothing changes.
  TypeCode(popup, code);
  ASSERT_TRUE(Settle(popup));
  EXPECT_NE(popup->statusLabel()->text.find("not taken"), std::string::npos) << popup->statusLabel()->text;
  EXPECT_EQ(MainManager::Instance()->GetUserInfo().gold, a.gold);
}

TEST_F(LinkCodePopupTest, AShortCodeIsNotSentAndTheFieldTakesOnlyCodeSigns) {
  LinkCodePopup* popup = OpenLinkPopup();
  ASSERT_NE(popup, nullptr);
  TypeCode(popup, "ab1o-0c");  // 1, O, 0 and - are no code signs
  // Of the seven signs only a, b and c are kept, and they are turned to upper case. Three signs
  // are short of eight, so Return brings up a hint and no request.
  EXPECT_EQ(popup->codeField()->text(), "ABC");
  EXPECT_FALSE(popup->busy());
  EXPECT_NE(popup->statusLabel()->text.find("8 signs"), std::string::npos) << popup->statusLabel()->text;
  EXPECT_FALSE(CloudSave::Instance()->HasAccount()) << "nothing was sent";
  TypeCode(popup, "ABCDEFGHJK");
  // Ten valid signs go in and the first eight stay; J and K are cut off.
  EXPECT_EQ(popup->codeField()->text(), "ABCDEFGH") << "eight signs at most";
}

TEST_F(LinkCodePopupTest, ThePanelOffersLinkingOnlyWithAServerAndNotSignedOut) {
  auto* center = UIManager::Instance()->Show<GameCenterPopup>();
  ASSERT_NE(center, nullptr);
  Run(0.55f);
  EXPECT_TRUE(Active(center, "btnLink"));
  CloudSave::Instance()->PlayerSignedOut();
  // The panel is asked to look again after each change before the button is checked.
  center->Refresh();
  EXPECT_FALSE(Active(center, "btnLink"));
  CloudSave::Instance()->PlayerSignedIn();
  center->Refresh();
  EXPECT_TRUE(Active(center, "btnLink"));
  std::string error;
  // The player is signed in again by now, so only the missing server can hide the button.
  ASSERT_TRUE(Settings::Get().SetFromText("servicesServer", "", error));
  center->Refresh();
  EXPECT_FALSE(Active(center, "btnLink"));
}

}  // namespace
}  // namespace dm::game
