/*
 * Holds typed preferences in a map and mirrors them to a JSON file. Most calls reach the shared
 * state through Opened(), which loads the file on first use; getters then look the key up with
 * Find, and setters pass through Store, which rewrites the whole file. The state has no lock, so
 * calls must not overlap between threads.
 */
#include "engine/platform/Preferences.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"

namespace dm {
namespace {

constexpr const char* kDefaultFileName = "preferences.json";
constexpr size_t kMaxFileBytes = 4u << 20;  // far beyond what a few answers need

using Value = std::variant<int, float, std::string>;

struct PrefsState {
  bool open = false;
  std::string file;
  std::map<std::string, Value> values;
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

// Fills `values` from the text of a preferences file; false when it is not one.
bool Parse(const std::string& text, const std::string& file, std::map<std::string, Value>& values, std::string& why) {
  nlohmann::json doc;
  std::string problem;
  if (!ParseJson(text, doc, &problem, kMaxFileBytes) || !doc.is_object()) {
    why = problem.empty() ? "not a JSON object" : problem;
    return false;
  }
  // Cleared only after the text has proved to be a JSON object, so a rejected text leaves the map
  // as it was.
  values.clear();
  for (const auto& [key, value] : doc.items()) {
    if (value.is_number_integer()) {
      // Read as 64 bits first: 3000000000 is then seen to be out of range and falls through to the
      // warning instead of being narrowed to a wrong int.
      const auto wide = value.get<std::int64_t>();
      if (wide >= INT32_MIN && wide <= INT32_MAX) {
        values[key] = static_cast<int>(wide);
        continue;
      }
    } else if (value.is_number_float()) {
      values[key] = value.get<float>();
      continue;
    } else if (value.is_string()) {
      values[key] = value.get<std::string>();
      continue;
    }
    // A skipped entry never enters the map, so the next Write leaves it out of the file.
    Log::Warning("Preferences: skipping \"" + key + "\" in " + file + ": not an int, a float or a string");
  }
  return true;
}

// The file, else its backup; a broken file is set aside and the preferences start empty.
void Load(PrefsState& s) {
  s.values.clear();
  ReadWithRecovery(
      s.file, [&](const std::string& text, std::string& why) { return Parse(text, s.file, s.values, why); },
      kMaxFileBytes);
}

PrefsState& Opened() {
  PrefsState& s = State();
  if (!s.open) {
    // The path is set before Load, which reads it from the state. The open flag stays set even if
    // nothing could be read, so later calls do not try again.
    s.file = DataFolder::File(kDefaultFileName);
    s.open = true;
    Load(s);
  }
  return s;
}

bool Write(const PrefsState& s) {
  // Starting from an object makes an empty map come out as {}; a default json is null, which Parse
  // would reject.
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : s.values) {
    // The init-capture is needed because a C++17 lambda cannot capture a structured binding by
    // name.
    std::visit([&, &k = key](const auto& v) { doc[k] = v; }, value);
  }
  return WriteFileAtomically(s.file, DumpJson(doc), FileBackup::Keep);
}

// The map keeps the new value even when the write fails; Save writes the map again and returns the
// result.
void Store(const std::string& key, Value value) {
  PrefsState& s = Opened();
  s.values[key] = std::move(value);
  Write(s);
}

// Returns null for a missing key and for a value of another type. The pointer leads into the map,
// so use it before the key is changed or erased.
template <class T>
const T* Find(const std::string& key) {
  const PrefsState& s = Opened();
  const auto it = s.values.find(key);
  if (it == s.values.end()) return nullptr;
  return std::get_if<T>(&it->second);
}

}  // namespace

int Preferences::GetInt(const std::string& key, int defaultValue) {
  const int* v = Find<int>(key);
  return v != nullptr ? *v : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
  if (const float* v = Find<float>(key)) return *v;
  // A stored int 3 reads as 3.0f; GetInt has no such step for a stored float.
  if (const int* i = Find<int>(key)) return static_cast<float>(*i);
  return defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v != nullptr ? *v : defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) { Store(key, value); }

void Preferences::SetFloat(const std::string& key, float value) {
  // JSON has no number form for NaN or infinity, so such a value could not be read back.
  if (!std::isfinite(value)) {
    Log::Warning("Preferences: \"" + key + "\" not set: the value is not a finite number");
    return;
  }
  Store(key, value);
}

void Preferences::SetString(const std::string& key, const std::string& value) { Store(key, value); }

bool Preferences::HasKey(const std::string& key) { return Opened().values.count(key) > 0; }

void Preferences::DeleteKey(const std::string& key) {
  PrefsState& s = Opened();
  // Deleting an absent key does not touch the file.
  if (s.values.erase(key) > 0) Write(s);
}

void Preferences::DeleteAll() {
  PrefsState& s = Opened();
  s.values.clear();
  Write(s);
}

bool Preferences::Save() { return Write(Opened()); }

void Preferences::Open(const std::string& file) {
  PrefsState& s = State();
  s.file = file;
  s.open = true;
  Load(s);
}

// Nothing is written here, as each change was already passed to Write when it was made.
void Preferences::Close() { State() = PrefsState{}; }

const std::string& Preferences::FilePath() { return Opened().file; }

}  // namespace dm
