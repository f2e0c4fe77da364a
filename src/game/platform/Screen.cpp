#include "game/platform/Screen.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace dm::game {

void GameScreen::InitForPlay() {
  // The window back end owns the real frame; the safe area of a desktop window is all of it.
  char rect[96];
  std::snprintf(rect, sizeof rect, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", 0.0, 0.0, 1280.0, 720.0);
  Log::Info(std::string("ScreenInit : ") + rect);
}

}  // namespace dm::game
