#pragma once
// The game's command line and its settings keys. To add an option: one line in the table
// in AppOptions.cpp, and one line in ReadAppOptions that reads it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/CommandLine.h"
#include "engine/platform/Settings.h"

namespace dm::app {

struct AppOptions {
  bool headless = false;
  bool gles = false;
  bool fullScreen = false;
  int windowWidth = 1280;  // --window WxH: the window's size at start
  int windowHeight = 720;
  bool demo = false;
  // --start: straight into the game scene, skipping intro and lobby.
  bool hasStart = false;
  int startMode = 0;    // a game::GameMode value
  int startNumber = 0;  // stage or race map number (0 for the challenge)
  int frames = 0;  // 0: run until the player quits
  std::string dataDir;
  bool hasSeed = false;
  std::uint64_t seed = 0;
  std::string screenshot;
  std::string script;  // --script: play this QA script and exit with its result
  // --autopilot: the game started with --start is played by the autopilot, which prints
  // one result line and quits (exit code 0 on a clear). Skill in percent.
  bool autopilot = false;
  int autopilotSkill = 100;
  // --bench-render: the game in --start is played by the autopilot with no frame-rate cap
  // while `frames` frames (default 600) are timed in the orbit and in the cockpit view.
  bool benchRender = false;
  std::string settingsFile;
  std::vector<std::string> settingOverrides;  // "key=value"
};

const std::vector<OptionSpec>& AppOptionTable();
// The options given; false and a message when they do not go together.
bool ReadAppOptions(const ParsedOptions& parsed, AppOptions& options, std::string& error);
// "stage:N" (1..400), "challenge" or "multi:N" (1..30) into a game mode and number;
// false and a message when the text is none of these.
bool ParseStartTarget(const std::string& text, int& mode, int& number, std::string& error);
// "WxH" (each 160 to 7680) into a window size; false and a message otherwise.
bool ParseWindowSize(const std::string& text, int& width, int& height, std::string& error);
// The keys of settings.json that the game knows.
void DeclareSettings(Settings& settings);

}  // namespace dm::app
