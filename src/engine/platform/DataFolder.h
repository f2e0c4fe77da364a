#pragma once
// The player's persistent data folder: saves, preferences, settings and the log live here.
// By default $XDG_DATA_HOME/NAME, or ~/.local/share/NAME when XDG_DATA_HOME is unset or not
// an absolute path, NAME being the product's file name (Application::product()); the command
// line may name another (--data-dir). The folder is made the first time something needs it.
#include <string>

namespace dm {

class DataFolder {
 public:
  // The folder in use, without a trailing slash.
  static const std::string& Path();
  // Makes `folder` the data folder from now on (empty: back to the default).
  static void SetOverride(const std::string& folder);
  // Creates the folder (and its parents) if needed; false and a log line when it cannot.
  static bool Ensure();
  // Path() + "/" + relative (a leading "/" in `relative` is not doubled).
  static std::string File(const std::string& relative);

  // The default choice from these environment values (either may be null).
  static std::string DefaultFor(const char* xdgDataHome, const char* home);
};

}  // namespace dm
