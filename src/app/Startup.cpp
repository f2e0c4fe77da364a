#include "app/Startup.h"

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/ResourceComponents.h"
#include "engine/resources/SceneFile.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIRenderSystem.h"
#include "engine/platform/Settings.h"
#include "engine/platform/desktop/EnetMatchClient.h"
#include "engine/services/RealTimeMultiplayerClient.h"
#include "app/LocalMatchServer.h"
#include "game/GameComponents.h"
#include "qa/autopilot/AutopilotRun.h"
#include "app/HostSetup.h"
#include "game/platform/SupportKit.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/screens/lobby/MainView.h"

namespace dm::app {

void InstallMatchClient(const std::string& server) {
  EnetMatchClientConfig config;
  config.server = server;
  config.startLocalServer = StartLocalMatchServer;
  RealTimeMultiplayerClient::SetCurrent(std::make_unique<EnetMatchClient>(std::move(config)));
}

void AddRuntimeSystems() {
  InputSystem::Get();
  PlatformSystem::Get();
  EventSystem::Get();
  PhysicsWorld::Get();
  TweenSystem::Get();
  AudioSystem::Get();
  RenderSystem::Get();
  UIRenderSystem::Get();
}

void RegisterAllComponents() {
  RegisterResourceComponents();
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterUIComponents();
  RegisterAudioComponents();
  game::RegisterGameComponents();
}

void PrepareGame(Runtime& runtime) {
  InstallSceneBuilder(runtime);
  game::FileManager::SetBaseFolder(DataFolder::Path());
  const Settings& settings = Settings::Get();
  game::MetaInfo::debugFrame = settings.GetBool("debugFrame");
  game::MetaInfo::debugRecord = settings.GetBool("debugRecord");
  game::MetaInfo::debugStageOpen = settings.GetBool("debugStageOpen");
  game::MetaInfo::debugShowTimer = settings.GetBool("debugShowTimer");
  game::MainView::raceButtonShown = !settings.GetBool("hideRaceButton");
  game::SupportKit::SetLanguageOverride(settings.GetString("language"));
  // The desktop shell behind the bridge; its start-up messages arrive with the first frame.
  InstallDesktopHost();
  InstallMatchClient(settings.GetString("matchServer"));
  // The intro scene is the first to touch the progress owner; until it exists the
  // start-up does, so the saved records and the install identifier are read at once.
  game::MainManager::Instance();
}

game::AutopilotRun* StartAutopilot(Runtime& runtime, int skillPercent) {
  game::AutopilotOptions options;
  options.skill = static_cast<float>(skillPercent) / 100.0f;
  // A numbered stage has no clock of its own; the long ones take a couple of minutes.
  options.timeLimitSeconds = 300.0f;
  return runtime.AddSystem<game::AutopilotRun>(options);
}

}  // namespace dm::app
