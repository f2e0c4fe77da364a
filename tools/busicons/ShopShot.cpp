// dm_shop_shot ASSETS_DIR GENERATED_DIR OUT_DIR: opens the shop and the garage over an
// empty sky in a hidden window and saves what they look like (the shop before and after a
// purchase, the garage on the bus in use and on a locked bus). Run under a display
// (xvfb-run -a -s "-screen 0 1280x720x24"); the saves go to a scratch folder in OUT_DIR.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/HiddenGlWindow.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Toggle.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/shop/GaragePopup.h"
#include "game/ui/screens/shop/ShopPopup.h"
#include "PictureShots.h"

using dm::shots::RunFor;
using dm::shots::SaveShot;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: dm_shop_shot ASSETS_DIR GENERATED_DIR OUT_DIR\n");
    return 2;
  }
  const std::string out = argv[3];
  const std::filesystem::path data = std::filesystem::path(out) / "shop_shot_data";
  std::filesystem::create_directories(data);
  dm::HiddenGlWindow window("dm_shop_shot");
  if (!window.Open(1280, 720)) return 1;
  bool ok = true;
  {
    dm::Runtime rt;
    dm::Screen::SetSize(1280, 720);
    dm::Resources::AddRoot(argv[1]);
    dm::Resources::AddRoot(argv[2]);
    dm::game::FileManager::SetBaseFolder(data.string());
    dm::DataFolder::SetOverride(data.string());
    dm::app::SetUp(rt, {dm::app::kPointerEvents | dm::app::kTweens | dm::app::kDrawing});

    // The lobby's sky stands in behind the popups.
    dm::GameObject* cameraObject = dm::GameObject::Create("MainCamera");
    dm::Camera* camera = cameraObject->AddComponent<dm::Camera>();
    camera->clearFlags = dm::CameraClearFlags::SolidColor;
    camera->backgroundColor = dm::Color(0.36f, 0.72f, 0.95f, 1.0f);
    dm::GameObject* sun = dm::GameObject::Create("Directional Light");
    sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<dm::Light>();

    auto* main = dm::game::MainManager::Instance();
    main->AddGold(1800 - main->GetUserGold());
    auto* ui = dm::game::UIManager::Instance();
    auto* shop = ui->Show<dm::game::ShopPopup>();
    RunFor(rt, 0.5f);
    ok &= SaveShot(out + "/shop.png");
    if (shop != nullptr) shop->OnClickItem(1);
    RunFor(rt, 0.5f);
    ok &= SaveShot(out + "/shop_bought.png");
    ui->Hide(dm::game::ShopPopup::GetViewName(), false);

    auto* garage = ui->Show<dm::game::GaragePopup>();
    RunFor(rt, 1.0f);
    ok &= SaveShot(out + "/garage.png");
    if (garage != nullptr) {
      if (dm::Transform* panel = garage->transform()->FindDeep("TogglePanel")) {
        if (auto* toggle = panel->GetChild(13)->gameObject()->GetComponent<dm::Toggle>()) toggle->SetIsOn(true);
      }
    }
    RunFor(rt, 1.3f);
    ok &= SaveShot(out + "/garage_locked.png");
    dm::Screen::Reset();
  }
  return ok ? 0 : 1;
}
