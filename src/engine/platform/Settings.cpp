/*
 * Resolves a setting from three sources: declared defaults, a JSON file and text overrides.
 * Declare fills specs_ and defaults_, while LoadFile and SetFromText write to values_, which
 * Lookup consults first; of those two, the later call wins. Both check a value against its
 * declared type, so Declare has to run before them, or the key is stored unchecked as unknown. The
 * getters convert text when they read, which keeps unknown keys from the command line usable.
 */
#include "engine/platform/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/TextCut.h"
#include "engine/json/Json.h"
#include "engine/platform/AtomicFile.h"

namespace dm {
namespace {

constexpr size_t kMaxFileBytes = 1u << 20;

// The result is put into warnings, error messages and the help text.
const char* TypeName(SettingType type) {
  switch (type) {
    case SettingType::Bool: return "true/false";
    case SettingType::Int: return "whole number";
    case SettingType::Float: return "number";
    case SettingType::Text: return "text";
  }
  return "text";
}

std::string Lower(std::string text) {
  // std::tolower is undefined for negative values other than EOF, so each character is taken as an
  // unsigned char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The typed value of a text, or a discarded json when it does not fit the type.
nlohmann::json FromText(SettingType type, const std::string& text) {
  switch (type) {
    case SettingType::Bool: {
      // Case does not matter: "YES" and "On" both give true. A word outside the two lists breaks
      // out to the discarded result.
      const std::string lower = Lower(text);
      if (lower == "true" || lower == "1" || lower == "yes" || lower == "on") return true;
      if (lower == "false" || lower == "0" || lower == "no" || lower == "off") return false;
      break;
    }
    case SettingType::Int: {
      std::int32_t number = 0;
      const char* end = text.data() + text.size();
      // from_chars accepts no leading space or plus sign and reports overflow through ec.
      // Requiring ptr to reach the end refuses "12px", where parsing stops at the "p".
      const auto [ptr, ec] = std::from_chars(text.data(), end, number);
      if (!text.empty() && ec == std::errc() && ptr == end) return number;
      break;
    }
    case SettingType::Float: {
      float number = 0.0f;
      const char* end = text.data() + text.size();
      const auto [ptr, ec] = std::from_chars(text.data(), end, number);
      // from_chars also parses "inf" and "nan", so the finite test has to turn them away.
      if (!text.empty() && ec == std::errc() && ptr == end && std::isfinite(number)) return number;
      break;
    }
    case SettingType::Text: return text;
  }
  // Discarded is a separate state from null, so callers can tell a failed conversion by
  // is_discarded().
  return nlohmann::json(nlohmann::json::value_t::discarded);
}

// A value from a file fits the type: bools as true/false, ints as integers, floats as any
// number, text as strings.
bool Fits(SettingType type, const nlohmann::json& value) {
  switch (type) {
    case SettingType::Bool: return value.is_boolean();
    case SettingType::Int:
      // A JSON 5.0 is not an integer and is refused here, while Float below takes both 5 and 5.0.
      return value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
             value.get<std::int64_t>() <= INT32_MAX;
    case SettingType::Float: return value.is_number() && std::isfinite(value.get<double>());
    case SettingType::Text: return value.is_string();
  }
  return false;
}

// Stands in for a default that does not parse, so defaults_ still holds a value of the declared
// type.
nlohmann::json ZeroOf(SettingType type) {
  switch (type) {
    case SettingType::Bool: return false;
    case SettingType::Int: return 0;
    case SettingType::Float: return 0.0f;
    case SettingType::Text: return "";
  }
  return "";
}

}  // namespace

Settings& Settings::Get() {
  static Settings settings;
  return settings;
}

// The pointer leads into specs_ and is good only until the next Declare or Clear.
const SettingSpec* Settings::Find(const std::string& key) const {
  for (const SettingSpec& spec : specs_) {
    if (spec.key == key) return &spec;
  }
  return nullptr;
}

void Settings::Declare(const SettingSpec& spec) {
  // The default goes through the same parser as an override from the command line, so both accept
  // the same spellings.
  nlohmann::json value = FromText(spec.type, spec.defaultValue);
  if (value.is_discarded()) {
    Log::Warning("Settings: the default \"" + spec.defaultValue + "\" of " + spec.key + " is not a " +
                 TypeName(spec.type));
    value = ZeroOf(spec.type);
  }
  // Declaring a key again replaces its spec and moves it to the end of the help order. A value
  // already in values_ stays and is not checked against the new type.
  specs_.erase(std::remove_if(specs_.begin(), specs_.end(), [&](const SettingSpec& s) { return s.key == spec.key; }),
               specs_.end());
  specs_.push_back(spec);
  defaults_[spec.key] = std::move(value);
}

void Settings::NoteUnknown(const std::string& key, const std::string& where) {
  // insert().second is true only the first time, so a key found in both the file and the command
  // line is logged once.
  if (reportedUnknown_.insert(key).second) {
    Log::Warning("Settings: unknown key \"" + key + "\" in " + where + " (kept as given)");
  }
}

bool Settings::LoadFile(const std::string& path) {
  // The settings file is the player's own: a broken one is reported and left where it is.
  const FileRead read = ReadFileChecked(path, kMaxFileBytes);
  if (read.status == FileRead::Status::Missing) return true;
  if (!read.ok()) {
    Log::Error("Settings: " + path + " is not read (" + read.error + "); ignored");
    return false;
  }
  nlohmann::json doc;
  std::string problem;
  if (!ParseJson(read.text, doc, &problem, kMaxFileBytes) || !doc.is_object()) {
    Log::Error("Settings: " + path + " is not a JSON object; ignored" + (problem.empty() ? "" : " (" + problem + ")"));
    return false;
  }
  for (const auto& [key, value] : doc.items()) {
    const SettingSpec* spec = Find(key);
    if (spec == nullptr) {
      NoteUnknown(key, path);
      // Stored with whatever JSON type the file gave it; the getters check the type when it is
      // read.
      values_[key] = value;
      continue;
    }
    if (!Fits(spec->type, value)) {
      // Only this entry is skipped, and the load still returns true. Lookup shows what the key
      // reads as now, which may be an earlier override and not the default.
      Log::Warning("Settings: " + key + " in " + path + " should be a " + TypeName(spec->type) + ", not " +
                   CutUtf8(DumpJson(value), 80) + "; keeping " + DumpJson(Lookup(key)));
      continue;
    }
    // An integer such as 2 given for a Float setting is stored as a float, the same type
    // SetFromText would store.
    values_[key] = spec->type == SettingType::Float ? nlohmann::json(value.get<float>()) : value;
  }
  return true;
}

bool Settings::SetFromText(const std::string& key, const std::string& value, std::string& error) {
  if (key.empty()) {
    error = "a setting needs a name";
    return false;
  }
  const SettingSpec* spec = Find(key);
  if (spec == nullptr) {
    NoteUnknown(key, "the command line");
    // With no declared type the value stays text; "12" is turned into a number only when GetInt or
    // GetFloat asks for it.
    values_[key] = value;
    return true;
  }
  nlohmann::json typed = FromText(spec->type, value);
  if (typed.is_discarded()) {
    error = "setting " + key + ": \"" + value + "\" is not a " + TypeName(spec->type);
    return false;
  }
  values_[key] = std::move(typed);
  return true;
}

// Null means that nothing is known about the key. A declared key has at least its default, so a
// getter's fallback serves undeclared keys and values of an unsuitable type.
nlohmann::json Settings::Lookup(const std::string& key) const {
  if (const auto it = values_.find(key); it != values_.end()) return it->second;
  if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return nullptr;
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
  const nlohmann::json v = Lookup(key);
  if (v.is_boolean()) return v.get<bool>();
  // Reached by undeclared keys from the command line, and by text settings holding a word such as
  // "yes".
  if (v.is_string()) {
    const nlohmann::json typed = FromText(SettingType::Bool, v.get<std::string>());
    if (typed.is_boolean()) return typed.get<bool>();
  }
  return fallback;
}

int Settings::GetInt(const std::string& key, int fallback) const {
  const nlohmann::json v = Lookup(key);
  // An undeclared key from the file never went through Fits, so the 32-bit range is checked here
  // before narrowing.
  if (v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX) {
    return v.get<int>();
  }
  if (v.is_string()) {
    const nlohmann::json typed = FromText(SettingType::Int, v.get<std::string>());
    if (typed.is_number_integer()) return typed.get<int>();
  }
  return fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) const {
  const nlohmann::json v = Lookup(key);
  if (v.is_number()) return v.get<float>();
  if (v.is_string()) {
    const nlohmann::json typed = FromText(SettingType::Float, v.get<std::string>());
    if (typed.is_number()) return typed.get<float>();
  }
  return fallback;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
  const nlohmann::json v = Lookup(key);
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null() || v.is_discarded()) return fallback;
  // A stored 12 comes back as "12".
  return DumpJson(v);  // a number or a switch, read as text
}

bool Settings::IsSet(const std::string& key) const { return values_.count(key) > 0; }

std::string Settings::HelpText() const {
  size_t width = 0;
  // The longest key sets the column: if it has 8 characters, a key of 4 gets 6 spaces after it and
  // the longest gets 2.
  for (const SettingSpec& spec : specs_) width = std::max(width, spec.key.size());
  std::string text;
  for (const SettingSpec& spec : specs_) {
    std::string line = "  " + spec.key + std::string(width - spec.key.size() + 2, ' ') + spec.help + " (" +
                       TypeName(spec.type);
    if (!spec.defaultValue.empty()) line += ", default " + spec.defaultValue;
    text += line + ")\n";
  }
  return text;
}

// Forgetting the reported keys too means an unknown key is logged again after a reload.
void Settings::Clear() {
  specs_.clear();
  defaults_.clear();
  values_.clear();
  reportedUnknown_.clear();
}

}  // namespace dm
