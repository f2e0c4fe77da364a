// The consent scene and the consent popup of the options, with the real templates: what
// each button stores, where the game goes next, and the wait for an IP check.
#include <gtest/gtest.h>

#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/platform/AdmobManager.h"
#include "game/platform/GdprManager.h"
#include "game/platform/GdprPopup.h"
#include "game/platform/GdprScene.h"
#include "game/platform/houseads/HouseAdsService.h"
#include "game/progress/MainManager.h"
#include "game/support/GameTestFixture.h"
#include "game/ui/LanguageLabel.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/UIManager.h"

namespace dm::game {
namespace {

void SetSetting(const std::string& key, const std::string& value) {
  std::string error;
  Settings::Get().SetFromText(key, value, error);
}

// Loads the real scene and popup and works them through their buttons, keys and frames. The quit
// request, input state, time scale, ads service and "nation" setting belong to the whole process,
// so TearDown puts them back for the next test.
class ConsentScreensTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    app::SetUp(rt_, {app::kInput | app::kTweens});
    Application::ClearQuitRequest();
    AdsService::SetCurrent(std::make_unique<houseads::HouseAdsService>());
  }
  void TearDown() override {
    SetSetting("nation", "");
    Application::ClearQuitRequest();
    Input::Reset();
    AdsService::SetCurrent(nullptr);
    Time::SetTimeScale(1.0f);
    GameTest::TearDown();
  }
  // A start in `country`, then the consent scene loaded as the intro does.
  GdprScene* OpenConsentScene(const std::string& country) {
    // The country must be set before Init reads it, and checkGdprOn then decides whether to ask.
    // Loading takes several frames, so up to 20 are run before the scene is looked up. The result
    // is null if the root or its component is not there, which callers check first.
    SetSetting("nation", country);
    GdprManager* gdpr = GdprManager::Instance();
    gdpr->Init();
    gdpr->checkGdprOn();
    SceneLoader::Instance()->SceneLoad(GdprScene::GetScenePath(), 0, GameMode::GM_STAGE, false);
    for (int i = 0; i < 20 && SceneLoader::Instance()->loading(); ++i) rt_.Tick(0.02f);
    GameObject* root = GameObject::Find("UIRoot");
    return root != nullptr ? root->GetComponent<GdprScene>() : nullptr;
  }
  // Searches at any depth under UIRoot and returns null if the name or its Button is absent, which
  // Press reports as a failure. Where the page matters, the popup test searches below that page
  // instead.
  Button* ButtonOn(const char* name) const {
    GameObject* root = GameObject::Find("UIRoot");
    Transform* t = root != nullptr ? root->transform()->FindDeep(name) : nullptr;
    return t != nullptr ? t->gameObject()->GetComponent<Button>() : nullptr;
  }
  // Presses a button and lets one frame run.
  void Press(Button* button) {
    // A failed ASSERT leaves only this helper, and the calling test carries on with its next line.
    ASSERT_NE(button, nullptr);
    // The button and its parents must be active, so a test can't press something a player could
    // not see.
    ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << button->gameObject()->name();
    button->Press();
    rt_.Tick(0.02f);
  }
  // Looks only at whether some scene is loading. That stands for the lobby because
  // OpenConsentScene has already waited for the consent scene to finish.
  bool LobbyIsLoading() const { return SceneLoader::Instance()->loading(); }
};

TEST_F(ConsentScreensTest, BothConsentScreensSpeakEveryLanguageAndEachCaptionFitsItsBox) {
  MainManager* main = MainManager::Instance();
  for (const char* page : {"UI/Popup/GdprPopup", GdprScene::kViewTemplate}) {
    for (int language = 0; language < kLanguageCount; ++language) {
      SCOPED_TRACE(std::string(page) + " language " + std::to_string(language));
      // Set before the prefab is created, so the labels start out in the language under test.
      main->language = static_cast<LANGUAGE>(language);
      GameObject* screen = InstantiatePrefab(page, nullptr);
      ASSERT_NE(screen, nullptr);
      int captions = 0;
      for (LanguageLabel* caption : screen->GetComponentsInChildren<LanguageLabel>(true)) {
        // Counted because a page without labels would skip this loop and pass unnoticed; the check
        // after the loop asks for at least six.
        ++captions;
        const std::string& english = caption->captions[static_cast<size_t>(LANGUAGE::EN)];
        const std::string& own = caption->captions[static_cast<size_t>(language)];
        EXPECT_FALSE(own.empty()) << english;
        // A caption equal to the English one counts as untranslated. English itself and the word
        // "AGREE", which may stay the same in other languages, are let through.
        if (language != static_cast<int>(LANGUAGE::EN) && english != "AGREE") EXPECT_NE(own, english);
        caption->Apply();
        Text* text = caption->gameObject()->GetComponent<Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, own);
        const TextLayout& laid = text->layout(1.0f);
        const glm::vec2 box = RectTransform::Require(caption->gameObject())->rect().size();
        EXPECT_FALSE(laid.wordsOverflow) << english;
        // Half a unit of tolerance absorbs rounding in the layout: a box 40 high accepts text up
        // to 40.5.
        EXPECT_LE(laid.fullHeight, box.y + 0.5f) << english;
        EXPECT_LE(laid.blockWidth, box.x + 0.5f) << english;
      }
      EXPECT_GE(captions, 6);
      // Destroyed at once, so that no screen from one language is still there for the next.
      DestroyImmediate(screen);
    }
  }
  // The language lives in a shared manager, so it goes back to English for later tests.
  main->language = LANGUAGE::EN;
}

TEST_F(ConsentScreensTest, AgreeingInTheSceneStoresItStartsTheAdsAndGoesToTheLobby) {
  GdprScene* scene = OpenConsentScene("de");
  ASSERT_NE(scene, nullptr);
  EXPECT_FALSE(scene->loadingShown());
  // Opening the scene must not start the ads; the count may rise to 1 only after the agreement.
  EXPECT_EQ(AdmobManager::Instance()->initialisations(), 0);
  Press(ButtonOn("btnAgree"));
  EXPECT_EQ(Preferences::GetInt("GDPR_AGREE"), 1);
  // 0 marks the question as settled, so a later start does not ask again.
  EXPECT_EQ(Preferences::GetInt("GDPR_CHECK_ON"), 0);
  EXPECT_TRUE(scene->continued());
  EXPECT_TRUE(LobbyIsLoading());
  EXPECT_EQ(AdmobManager::Instance()->initialisations(), 1);
  EXPECT_FALSE(Application::quitRequested());
}

TEST_F(ConsentScreensTest, DisagreeingOrTheBackKeyQuitsAndLeavesTheQuestionOpen) {
  for (const bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "disagree");
    Application::ClearQuitRequest();
    // Each pass begins as a first start, with no answer left from the pass before.
    Preferences::DeleteAll();
    GdprScene* scene = OpenConsentScene("fr");
    ASSERT_NE(scene, nullptr);
    if (backKey) {
      // Pressed for one frame and released for the next, so the key is not still down afterwards.
      Input::InjectKey(Key::Escape, true);
      rt_.Tick(0.02f);
      Input::InjectKey(Key::Escape, false);
      rt_.Tick(0.02f);
    } else {
      Press(ButtonOn("closeBtn"));
    }
    EXPECT_TRUE(Application::quitRequested());
    // The defaults equal the expected values, so an answer never stored counts the same as a
    // question still open.
    EXPECT_EQ(Preferences::GetInt("GDPR_AGREE", 0), 0);
    EXPECT_EQ(Preferences::GetInt("GDPR_CHECK_ON", 1), 1);
    EXPECT_FALSE(LobbyIsLoading());
  }
}

TEST_F(ConsentScreensTest, TheSceneWaitsForARunningIpCheckAndGoesOnWhenTheDeviceIsOutsideTheArea) {
  struct Case {
    bool inArea;
    const char* what;
  } cases[] = {{true, "the check says EU: ask"}, {false, "the check says no: straight on"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Preferences::DeleteAll();
    // With no country set by hand, the outcome rests on the flags the test changes below.
    SetSetting("nation", "");
    GdprManager* gdpr = GdprManager::Instance();
    gdpr->Init();
    // A check in flight that the test settles by hand (no consent server needed).
    gdpr->isGdprIpChecking = true;
    SceneLoader::Instance()->SceneLoad(GdprScene::GetScenePath(), 0, GameMode::GM_STAGE, false);
    for (int i = 0; i < 20 && SceneLoader::Instance()->loading(); ++i) rt_.Tick(0.02f);
    GdprScene* scene = GameObject::Find("UIRoot")->GetComponent<GdprScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->waiting());
    EXPECT_TRUE(scene->loadingShown());
    Transform* indicator = GameObject::Find("UIRoot")->transform()->FindDeep("loadingIndicator");
    ASSERT_NE(indicator, nullptr);
    rt_.RunFrames(10, 0.05f);  // half a second of game time: a quarter turn clockwise
    // The indicator turns 180 degrees a second, so 0.5 s gives 90 degrees clockwise, which reads
    // as 360 - 90 = 270.
    EXPECT_NEAR(indicator->localEulerAngles().z, 270.0f, 1.0f);
    // Pressing through the loading panel does nothing while it waits.
    ButtonOn("btnAgree")->Press();
    // The button was pressed directly, without the frame that Press would run, so the handler
    // itself must have ignored it.
    EXPECT_EQ(Preferences::GetInt("GDPR_AGREE", 0), 0);

    // Both flags change before the next frame, so the scene sees the check finished together with
    // its answer.
    gdpr->isGdprIpChecking = false;
    gdpr->isGdprPopOn = c.inArea;
    rt_.Tick(0.02f);
    EXPECT_FALSE(scene->waiting());
    EXPECT_FALSE(scene->loadingShown());
    EXPECT_EQ(scene->continued(), !c.inArea);
    EXPECT_EQ(LobbyIsLoading(), !c.inArea);
    EXPECT_EQ(Preferences::GetInt("GDPR_AGREE", 0), 0);  // going on stores no answer
    // Lets the scene change begun by the "no" case move on before the next case loads the consent
    // scene again.
    rt_.RunFrames(20, 0.02f);
  }
}

TEST_F(ConsentScreensTest, ThePopupOpensOnItsFirstPageAndStoresOnlyWhatIsPressed) {
  SetSetting("nation", "de");
  GdprManager::Instance()->Init();
  // Starts from a stored agreement, so the checks can show that paging and closing leave it at 1.
  GdprManager::Instance()->setAgree();
  auto* popup = UIManager::Instance()->Show<GdprPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->firstPageShown());
  EXPECT_FALSE(popup->secondPageShown());
  Press(ButtonOn("btnMore"));
  EXPECT_FALSE(popup->firstPageShown());
  EXPECT_TRUE(popup->secondPageShown());

  // The back key closes it and changes nothing; shown again it starts on the first page.
  popup->BackKeyAction();
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_EQ(Preferences::GetInt("GDPR_AGREE"), 1);
  // Show returns the same popup object again, so its page has to be reset on showing and not only
  // on creation.
  ASSERT_EQ(UIManager::Instance()->Show<GdprPopup>(), popup);
  EXPECT_TRUE(popup->firstPageShown());
  EXPECT_FALSE(popup->secondPageShown());

  // The policy page is the consent server's.
  SetSetting("consentServer", "127.0.0.1:8123");
  std::string opened;
  // Catches the address in place of opening a browser. It refers to the local `opened`, so it is
  // removed again before the test ends.
  Application::SetUrlOpener([&opened](const std::string& url) {
    opened = url;
    return true;
  });
  // The popup was shown again on its first page, so the second has to be opened once more before
  // its buttons can be pressed.
  Press(ButtonOn("btnMore"));
  Press(popup->transform()->FindDeep("secondPage")->FindDeep("btnDetail")->gameObject()->GetComponent<Button>());
  Application::SetUrlOpener(nullptr);
  SetSetting("consentServer", "");
  EXPECT_EQ(opened, "http://127.0.0.1:8123/GdprServer/aosdesc.html");

  // Disagreeing reopens the question and quits.
  Press(popup->transform()->FindDeep("secondPage")->FindDeep("btnDisagree")->gameObject()->GetComponent<Button>());
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(Preferences::GetInt("GDPR_AGREE"), 0);
  EXPECT_EQ(Preferences::GetInt("GDPR_CHECK_ON"), 1);
  // Disagreeing also withdraws the options entry for reviewing consent; agreeing below brings it
  // back.
  EXPECT_FALSE(GdprManager::Instance()->isGDPROptionBtnOn);

  // Agreeing from the first page stores it and closes the popup.
  Application::ClearQuitRequest();
  // Closing and showing again returns the popup to its first page, where this agree button is.
  popup->BackKeyAction();
  ASSERT_EQ(UIManager::Instance()->Show<GdprPopup>(), popup);
  Press(popup->transform()->FindDeep("firstPage")->FindDeep("btnAgree")->gameObject()->GetComponent<Button>());
  EXPECT_EQ(Preferences::GetInt("GDPR_AGREE"), 1);
  EXPECT_EQ(Preferences::GetInt("GDPR_CHECK_ON"), 0);
  EXPECT_TRUE(GdprManager::Instance()->isGDPROptionBtnOn);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  // The earlier request was cleared above, so this shows that agreeing makes no quit request of
  // its own.
  EXPECT_FALSE(Application::quitRequested());
}

}  // namespace
}  // namespace dm::game
