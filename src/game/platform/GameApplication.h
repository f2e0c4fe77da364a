#pragma once
// The application around the game as the screens and managers see it: the game's names,
// leaving the game, the version shown in the options and the player's name for a new
// profile. They come
// here rather than to the platform layer.
#include <string>

#include "engine/platform/Product.h"

namespace dm::game {

class GameApplication {
 public:
  // How the game names itself to the runtime: "Draymarch" on screen, "draymarch" on disk,
  // host messages to the bridge object "AdaptManager".
  static Product product();
  // Ends the run after the current frame.
  static void Quit();
  static const std::string& version();
  // The name a newly made local play-services profile gets: the "playerName" setting, else
  // the system's login name, else "Player".
  static std::string DefaultPlayerName();
};

}  // namespace dm::game
