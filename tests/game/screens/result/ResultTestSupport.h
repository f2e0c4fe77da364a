/*
 * Sets up a game view whose result and pause popups are the real ones, and gives tests short ways
 * to open, read and press them. SetUp has to run before any popup is shown, because it changes
 * which prefabs are loaded. The readers all go through one lookup by name that records a test
 * failure when a widget is missing, then return a harmless value so the test can go on.
 */
#pragma once
// The in-game view with the real result and pause popups over it (the other popups stay
// recording stand-ins), and helpers to read and press the popups' widgets.
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/stage/GameViewTestSupport.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/result/GamePausePopup.h"
#include "game/ui/screens/result/GameResultPopup.h"

namespace dm::game::testing {

class ResultTest : public GameViewTest {
 protected:
  void SetUp() override {
    GameViewTest::SetUp();
    // The base SetUp comes first and the two prefab files are removed afterwards, so the real
    // popups are found instead; Refresh then makes Resources notice the change.
    for (const char* popup : {"GamePausePopup", "GameResultPopup"}) {
      std::filesystem::remove(dataDir_ / "assets" / "UI" / (std::string(popup) + ".prefab"));
    }
    Resources::Refresh();
  }

  // Real seconds of frames (the popups animate on real time).
  void Run(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame))); }

  static GameResultPopup* Result() { return UIManager::Instance()->GetView<GameResultPopup>(); }
  static GamePausePopup* Pause() { return UIManager::Instance()->GetView<GamePausePopup>(); }
  static GameResultPopup* ShowResult(const Options& options) {
    return UIManager::Instance()->Show<GameResultPopup>(options);
  }

  static Transform* Widget(ViewBase* view, const std::string& name) {
    Transform* t = view != nullptr ? view->transform()->FindDeep(name) : nullptr;
    EXPECT_NE(t, nullptr) << name;
    return t;
  }
  template <class T>
  static T* WidgetAs(ViewBase* view, const std::string& name) {
    Transform* t = Widget(view, name);
    return t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
  }
  static bool Active(ViewBase* view, const std::string& name) {
    Transform* t = Widget(view, name);
    return t != nullptr && t->gameObject()->activeSelf();
  }
  static std::string TextOf(ViewBase* view, const std::string& name) {
    Text* text = WidgetAs<Text>(view, name);
    return text != nullptr ? text->text : std::string("<none>");
  }
  static void Press(ViewBase* view, const std::string& name) {
    if (Button* button = WidgetAs<Button>(view, name)) button->Press();
  }
  // NAN equals nothing, itself included, so a missing widget cannot pass a position check.
  static float X(ViewBase* view, const std::string& name) {
    Transform* t = Widget(view, name);
    return t != nullptr ? t->localPosition().x : NAN;
  }
};

}  // namespace dm::game::testing
