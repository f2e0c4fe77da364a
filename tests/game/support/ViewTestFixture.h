#pragma once
// A game test that talks to views as a player would: frames of real time, the back key,
// widgets by their child names.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/support/GameTestFixture.h"
#include "game/ui/ViewBase.h"

namespace dm::game::testing {

class ViewTest : public GameTest {
 protected:
  // A second of a quiet tone as a 16-bit mono WAV file, so "is this clip playing" can be asked.
  static void WriteClip(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    const int rate = 22050;
    std::vector<std::int16_t> pcm(rate);
    for (int i = 0; i < rate; ++i) pcm[i] = static_cast<std::int16_t>(4000 * std::sin(i * 0.3));
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + rate * 2);
    out.write("WAVEfmt ", 8);
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4);
    u32(rate * 2);
    out.write(reinterpret_cast<const char*>(pcm.data()), rate * 2);
  }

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
