/*
 * Builds the desktop host from the settings, system locale and version, makes it the current
 * HostApplication, and only then has it send its start-up messages. HostApplication receives the
 * ownership, and the caller gets a plain pointer that it must not delete.
 */
#include "app/HostSetup.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/desktop/HostDesktop.h"
#include "engine/platform/Settings.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/HostOverlayView.h"
#include "game/platform/SupportKit.h"
#include "game/progress/MainManager.h"

namespace dm::app {

DesktopHost* InstallDesktopHost() {
  // The bridge first, so the services' reports have somewhere to go from the start.
  game::AdaptManager::Instance();
  DesktopHostConfig config =
      DesktopHost::ConfigFrom(Settings::Get(), Application::systemLocale(), Application::version());
  config.storePageUrl = game::SupportKit::StorePageUrl(game::MainManager::Instance()->packageName);
  Log::Info("Host: " + config.appName + " " + config.appVersion + ", language " + std::to_string(config.language) +
            ", nation " + config.nation);
  auto host = std::make_unique<DesktopHost>(std::move(config), std::make_unique<game::HostOverlayUi>());
  // Taken before the move, because host is null afterwards and the messages still go out through
  // this object.
  DesktopHost* installed = host.get();
  HostApplication::SetCurrent(std::move(host));
  installed->SendStartupMessages();
  return installed;
}

}  // namespace dm::app
