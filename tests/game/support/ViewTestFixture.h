#pragma once
// A game test that talks to views as a player would: frames of real time, the back key,
// widgets by their child names.
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/support/GameTestFixture.h"
#include "game/ui/ViewBase.h"

namespace dm::game::testing {

class ViewTest : public GameTest {
 protected:
  // Seconds of 0.02 s frames (popup animations run on real time).
  void Run(float seconds) { rt_.RunFrames(static_cast<int>(std::ceil(seconds / 0.02f)), 0.02f); }

  void BackKey() {
    Input::InjectKey(Key::Escape, true);
    rt_.RunFrames(1, 0.02f);
    Input::InjectKey(Key::Escape, false);
    rt_.RunFrames(1, 0.02f);
  }

  Transform* Widget(ViewBase* view, const std::string& name) const {
    Transform* t = view != nullptr ? view->transform()->FindDeep(name) : nullptr;
    EXPECT_NE(t, nullptr) << name;
    return t;
  }
  template <class T>
  T* WidgetAs(ViewBase* view, const std::string& name) const {
    Transform* t = Widget(view, name);
    return t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
  }
  void Press(ViewBase* view, const std::string& name) {
    if (Button* button = WidgetAs<Button>(view, name)) button->Press();
  }
  bool Active(ViewBase* view, const std::string& name) const {
    Transform* t = Widget(view, name);
    return t != nullptr && t->gameObject()->activeSelf();
  }
  std::string TextOf(ViewBase* view, const std::string& name) const {
    Text* text = WidgetAs<Text>(view, name);
    return text != nullptr ? text->text : std::string("<none>");
  }
};

}  // namespace dm::game::testing
