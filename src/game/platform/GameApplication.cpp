/*
 * Supplies the fixed product names and passes quitting, the version and the default player name on
 * from the platform layer.
 */
#include "game/platform/GameApplication.h"

#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"

namespace dm::game {

Product GameApplication::product() {
  Product product;
  product.name = "Draymarch";
  product.fileName = "draymarch";
  product.hostObject = "AdaptManager";
  return product;
}

void GameApplication::Quit() { Application::Quit(); }

const std::string& GameApplication::version() { return Application::version(); }

std::string GameApplication::DefaultPlayerName() {
  std::string name = Settings::Get().GetString("playerName");
  // An empty setting counts as unset, so the login name is tried next.
  if (name.empty()) name = Application::userName();
  return name.empty() ? "Player" : name;
}

}  // namespace dm::game
