#pragma once
// The application around the game as the screens and managers see it: leaving the game,
// the version shown in the options and the player's name for a new profile. They come
// here rather than to the platform layer.
#include <string>

namespace dm::game {

class GameApplication {
 public:
  // Ends the run after the current frame.
  static void Quit();
  static const std::string& version();
  // The name a newly made local play-services profile gets: the "playerName" setting, else
  // the system's login name, else "Player".
  static std::string DefaultPlayerName();
};

}  // namespace dm::game
