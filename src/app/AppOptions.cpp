#include "app/AppOptions.h"

namespace dm::app {

const std::vector<OptionSpec>& AppOptionTable() {
  static const std::vector<OptionSpec> table = {
      {"--headless", OptionKind::Flag, "", "run without a window, GL or sound, 1/60 s per frame"},
      {"--frames", OptionKind::Int, "N", "quit after N frames", 1, INT32_MAX},
      {"--data-dir", OptionKind::Text, "DIR", "keep saves, preferences, settings and the log in DIR"},
      {"--seed", OptionKind::UInt64, "N", "seed the random generator with N (runs repeat exactly)"},
      {"--screenshot", OptionKind::Text, "FILE", "save the last frame drawn before quitting as a PNG (window only)"},
      {"--settings", OptionKind::Text, "FILE", "read settings from FILE instead of settings.json in the data folder"},
      {"--set", OptionKind::KeyValue, "key=value", "override one setting (may be given many times)"},
      {"--gles", OptionKind::Flag, "", "ask for a GLES 3.0 context instead of GL 3.3 core"},
      {"--fullscreen", OptionKind::Flag, "", "start in full screen (F11 or Alt+Enter toggles)"},
      {"--demo", OptionKind::Flag, "", "drive a test vehicle in a scene that shows the runtime's features"},
  };
  return table;
}

bool ReadAppOptions(const ParsedOptions& parsed, AppOptions& options, std::string& error) {
  options.headless = parsed.Has("--headless");
  options.gles = parsed.Has("--gles");
  options.fullScreen = parsed.Has("--fullscreen");
  options.demo = parsed.Has("--demo");
  options.frames = static_cast<int>(parsed.Int("--frames", 0));
  options.dataDir = parsed.Text("--data-dir");
  options.hasSeed = parsed.Has("--seed");
  options.seed = parsed.UInt64("--seed", 0);
  options.screenshot = parsed.Text("--screenshot");
  options.settingsFile = parsed.Text("--settings");
  options.settingOverrides = parsed.All("--set");
  if (options.headless && !options.screenshot.empty()) {
    error = "--screenshot needs a window: nothing is drawn with --headless";
    return false;
  }
  return true;
}

void DeclareSettings(Settings& settings) {
  const SettingSpec keys[] = {
      {"language", SettingType::Text, "", "display language code (ko, en, ja, ...); empty: the system's"},
      {"nation", SettingType::Text, "", "the player's country code; empty: the system locale's"},
      {"matchServer", SettingType::Text, "", "match server host:port; empty: localhost, else one in this process"},
      {"servicesServer", SettingType::Text, "", "play-services server URL; empty: the local store"},
      {"consentServer", SettingType::Text, "", "consent server URL (host and port of the EU check)"},
      {"adsOff", SettingType::Bool, "false", "show no ads"},
      {"debugFrame", SettingType::Bool, "false", "frame-rate overlay"},
      {"debugRecord", SettingType::Bool, "false", "record-debug mode (makes the built-in ghost records)"},
      {"debugStageOpen", SettingType::Bool, "false", "every stage can be played"},
      {"debugShowTimer", SettingType::Bool, "false", "show the stage timer"},
  };
  for (const SettingSpec& key : keys) settings.Declare(key);
}

}  // namespace dm::app
