/*
 * Moves the last run's log aside, then points the logger at a new one.
 */
#include "engine/platform/LogFile.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace dm {

bool StartLogFile(const std::string& folder) {
  const std::string& name = Application::product().fileName;
  const std::string current = folder + "/" + name + ".log";
  const std::string previous = folder + "/" + name + ".previous.log";
  std::error_code ec;
  // This must come before SetFile, which gets the same name; a previous.log already there is
  // replaced.
  if (std::filesystem::exists(current, ec)) std::filesystem::rename(current, previous, ec);
  Log::SetFile(current);
  // Success is judged by whether the file now exists.
  if (!std::filesystem::exists(current, ec)) {
    Log::Warning("Cannot write the log file " + current);
    return false;
  }
  return true;
}

}  // namespace dm
