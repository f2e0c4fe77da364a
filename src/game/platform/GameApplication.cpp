#include "game/platform/GameApplication.h"

#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"

namespace dm::game {

void GameApplication::Quit() { Application::Quit(); }

const std::string& GameApplication::version() { return Application::version(); }

std::string GameApplication::DefaultPlayerName() {
  std::string name = Settings::Get().GetString("playerName");
  if (name.empty()) name = Application::userName();
  return name.empty() ? "Player" : name;
}

}  // namespace dm::game
