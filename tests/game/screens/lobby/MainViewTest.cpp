// The lobby's counters and buttons, the back key, a stage button's press into the game
// scene, and the intro's hand-over to the lobby.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "game/platform/AdmobManager.h"
#include "game/platform/GdprManager.h"
#include "game/screens/lobby/LobbyTestSupport.h"
#include "game/stage/GameView.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/screens/lobby/IntroView.h"

namespace dm::game {
namespace {

using testing::LobbyTest;
using testing::PopupProbe;

// Each expected figure comes from the progress written before the lobby is shown. Later changes to
// the static switches appear only after Refresh, so each switch is followed by one.
TEST_F(LobbyTest, TheLobbyShowsGoldAndStarsOfAllStagesAndItsFixedButtons) {
  // The list holds the stars of stages 1 to 5: 3 + 3 + 3 + 2 + 1 = 12, the left number of lblStar.
  // The right one is three stars for each of the 400 stages, 1200.
  SetCleared({3, 3, 3, 2, 1});
  MainManager::Instance()->GetUserInfo().gold = 1234;
  ShowLobby();
  EXPECT_EQ(TextNamed("lblStar")->text, "12 / 1200");
  EXPECT_EQ(TextNamed("lblGold")->text, "1234");
  EXPECT_FALSE(ButtonNamed("btnVideoReward")->gameObject()->activeSelf());
  for (const char* shown : {"btnGameCenter_l", "btnShare_l", "btnExit", "btnChallenge_r", "btnMulti_r"}) {
    EXPECT_TRUE(ButtonNamed(shown)->gameObject()->activeSelf()) << shown;
  }
  // The race button is shown under the challenge; with it hidden the challenge takes its place.
  const auto at = [](const char* name) {
    return ButtonNamed(name)->gameObject()->GetComponent<RectTransform>()->anchoredPosition();
  };
  // The right column steps down by 140 units: 490, 350, 210, 70. Without the race button the
  // challenge moves from 210 to 120, not all the way down to 70.
  EXPECT_EQ(at("btnShop_r"), glm::vec2(86.0f, 490.0f));
  EXPECT_EQ(at("btnGarage_r"), glm::vec2(86.0f, 350.0f));
  EXPECT_EQ(at("btnChallenge_r"), glm::vec2(86.0f, 210.0f));
  EXPECT_EQ(at("btnMulti_r"), glm::vec2(86.0f, 70.0f));
  // The switch is static, so it is put back straight after the one Refresh that has to see it. The
  // lobby keeps the hidden look for the checks below, because nothing refreshes it again before
  // them.
  MainView::raceButtonShown = false;
  UIManager::Instance()->GetView<MainView>()->Refresh();
  MainView::raceButtonShown = true;
  EXPECT_FALSE(ButtonNamed("btnMulti_r")->gameObject()->activeSelf());
  EXPECT_EQ(at("btnChallenge_r"), glm::vec2(86.0f, 120.0f));
  Transform* title = UIManager::Instance()->GetView<MainView>()->transform()->FindDeep("imgTitle");
  EXPECT_EQ(SpriteName(title), "title_en");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(MainManager::Instance()->adsVideoReady1);

  MetaInfo::debugStageOpen = true;
  // Refresh changes the sprite on the same title object, so the pointer found earlier still
  // serves.
  UIManager::Instance()->GetView<MainView>()->Refresh();
  EXPECT_EQ(SpriteName(title), "title_debug");
}

TEST_F(LobbyTest, TheLobbyKeepsEverythingOnScreenApartAndItsBarsAtTheSidesInEveryWindowShape) {
  MainView* lobby = ShowLobby();
  ASSERT_NE(lobby, nullptr);
  const char* parts[] = {"btnExit", "imgTitle", "imgStar", "btnGold", "imgSide_l", "imgSide_r", "ScrollList", "imgPage"};
  // Corners 0 and 2 lie diagonally opposite. Taking the minimum and maximum gives the low and high
  // corner even if the rectangle is mirrored.
  const auto rectOf = [&](const char* name) {
    const auto c = RectTransform::Require(lobby->transform()->FindDeep(name)->gameObject())->GetWorldCorners();
    return std::pair{glm::min(glm::vec2(c[0]), glm::vec2(c[2])), glm::max(glm::vec2(c[0]), glm::vec2(c[2]))};
  };
  // The shapes run from 4:3 (1024 x 768) through 16:9 to 21:9 (1680 x 720), so both a narrower and
  // a wider window than the reference are covered.
  for (const glm::ivec2 window : {glm::ivec2(1024, 768), glm::ivec2(1280, 800), glm::ivec2(1280, 720),
                                  glm::ivec2(1560, 720), glm::ivec2(1600, 720), glm::ivec2(1680, 720)}) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    Screen::SetSize(window.x, window.y);
    // The layout needs a frame to follow the new window size; corners read before it could still
    // belong to the previous shape.
    Frames(1);
    // Gets one entry per part in the order of `parts`, so seen[i] belongs to parts[i]. Skipping a
    // part without adding an entry would make the failure message name the wrong pair.
    std::vector<std::pair<glm::vec2, glm::vec2>> seen;
    for (const char* name : parts) {
      const auto [lo, hi] = rectOf(name);
      EXPECT_TRUE(lo.x >= -0.5f && lo.y >= -0.5f && hi.x <= window.x + 0.5f && hi.y <= window.y + 0.5f) << name;
      for (size_t i = 0; i < seen.size(); ++i) {
        // Two rectangles are apart if one ends before the other begins on either axis. Half a
        // pixel of overlap is allowed, so parts that merely touch pass despite rounding.
        const bool apart = hi.x <= seen[i].first.x + 0.5f || seen[i].second.x <= lo.x + 0.5f ||
                           hi.y <= seen[i].first.y + 0.5f || seen[i].second.y <= lo.y + 0.5f;
        EXPECT_TRUE(apart) << name << " and " << parts[i];
      }
      seen.emplace_back(lo, hi);
    }
    // The side bars stand as far from their edges as on the reference screen.
    const float scale = std::min(window.x / 1280.0f, window.y / 720.0f);
    EXPECT_NEAR(rectOf("imgSide_l").first.x / scale, 6.0f, 1.0f);
    EXPECT_NEAR((window.x - rectOf("imgSide_r").second.x) / scale, 1.0f, 1.0f);
    // The stage grid and the title share one centre line.
    EXPECT_NEAR((rectOf("ScrollList").first.x + rectOf("ScrollList").second.x) / 2.0f,
                (rectOf("imgTitle").first.x + rectOf("imgTitle").second.x) / 2.0f, 1.0f);
  }
  // The screen size is shared state, so the reference size is restored for whatever runs next.
  Screen::SetSize(1280, 720);
}

TEST_F(LobbyTest, LobbyButtonsOpenTheirPopupsAndTheShopsRefreshTheLobbyOnExit) {
  struct Case {
    const char* button;
    const char* popup;
    bool refreshOnExit;
  };
  for (const Case c : {Case{"btnGold", "ShopPopup", true}, Case{"btnShop_r", "ShopPopup", true},
                       Case{"btnGarage_r", "GaragePopup", true}, Case{"btnOption_l", "GameOptionPopup", false},
                       Case{"btnGameCenter_l", "GameCenterPopup", false}, Case{"btnExit", "ExitGamePopup", false}}) {
    SCOPED_TRACE(c.button);
    // Views and log are emptied for each case, since two of the buttons open the same ShopPopup
    // and the second would otherwise count the first one's showing.
    UIManager::Instance()->Cleanse();
    PopupProbe::log().clear();
    MainManager::Instance()->GetUserInfo().gold = 100;
    MainView* lobby = ShowLobby();

    // A locked lobby ignores its buttons.
    lobby->SetLockButton(true);
    ButtonNamed(c.button)->Press();
    EXPECT_EQ(ShowCount(c.popup), 0);
    lobby->SetLockButton(false);

    ButtonNamed(c.button)->Press();
    ASSERT_EQ(ShowCount(c.popup), 1);
    EXPECT_TRUE(UIManager::Instance()->IsTopView(c.popup));
    LambdaFunc exit;
    // TryGet tells whether the popup was given an "exit" callback and fills `exit` if so. For the
    // popups without one `exit` stays empty, and the last block is skipped.
    EXPECT_EQ(LastOptions(c.popup)->TryGet("exit", exit), c.refreshOnExit);

    // With the popup on top, the lobby's buttons do nothing.
    ButtonNamed(c.button)->Press();
    // Counts the whole log, so a second popup of a different name would fail here too.
    EXPECT_EQ(PopupProbe::log().size(), 1u);
    if (exit) {
      MainManager::Instance()->GetUserInfo().gold = 40;
      // The label was drawn with 100 gold. It can read 40 only if the callback itself refreshes
      // the lobby.
      exit();
      EXPECT_EQ(TextNamed("lblGold")->text, "40");
    }
  }
}

TEST_F(LobbyTest, TheBackKeyOpensTheExitPopupOnlyWhenTheLobbyIsOnTop) {
  ShowLobby();
  UIManager::Instance()->Show("ShopPopup");
  TapKey(Key::Escape);
  EXPECT_EQ(ShowCount("ExitGamePopup"), 0);  // the shop had the key

  UIManager::Instance()->Hide("ShopPopup", false);
  TapKey(Key::Escape);
  EXPECT_EQ(ShowCount("ExitGamePopup"), 1);
  EXPECT_TRUE(UIManager::Instance()->IsTopView("ExitGamePopup"));
}

TEST_F(LobbyTest, AStageButtonStartsItsStageAndTheChallengeButtonTheChallenge) {
  struct Case {
    const char* what;
    bool record;   // record-debug mode plays stages as races
    int stage;     // 0: the challenge button
    GameMode mode;
  };
  for (const Case c : {Case{"stage", false, 3, GameMode::GM_STAGE}, Case{"record", true, 2, GameMode::GM_MULTI},
                       Case{"challenge", false, 0, GameMode::GM_CHALLENGE}}) {
    SCOPED_TRACE(c.what);
    // The previous case ended in the game scene, so each case loads the lobby scene afresh.
    rt_.LoadScene("Scene/Main");
    Frames(2);
    ASSERT_TRUE(UIManager::Instance()->IsTopView("MainView"));
    SetCleared(c.stage);  // stage c.stage + 1 is next; stage c.stage is open
    // The pages are rebuilt for the new progress, so the page pointer must be fetched after this
    // call.
    UIManager::Instance()->GetView<MainView>()->Refresh_ItemList();
    MetaInfo::debugRecord = c.record;
    // StageButton takes a slot counted from 0. With stage 3 cleared, stage 4 is next; slot 3 + 1 =
    // 4 is stage 5, still locked, and slot 3 - 1 = 2 is stage 3 itself.
    if (c.stage > 0) {
      ScrollItem* page = Page(0);
      ASSERT_NE(page, nullptr);
      // The next locked stage cannot be pressed; the cleared one can.
      StageButton(page, c.stage + 1)->gameObject()->GetComponent<Button>()->Press();
      EXPECT_FALSE(SceneLoader::Instance()->loading());
      StageButton(page, c.stage - 1)->gameObject()->GetComponent<Button>()->Press();
    } else {
      ButtonNamed("btnChallenge_r")->Press();
    }
    ASSERT_TRUE(SceneLoader::Instance()->loading());
    GameView* view = nullptr;
    // The game view exists only once the new scene is in, so it is looked up again on each check,
    // for at most 20 simulated seconds.
    rt_.RunUntil(
        [&] {
          GameObject* object = GameObject::Find("GameView");
          view = object != nullptr ? object->GetComponent<GameView>() : nullptr;
          return view != nullptr && !SceneLoader::Instance()->loading();
        },
        20.0f, kFrame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameMode(), c.mode);
    EXPECT_EQ(view->stageNumber(), c.stage);
    MetaInfo::debugRecord = false;
    Frames(5);
  }
}

TEST_F(LobbyTest, InRecordDebugModeTheDigitKeysChooseTheGhostDrive) {
  ShowLobby();
  // The index is static and outlives the test, so its value is kept here and written back at the
  // end.
  const int before = MetaInfo::multiGhostIndex;
  TapKey(Key::Alpha4);
  EXPECT_EQ(MetaInfo::multiGhostIndex, before);  // only in record-debug mode
  MetaInfo::debugRecord = true;
  TapKey(Key::Alpha4);
  EXPECT_EQ(MetaInfo::multiGhostIndex, 4);
  TapKey(Key::BackQuote);
  EXPECT_EQ(MetaInfo::multiGhostIndex, -1);
  MetaInfo::multiGhostIndex = before;
}

TEST_F(LobbyTest, TheIntroHandsOverToTheLobbyAfterThreeAndAHalfSeconds) {
  // The counter may already stand above zero from earlier use, so only the difference is checked.
  const int adsBefore = AdmobManager::Instance()->initialisations();
  rt_.LoadScene("Scene/Intro");
  Frames(1);
  ASSERT_TRUE(UIManager::Instance()->IsTopView("IntroView"));
  auto* intro = UIManager::Instance()->GetView<IntroView>();
  TapKey(Key::Escape);  // the back key does nothing in the intro
  // With a 0.02 s frame this is about 170 - 3 = 167 frames. The three taken off leave room for the
  // frames already run, so the check falls just short of 3.5 s; the 10 frames after it carry the
  // intro past that point.
  rt_.RunFrames(static_cast<int>(3.4f / kFrame) - 3, kFrame);
  EXPECT_FALSE(intro->ended());
  EXPECT_FALSE(SceneLoader::Instance()->loading());
  rt_.RunFrames(static_cast<int>(0.2f / kFrame), kFrame);
  EXPECT_EQ(AdmobManager::Instance()->initialisations(), adsBefore + 1);
  EXPECT_TRUE(rt_.RunUntil([] { return UIManager::Instance()->IsTopView("MainView"); }, 5.0f, kFrame));
}

TEST_F(LobbyTest, OnAKoreanDeviceTheIntroWaitsForTheConsentAndQuitsWithoutIt) {
  for (const bool agree : {true, false}) {
    SCOPED_TRACE(agree);
    // A quit request stays set until cleared, and each pass checks it for its own answer.
    Application::ClearQuitRequest();
    MainManager* main = MainManager::Instance();
    main->nation = "kr";
    main->SetAgreeKr(false);
    rt_.LoadScene("Scene/Intro");
    Frames(1);
    // Ends the intro directly instead of running out its time. With the nation "kr" and no
    // consent, this must not start a scene load.
    UIManager::Instance()->GetView<IntroView>()->IntroEnd();
    EXPECT_FALSE(SceneLoader::Instance()->loading());
    GameObject* answer = GameObject::Find(agree ? "btnAgree" : "btnDisagree");
    ASSERT_NE(answer, nullptr);
    answer->GetComponent<Button>()->Press();
    EXPECT_EQ(main->GetAgreeKr(), agree);
    // The two answers exclude each other: agreeing starts the load without a quit, disagreeing
    // asks to quit without a load.
    EXPECT_EQ(SceneLoader::Instance()->loading(), agree);
    EXPECT_EQ(Application::quitRequested(), !agree);
    Frames(30);
  }
  Application::ClearQuitRequest();
  MainManager::Instance()->nation.clear();
}

TEST_F(LobbyTest, AnUnansweredConsentTakesTheIntroToTheConsentSceneWithoutAds) {
  const int adsBefore = AdmobManager::Instance()->initialisations();
  rt_.LoadScene("Scene/Intro");
  Frames(1);
  // Set only once the intro is running, right before IntroEnd, whose choice of the next scene
  // depends on it.
  GdprManager::Instance()->isGdprPopOn = true;
  auto* intro = UIManager::Instance()->GetView<IntroView>();
  ASSERT_NE(intro, nullptr);
  intro->IntroEnd();
  EXPECT_TRUE(SceneLoader::Instance()->loading());
  EXPECT_EQ(AdmobManager::Instance()->initialisations(), adsBefore);
  // Sixty frames are 1.2 s, time for a wrong hand-over to the lobby to show itself.
  rt_.RunFrames(60, kFrame);
  EXPECT_FALSE(UIManager::Instance()->IsTopView("MainView"));
  GdprManager::Instance()->isGdprPopOn = false;
}

}  // namespace
}  // namespace dm::game
