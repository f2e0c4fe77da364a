// The settings file and --set values: any content loads (or is ignored) without harm and
// every typed read gives a value of its type.
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dm::Log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = dm::fuzz::ScratchFolder() + "/settings.json";
  const std::string_view text = dm::fuzz::AsText(data, size);
  dm::fuzz::WriteFile(file, text);
  dm::Settings settings;
  settings.Declare({"nation", dm::SettingType::Text, "", "nation"});
  settings.Declare({"adsOff", dm::SettingType::Bool, "false", "no ads"});
  settings.Declare({"port", dm::SettingType::Int, "7777", "port"});
  settings.Declare({"scale", dm::SettingType::Float, "1.5", "scale"});
  settings.LoadFile(file);
  // The same bytes as a command-line value of each kind.
  std::string error;
  for (const char* key : {"nation", "adsOff", "port", "scale", "unknown"}) {
    settings.SetFromText(key, std::string(text.substr(0, 256)), error);
  }
  for (const char* key : {"nation", "adsOff", "port", "scale", "unknown"}) {
    (void)settings.GetString(key);
    (void)settings.GetBool(key, false);
    (void)settings.GetInt(key, 0);
    (void)settings.GetFloat(key, 0.0f);
  }
  return 0;
}
