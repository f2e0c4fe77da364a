#pragma once
// The shop and the garage on a headless UI root with their real templates: click and
// purchase clips that can be heard, the player's gold set per test, and what was saved.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "game/support/ViewTestFixture.h"
#include "game/ui/UIManager.h"

namespace dm::game::testing {

class ShopTest : public ViewTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Input::Reset();
    app::SetUp(rt_, {app::kPointerEvents | app::kTweens});
    const std::filesystem::path clips = dataDir_ / "clips";
    for (const char* clip : {"Sn5", "Sn6", "Sn10", "Sn12"}) {
      WriteClip(clips / "Sounds/SFX" / (std::string(clip) + ".wav"));
    }
    Resources::AddRoot(clips.string());
    Resources::Refresh();
    Time::SetTimeScale(1.0f);
  }
  void TearDown() override {
    Input::Reset();
    Time::SetTimeScale(1.0f);
    GameTest::TearDown();
  }


  static MainManager* Main() { return MainManager::Instance(); }
  static void SetGold(int gold) { Main()->AddGold(gold - Main()->GetUserGold()); }

  // The progress record as it stands on disk now.
  static UserInfo Saved() {
    bool isFirst = false;
    return FileManager::Instance()->ReadUserInfo(isFirst);
  }

  static bool Playing(const char* clip) { return AudioManager::Instance()->IsPlayingSFX(clip); }
  static void Silence() { AudioManager::Instance()->StopSFXAll(); }
};

}  // namespace dm::game::testing
