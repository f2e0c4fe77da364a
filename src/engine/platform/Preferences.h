#pragma once
// Key-value preferences that outlive the run (the consent answers, for one). Every change
// is written to the file at once, atomically, keeping the previous copy as a backup. The
// file is "preferences.json" in the data folder unless Open names another. A file that
// cannot be parsed is set aside (engine/platform/AtomicFile) and the backup is read, or
// the preferences start empty.
//
// Values are typed: an int, a float or a string per key. Asking for another type gives
// the default, except that GetFloat reads an int.
#include <string>

namespace dm {

class Preferences {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the file now; every change already does, so this is only for callers that
  // want to be sure. False when the file could not be written.
  static bool Save();

  // Loads the preferences from `file` (missing: empty) and keeps them there from now on.
  static void Open(const std::string& file);
  // Forgets what is loaded; the next use opens the file in the data folder.
  static void Close();
  // The file in use (opens the default one when none is).
  static const std::string& FilePath();
};

}  // namespace dm
