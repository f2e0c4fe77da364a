#pragma once
// What a player or a tester may override without rebuilding: language, nation, server
// addresses, debug switches and the like. The app declares the known keys with their types
// and defaults, reads "settings.json" from the data folder (a flat JSON object) and then
// applies each "--set key=value" of the command line on top.
//
// A broken file is logged and ignored; a known key with a value of the wrong type is logged
// and keeps its default; unknown keys are kept (others may read them) and logged once.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dm {

enum class SettingType { Bool, Int, Float, Text };

struct SettingSpec {
  std::string key;
  SettingType type = SettingType::Text;
  std::string defaultValue;  // as it would be written after --set key=
  std::string help;
};

class Settings {
 public:
  // The settings of this run.
  static Settings& Get();

  // Declares a known key; an invalid default is logged and replaced by the type's zero.
  void Declare(const SettingSpec& spec);
  const std::vector<SettingSpec>& declared() const { return specs_; }

  // Reads a settings file. A missing file is fine (true, nothing changes); a file that is
  // not a JSON object is logged and ignored (false).
  bool LoadFile(const std::string& path);
  // One override, the value as text ("true", "12", "0.5", "ko"). False with a message in
  // `error` when a known key's value does not fit its type.
  bool SetFromText(const std::string& key, const std::string& value, std::string& error);

  bool GetBool(const std::string& key, bool fallback = false) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  // Set by the file or the command line (not just a declared default).
  bool IsSet(const std::string& key) const;

  // "  key (type, default x)  help" lines for --help.
  std::string HelpText() const;
  // Forgets every value and declaration.
  void Clear();

 private:
  const SettingSpec* Find(const std::string& key) const;
  // The value a key reads as: its set value, else its declared default, else null.
  nlohmann::json Lookup(const std::string& key) const;
  void NoteUnknown(const std::string& key, const std::string& where);

  std::vector<SettingSpec> specs_;
  std::map<std::string, nlohmann::json> defaults_;
  std::map<std::string, nlohmann::json> values_;
  std::set<std::string> reportedUnknown_;
};

}  // namespace dm
