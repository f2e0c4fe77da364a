#pragma once
namespace dm::game {

// The game's screen set-up at start: logs the safe area and asks for the 1280 x 720
// frame at 60 frames per second with the screen kept awake.
class GameScreen {
 public:
  static void InitForPlay();
};

}  // namespace dm::game
