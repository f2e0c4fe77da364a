#pragma once
// The in-game view over a small hand-laid stage: flat ground, the groups of a built stage
// with a few plain mission objects, the player's bus from its template (held still unless a
// test lets it drive), the main camera, and the real view template shown through UIManager.
// The popups the game opens are stood in for by probe views that remember the options they
// were shown with, so tests can read them and call their callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Startup.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameView.h"
#include "game/support/GameTestFixture.h"
#include "game/ui/UIManager.h"
#include "game/vehicle/CameraTraking.h"

namespace dm::game::testing {

// Stands in for a popup: remembers each Show with its options.
class PopupProbe : public ViewBase {
  DM_COMPONENT(PopupProbe)

 public:
  struct Shown {
    std::string view;
    Options options;
  };
  static std::vector<Shown>& log() {
    static std::vector<Shown> shown;
    return shown;
  }
  void Initialize(const Options& options) override { log().push_back({viewName(), options}); }
};

class GameViewTest : public GameTest {
 protected:
  static constexpr float kFrame = 0.02f;

  void SetUp() override {
    GameTest::SetUp();
    Screen::Reset();
    Input::Reset();
    app::SetUp(rt_, {app::kPointerEvents | app::kPhysics});
    if (!ComponentRegistry::Has("PopupProbe")) ComponentRegistry::Register<PopupProbe>();
    // Popups found under "UI/" win over the real ones under "UI/Popup/".
    for (const char* popup : {"GamePausePopup", "GameResultPopup", "ShopPopup", "MessagePopup", "CameraMovePopup",
                              "TutorialPopup", "MultiStartPopup"}) {
      WriteAsset(std::string("UI/") + popup + ".prefab",
                 std::string(R"({"name":")") + popup + R"(","components":[{"type":"PopupProbe"}]})");
    }
    Resources::AddRoot((dataDir_ / "assets").string());
    Resources::Refresh();
    PopupProbe::log().clear();
    Time::SetTimeScale(1.0f);
  }
  void TearDown() override {
    PopupProbe::log().clear();
    Input::Reset();
    Physics::ResetLayerCollisionMatrix();
    Time::SetTimeScale(1.0f);
    GameTest::TearDown();
  }

  void WriteAsset(const std::string& rel, const std::string& text) const {
    const std::filesystem::path file = dataDir_ / "assets" / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // Back to an empty scene, for tests that play several games in a row.
  void ResetGame() {
    UIManager::Instance()->Cleanse();
    PopupProbe::log().clear();
    for (const char* name : {"GameRoot", "MainCamera"}) {
      if (GameObject* object = GameObject::Find(name)) DestroyImmediate(object);
    }
    Time::SetTimeScale(1.0f);
  }

  // The stage: `missions` plain mission objects along +z, the bus at the origin.
  void BuildStage(int missions = 2) {
    GameObject* root = GameObject::Create("GameRoot");
    GameObject* plane = GameObject::Create("Plane", root->transform());
    GameObject* ground = GameObject::Create("Ground", plane->transform());
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
    GameObject::Create("Object", root->transform());
    GameObject* player = GameObject::Create("Player", root->transform());
    missionGroup = GameObject::Create("MissionObject", root->transform());
    for (int i = 0; i < missions; ++i) {
      GameObject* mission = GameObject::Create("Mission (" + std::to_string(i) + ")", missionGroup->transform());
      mission->transform()->SetPosition({0.0f, 0.0f, 30.0f * static_cast<float>(i + 1)});
    }
    GameObject* camera = GameObject::Create("MainCamera");
    camera->AddComponent<Camera>();
    camera->AddComponent<CameraTraking>();
    bus = InstantiatePrefab("Prefabs/InGame/Player/PlayerCar", player->transform());
    ASSERT_NE(bus, nullptr);
    bus->SetName("PlayerCar");
    bus->GetComponent<Rigidbody>()->SetKinematic(true);
  }

  // Shows the view as the stage builder does, lays the stage out and hands it over.
  GameView* ShowView(GameMode mode, int stage, Options extra = {}, int missions = 2) {
    BuildStage(missions);
    extra.Set("gameMode", mode).Set("stageNumber", stage);
    view = UIManager::Instance()->Show<GameView>(extra);
    EXPECT_NE(view, nullptr);
    if (view != nullptr) view->SetChild2();
    return view;
  }

  // The view with play started (the preview's exit called).
  GameView* StartGame(GameMode mode, int stage, Options extra = {}, int missions = 2) {
    GameView* v = ShowView(mode, stage, std::move(extra), missions);
    if (v == nullptr) return nullptr;
    const char* preview = mode == GameMode::GM_MULTI ? "MultiStartPopup" : "CameraMovePopup";
    UIManager::Instance()->Hide(preview, false);
    CallOption(preview, "exit");
    if (UIManager::Instance()->IsTopView("TutorialPopup")) {
      UIManager::Instance()->Hide("TutorialPopup", false);
      CallOption("TutorialPopup", "exit");
    }
    return v;
  }

  // The last Show of a popup, or null.
  static const PopupProbe::Shown* LastShown(const std::string& popup) {
    const auto& log = PopupProbe::log();
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
      if (it->view == popup) return &*it;
    }
    return nullptr;
  }
  static int ShowCount(const std::string& popup) {
    int n = 0;
    for (const auto& shown : PopupProbe::log()) n += shown.view == popup ? 1 : 0;
    return n;
  }
  template <class T>
  static T Option(const std::string& popup, const std::string& key) {
    const PopupProbe::Shown* shown = LastShown(popup);
    EXPECT_NE(shown, nullptr) << popup << " was not shown";
    T value{};
    if (shown != nullptr) {
      EXPECT_TRUE(shown->options.TryGet(key, value)) << popup << " has no \"" << key << "\"";
    }
    return value;
  }
  static bool HasOption(const std::string& popup, const std::string& key) {
    const PopupProbe::Shown* shown = LastShown(popup);
    return shown != nullptr && shown->options.Has(key);
  }
  // Calls a callback option of the last Show of a popup.
  static void CallOption(const std::string& popup, const std::string& key) {
    LambdaFunc callback = Option<LambdaFunc>(popup, key);
    ASSERT_TRUE(static_cast<bool>(callback)) << popup << " \"" << key << "\"";
    callback();
  }
  // The result popup closed, as its buttons do before they act.
  static void CloseResult() { UIManager::Instance()->Hide("GameResultPopup", false); }

  void Frames(int n) { rt_.RunFrames(n, kFrame); }
  // Runs frames until the game clock has ticked `ticks` times (the view counts them).
  void RunUntilTick(int ticks) {
    for (int guard = 0; guard < 100000 && view->ghostFrame() < ticks; ++guard) rt_.Tick(kFrame);
  }

  GameObject* missionGroup = nullptr;
  GameObject* bus = nullptr;
  GameView* view = nullptr;
};

}  // namespace dm::game::testing
