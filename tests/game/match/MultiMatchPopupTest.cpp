// The race pairing screen: the own side by default, a real opponent's race on the map that
// arrived, a computer opponent after the wait, and leaving before anybody is known.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIComponents.h"
#include "game/GameComponents.h"
#include "game/match/MultiMatchPopup.h"
#include "game/platform/AdaptManager.h"
#include "game/stage/GameView.h"
#include "game/stage/MetaInfo.h"
#include "game/screens/lobby/LobbyTestSupport.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/UIManager.h"

namespace dm::game {
namespace {

// The lobby's set-up, so the race scene the popup starts really loads.
class MultiMatchPopupTest : public testing::LobbyTest {
 protected:
  void Run(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame))); }
  void BackKey() {
    Input::InjectKey(Key::Escape, true);
    Frames(1);
    Input::InjectKey(Key::Escape, false);
    Frames(1);
  }
  template <class T>
  static T* WidgetAs(ViewBase* view, const std::string& name) {
    Transform* t = view->transform()->FindDeep(name);
    EXPECT_NE(t, nullptr) << name;
    return t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
  }
  static std::string TextOf(ViewBase* view, const std::string& name) {
    const Text* text = WidgetAs<Text>(view, name);
    return text != nullptr ? text->text : std::string("<none>");
  }
  static bool Active(ViewBase* view, const std::string& name) {
    Transform* t = view->transform()->FindDeep(name);
    return t != nullptr && t->gameObject()->activeSelf();
  }
  static void Press(ViewBase* view, const std::string& name) {
    if (Button* button = WidgetAs<Button>(view, name)) button->Press();
  }
  MultiMatchPopup* Open(const Options& options) {
    auto* popup = UIManager::Instance()->Show<MultiMatchPopup>(options);
    EXPECT_NE(popup, nullptr);
    return popup;
  }
  static std::string FlagOf(ViewBase* view, const std::string& name) {
    const Image* image = WidgetAs<Image>(view, name);
    return image != nullptr && image->sprite() != nullptr ? image->sprite()->name() : std::string("<none>");
  }
  // The race the popup started: the in-game view once its scene is up.
  GameView* RaceStarted() {
    GameView* view = nullptr;
    rt_.RunUntil(
        [&] {
          GameObject* object = GameObject::Find("GameView");
          view = object != nullptr ? object->GetComponent<GameView>() : nullptr;
          return view != nullptr && !SceneLoader::Instance()->loading();
        },
        20.0f, 0.02f);
    return view;
  }
};

TEST_F(MultiMatchPopupTest, ARealOpponentRacesOnTheMapThatArrivedAfterTheStartTime) {
  MultiMatchPopup* popup = Open(Options{{"name1", std::string()}, {"nation1", std::string()}});
  // Nobody known yet: "ME" with the Korean flag against a searching opponent.
  EXPECT_EQ(TextOf(popup, "lblName1"), "ME");
  EXPECT_EQ(FlagOf(popup, "imgFlag1"), "kr");
  EXPECT_EQ(TextOf(popup, "lblName2"), "Searching...");
  EXPECT_EQ(FlagOf(popup, "imgFlag2"), "none");
  EXPECT_TRUE(Active(popup, "imgSearch"));
  EXPECT_TRUE(Active(popup, "btnExit"));

  popup->Initialize(Options{{"isWaiting", true}});
  popup->Initialize(Options{}
                        .Set("name1", std::string("Alice"))
                        .Set("nation1", std::string("us"))
                        .Set("name2", std::string("Bob"))
                        .Set("nation2", std::string("br"))
                        .Set("mapIndex", 12));
  EXPECT_EQ(TextOf(popup, "lblName2"), "Bob");
  EXPECT_EQ(FlagOf(popup, "imgFlag2"), "br");
  // Names come from other players: shown as typed, never as markup.
  for (const char* label : {"lblName1", "lblName2"}) EXPECT_FALSE(WidgetAs<Text>(popup, label)->supportRichText);
  EXPECT_FALSE(Active(popup, "imgSearch"));
  EXPECT_FALSE(Active(popup, "btnExit"));
  EXPECT_TRUE(popup->lockButton());

  // The back key does nothing once the opponent is known, and the wait time-out passes by.
  BackKey();
  ASSERT_TRUE(UIManager::Instance()->IsTopView("MultiMatchPopup"));
  const int exits = AdaptManager::Instance()->gameExitsSent();
  Run(MetaInfo::multiStartTime - 0.1f);
  EXPECT_FALSE(SceneLoader::Instance()->loading());
  GameView* race = RaceStarted();
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->gameMode(), GameMode::GM_MULTI);
  EXPECT_EQ(race->stageNumber(), 12);
  EXPECT_TRUE(race->isRealMulti());
  EXPECT_EQ(race->name2(), "Bob");
  EXPECT_EQ(AdaptManager::Instance()->gameExitsSent(), exits);
}

TEST_F(MultiMatchPopupTest, NobodyWithinTheWaitBringsAComputerOpponentOnARandomMap) {
  MultiMatchPopup* popup = Open(Options{{"name1", std::string("Alice")}, {"nation1", std::string("us")}});
  const int exits = AdaptManager::Instance()->gameExitsSent();
  Run(MetaInfo::multiWaitTime - 0.5f);
  EXPECT_EQ(TextOf(popup, "lblName2"), "Searching...");
  Run(1.0f);
  // The match is left and a made-up opponent shown.
  EXPECT_EQ(AdaptManager::Instance()->gameExitsSent(), exits + 1);
  const std::string name2 = TextOf(popup, "lblName2");
  EXPECT_NE(name2, "Searching...");
  EXPECT_NE(FlagOf(popup, "imgFlag2"), "none");
  EXPECT_EQ(TextOf(popup, "lblName1"), "Alice");
  GameView* race = RaceStarted();
  ASSERT_NE(race, nullptr);
  EXPECT_FALSE(race->isRealMulti());
  EXPECT_GE(race->stageNumber(), 1);
  EXPECT_LE(race->stageNumber(), MetaInfo::multiStageCount);
  EXPECT_EQ(race->name2(), name2);
}

TEST_F(MultiMatchPopupTest, AnOpponentInTheRoomStopsTheTimeOutAndLeavingStaysPossible) {
  MultiMatchPopup* popup = Open(Options{{"name1", std::string("Alice")}, {"nation1", std::string("us")}});
  popup->Initialize(Options{{"isWaiting", true}});
  const int exits = AdaptManager::Instance()->gameExitsSent();
  Run(MetaInfo::multiWaitTime + 3.0f);
  EXPECT_EQ(TextOf(popup, "lblName2"), "Searching...");
  EXPECT_EQ(AdaptManager::Instance()->gameExitsSent(), exits);
  EXPECT_FALSE(SceneLoader::Instance()->loading());

  // Leaving tells a possible opponent and closes the popup for good.
  Press(popup, "btnExit");
  EXPECT_EQ(AdaptManager::Instance()->gameExitsSent(), exits + 1);
  EXPECT_EQ(UIManager::Instance()->GetView("MultiMatchPopup"), nullptr);
}

}  // namespace
}  // namespace dm::game
