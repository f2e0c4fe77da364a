#pragma once
// The game the runtime is running, as the game names itself at start-up
// (Application::SetProduct). The runtime knows no game by name: the window title, the data
// folder, the log file and the desktop host take their names from here.
#include <string>

namespace dm {

struct Product {
  std::string name = "Game";      // shown: the window title, the name the host reports
  std::string fileName = "game";  // in names on disk: the data folder, the log file, the program
  std::string hostObject;         // the object the host application's messages go to
};

}  // namespace dm
