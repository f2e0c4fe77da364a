/*
 * Enters the popups and the scene of the platform services in ComponentRegistry, so that templates
 * and scene files can name them.
 */
#include "game/platform/ServiceScreenComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/platform/GdprPopup.h"
#include "game/platform/GdprScene.h"
#include "game/platform/LinkCodePopup.h"
#include "game/platform/RewardCodePopup.h"
#include "game/platform/playservices/AchievementsPopup.h"
#include "game/platform/playservices/LeaderboardsPopup.h"

namespace dm::game {

// Has to run before a template or scene that names one of these is loaded.
void RegisterServiceScreenComponents() {
  ComponentRegistry::Register<GdprPopup>();
  ComponentRegistry::Register<RewardCodePopup>();
  ComponentRegistry::Register<LinkCodePopup>();
  ComponentRegistry::Register<GdprScene>();
  ComponentRegistry::Register<playservices::AchievementsPopup>();
  ComponentRegistry::Register<playservices::LeaderboardsPopup>();
}

}  // namespace dm::game
