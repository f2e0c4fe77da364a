// A look at the popups in a real window: with DM_POPUP_SHOTS=<folder> (under a display,
// e.g. xvfb-run) this draws each popup over a plain sky and saves a PNG per popup into the
// folder, for a person to judge. Without the variable it is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/HiddenGlWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "game/platform/GdprManager.h"
#include "game/platform/GdprPopup.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameTypes.h"
#include "game/ui/TextManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/MessagePopupType.h"

namespace dm::game {
namespace {

// Steps the runtime in frames of 1/30 s, so 0.7 s is about 21 frames. Zero or less runs none.
void RunFor(Runtime& rt, float seconds) {
  for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f) rt.Tick(1.0f / 30.0f);
}

// One runtime draws all the pictures. Each popup is shown, given time, saved and hidden before the
// next, so that no two overlap in a picture.
TEST(PopupShots, SavesAPictureOfEachPopup) {
  const char* out = std::getenv("DM_POPUP_SHOTS");
  // A variable that is set but empty counts as unset, since it names no folder.
  if (out == nullptr || out[0] == '\0') GTEST_SKIP() << "set DM_POPUP_SHOTS=<folder> to draw the popups";
  const std::filesystem::path folder(out);
  const std::filesystem::path data = folder / "popup_shot_data";
  // Starts from an empty data folder, so progress left by an interrupted run cannot change the
  // pictures. Only this subfolder is deleted; PNGs saved earlier stay until they are overwritten.
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  // Declared outside the inner block so that the window outlives the runtime, which draws into it.
  HiddenGlWindow window("popup shots");
  ASSERT_TRUE(window.Open(1280, 720));
  {
    Runtime rt;
    Screen::SetSize(1280, 720);
    Resources::ClearRoots();
    Resources::AddRoot(DM_ASSETS_DIR);
    Resources::AddRoot(DM_GENERATED_ASSETS_DIR);
    // Both folders are redirected before app::SetUp, so that saves touched from set-up onwards go
    // to the throwaway folder and not to a real player's data.
    FileManager::SetBaseFolder(data.string());
    DataFolder::SetOverride(data.string());
    // Drawing is switched on here, unlike in the headless popup fixture, because the screenshots
    // need it.
    app::SetUp(rt, {app::kPointerEvents | app::kTweens | app::kDrawing});
    Camera* camera = GameObject::Create("MainCamera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.36f, 0.72f, 0.95f, 1.0f);

    MainManager* main = MainManager::Instance();
    UIManager* ui = UIManager::Instance();
    TextManager* text = TextManager::Instance();
    const auto shot = [&](const std::string& name) {
      // Lets the opening tweens play before the picture is taken. A picture that fails to save is
      // reported but does not stop the rest.
      RunFor(rt, 0.7f);
      EXPECT_TRUE(RenderSystem::Get()->SaveScreenshot((folder / (name + ".png")).string())) << name;
    };
    ui->Show("RewardPopup", {{"title", text->GetText(TextList::REWARD_SUCCESS)}, {"gold", 250}});
    shot("reward");
    ui->Hide("RewardPopup", false);
    ui->Show("EveryDayPopup");
    shot("everyday");
    ui->Hide("EveryDayPopup", false);
    ui->Show("MessagePopup", {{"type", MessagePopupType::MP_TYPE_YESNO},
                              {"msg", text->GetText(TextList::GAME_END)}, {"ads", false}});
    shot("message_yesno");
    ui->Hide("MessagePopup", false);
    for (const LANGUAGE language : {LANGUAGE::KO, LANGUAGE::JA}) {
      main->language = language;
      GdprManager::Instance()->isGDPROptionBtnOn = language == LANGUAGE::JA;  // one look with the consent button
      // The texts of the new language must be loaded before the popup is shown, or it would be
      // filled from the previous one.
      text->ReadTextData(language);
      const std::string tag = language == LANGUAGE::KO ? "ko" : "ja";
      ui->Show("GameOptionPopup");
      shot("option_" + tag);
      ui->Hide("GameOptionPopup", false);
      ui->Show("GameCenterPopup");
      shot("center_" + tag);
      ui->Hide("GameCenterPopup", false);
    }
    // A failed stage with its free continues, in English and Korean.
    for (const LANGUAGE language : {LANGUAGE::EN, LANGUAGE::KO}) {
      main->language = language;
      text->ReadTextData(language);
      ui->Show("GameResultPopup", {{"mode", GameMode::GM_STAGE}, {"win", false}, {"gold", 100}, {"gold2", 100},
                                   {"mission", std::string("<color=#5F3382>0</color> / 1")},
                                   {"continueGold", 0}, {"continueCount", 0}});
      // The result popup gets 2 s on top of the 0.7 s inside `shot`, so it is pictured about 2.7 s
      // after opening.
      RunFor(rt, 2.0f);
      shot(std::string("fail_") + (language == LANGUAGE::EN ? "en" : "ko"));
      ui->Hide("GameResultPopup", false);
    }
    // The consent popup's two pages in the languages with the longest texts and other scripts.
    for (const auto& [language, tag] : {std::pair{LANGUAGE::DE, "de"}, std::pair{LANGUAGE::RU, "ru"},
                                        std::pair{LANGUAGE::FR, "fr"}, std::pair{LANGUAGE::TH, "th"},
                                        std::pair{LANGUAGE::HI, "hi"}, std::pair{LANGUAGE::ZH_TW, "zh_TW"}}) {
      main->language = language;
      // Show returns the general view type, and the second page can only be reached through
      // GdprPopup. The cast gives null for any other type, and the assert then ends the test
      // before the pointer is used.
      auto* consent = dynamic_cast<GdprPopup*>(ui->Show("GdprPopup"));
      ASSERT_NE(consent, nullptr);
      shot(std::string("consent1_") + tag);
      // Switches the popup that is already open to its second page, so both pictures come from one
      // showing.
      consent->viewSeconePage();
      shot(std::string("consent2_") + tag);
      ui->Hide("GdprPopup", true);
    }
    // The views go while the runtime still lives, and then the shared screen size and data folder
    // return to their defaults.
    ui->Cleanse();
    Screen::Reset();
    DataFolder::SetOverride("");
  }
  // Deleted after the block, when the runtime that used the folder is gone.
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace dm::game
