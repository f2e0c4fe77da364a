// The exit question of the lobby: the rectangle ad beside it, staying, the more-games page
// (or the maker's store page where there is none), and quitting.
#include <memory>

#include "game/platform/AdmobManager.h"
#include "game/screens/popup/PopupTestSupport.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/TextManager.h"
#include "game/ui/screens/popup/ExitGamePopup.h"

namespace dm::game {
namespace {

class ExitGamePopupTest : public testing::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // The fake has to be in place before initAdmob runs, so that the manager starts with it. It
    // reports through the pointer, which is how the tests can read adShown as the ad's present
    // state.
    AdsService::SetCurrent(std::make_unique<testing::FakeAds>(&adShown));
    AdmobManager::Instance()->initAdmob();
  }
  ExitGamePopup* Open() {
    auto* popup = UIManager::Instance()->Show<ExitGamePopup>();
    EXPECT_NE(popup, nullptr);
    return popup;
  }
  bool adShown = false;
};

TEST_F(ExitGamePopupTest, OpensWithTheAdAndTheQuestionAndNoOrBackKeyStaysWithoutTheAd) {
  for (const bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "btnNo");
    // Stops sounds left from the first round, which could otherwise satisfy the check for Sn6 in
    // the second.
    Silence();
    ExitGamePopup* popup = Open();
    EXPECT_TRUE(adShown);
    EXPECT_EQ(TextOf(popup, "lblText"), TextManager::Instance()->GetText(TextList::APP_EXIT));
    if (byBackKey) BackKey();
    else Press(popup, "btnNo");
    EXPECT_FALSE(adShown);
    EXPECT_TRUE(Playing("Sounds/SFX/Sn6"));
    EXPECT_FALSE(UIManager::Instance()->IsTopView("ExitGamePopup"));
    EXPECT_FALSE(Application::quitRequested());
  }
}

TEST_F(ExitGamePopupTest, MoreGamesOpensTheStorePageWhenThereIsNoMoreGamesPage) {
  ExitGamePopup* popup = Open();
  // Set after the popup is open, so the availability has to be looked up at the press.
  support.moreGamesAvailable = false;
  Press(popup, "btnMore");
  // Comparing the whole list also shows that the more-games page was not asked for.
  EXPECT_EQ(support.calls, std::vector<std::string>{"developer"});
  EXPECT_TRUE(UIManager::Instance()->IsTopView("ExitGamePopup"));
  EXPECT_TRUE(adShown);
}

TEST_F(ExitGamePopupTest, MoreGamesHidesTheAdAndItsCloseStopsEffectsAndReloadsTheLobby) {
  ExitGamePopup* popup = Open();
  support.moreGamesAvailable = true;
  Press(popup, "btnMore");
  EXPECT_EQ(support.calls, std::vector<std::string>{"moregames"});
  EXPECT_FALSE(adShown);
  // Must stop the test when empty, since the callback is invoked below.
  ASSERT_TRUE(support.moreGamesClose);
  EXPECT_TRUE(Playing("Sounds/SFX/Sn5"));
  EXPECT_FALSE(SceneLoader::Instance()->loading());
  // Plays the part of the player closing the page. Until then the press sound goes on and the
  // lobby is not reloaded.
  support.moreGamesClose();
  EXPECT_FALSE(Playing("Sounds/SFX/Sn5"));
  EXPECT_TRUE(SceneLoader::Instance()->loading());
}

TEST_F(ExitGamePopupTest, YesQuitsAndButtonsWaitWhileAnotherViewIsOnTop) {
  ExitGamePopup* popup = Open();
  // Any other view on top is enough to make the exit popup ignore its buttons. Once it is hidden,
  // the same press quits.
  UIManager::Instance()->Show("MessagePopup");
  Press(popup, "btnYes");
  EXPECT_FALSE(Application::quitRequested());
  UIManager::Instance()->Hide("MessagePopup", false);
  Press(popup, "btnYes");
  EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace dm::game
