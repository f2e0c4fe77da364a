#include "app/Startup.h"

#include "app/HostSetup.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TextInput.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/ResourceComponents.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneFile.h"
#include "engine/services/HostClipboard.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIRenderSystem.h"
#include "app/LocalMatchServer.h"
#include "engine/platform/desktop/EnetMatchClient.h"
#include "engine/services/RealTimeMultiplayerClient.h"
#include "game/GameComponents.h"
#include "game/objects/ObjectComponents.h"
#include "game/platform/GameApplication.h"
#include "game/platform/SupportKit.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/EdgePin.h"
#include "game/ui/screens/lobby/MainView.h"
#include "qa/autopilot/AutopilotRun.h"

namespace dm::app {

void InstallMatchClient(const std::string& server) {
  EnetMatchClientConfig config;
  config.server = server;
  config.startLocalServer = StartLocalMatchServer;
  RealTimeMultiplayerClient::SetCurrent(std::make_unique<EnetMatchClient>(std::move(config)));
}

void NameProduct() { Application::SetProduct(game::GameApplication::product()); }

void SetUpEngine(Runtime& runtime, const EngineSetup& setup) {
  NameProduct();
  if (!setup.resourceRoots.empty()) {
    Resources::ClearRoots();
    for (const std::string& root : setup.resourceRoots) Resources::AddRoot(root);
    Resources::Refresh();
  }
  InstallSceneBuilder(runtime);
  // Every component type of the runtime, for prefab and scene files.
  RegisterResourceComponents();
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterUIComponents();
  RegisterAudioComponents();
  if (setup.Has(kInput)) InputSystem::Get();
  if (setup.Has(kPlatform)) {
    PlatformSystem::Get();
    TextInput::SetClipboardSource(&HostClipboard::GetText);
  }
  if (setup.Has(kPointerEvents)) EventSystem::Get();
  if (setup.Has(kPhysics)) PhysicsWorld::Get();
  if (setup.Has(kTweens)) TweenSystem::Get();
  if (setup.Has(kAudio)) AudioSystem::Get();
  if (setup.Has(kDrawing)) {
    RenderSystem::Get();
    UIRenderSystem::Get();
  }
}

void SetUpGame() {
  game::RegisterGameComponents();
  // From the default collision matrix, whatever ran before in this process.
  Physics::ResetLayerCollisionMatrix();
  game::ApplyObjectLayerSettings();
}

void SetUp(Runtime& runtime, const EngineSetup& setup) {
  SetUpEngine(runtime, setup);
  SetUpGame();
}

void PrepareGame() {
  game::FileManager::SetBaseFolder(DataFolder::Path());
  const Settings& settings = Settings::Get();
  game::MetaInfo::debugFrame = settings.GetBool("debugFrame");
  game::MetaInfo::debugRecord = settings.GetBool("debugRecord");
  game::MetaInfo::debugStageOpen = settings.GetBool("debugStageOpen");
  game::MetaInfo::debugShowTimer = settings.GetBool("debugShowTimer");
  game::MainView::raceButtonShown = !settings.GetBool("hideRaceButton");
  game::SupportKit::SetLanguageOverride(settings.GetString("language"));
  game::SetSafeAreaInset(settings.GetFloat("safeAreaInset"));
  // The desktop shell behind the bridge; its start-up messages arrive with the first frame.
  InstallDesktopHost();
  InstallMatchClient(settings.GetString("matchServer"));
  // The intro scene is the first to touch the progress owner; until it exists the
  // start-up does, so the saved records and the install identifier are read at once.
  game::MainManager::Instance();
}

game::AutopilotRun* StartAutopilot(Runtime& runtime, int skillPercent, bool windowed) {
  game::AutopilotOptions options;
  options.skill = static_cast<float>(skillPercent) / 100.0f;
  options.planOnWorker = windowed;
  // A numbered stage has no clock of its own; the long ones take a couple of minutes.
  options.timeLimitSeconds = 300.0f;
  return runtime.AddSystem<game::AutopilotRun>(options);
}

}  // namespace dm::app
