/*
 * Chooses the data folder's path and creates it on request. Path() works the path out once and
 * caches it in the shared FolderState; File() and Ensure() both go through it. SetOverride only
 * marks the cache stale, so the next Path() call does the work.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace dm {
namespace {

struct FolderState {
  std::string override;
  std::string path;
  bool resolved = false;
};

FolderState& State() {
  static FolderState state;
  return state;
}

// "/data//" becomes "/data"; the size test keeps a lone "/" from shrinking to an empty string.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string DataFolder::DefaultFor(const char* xdgDataHome, const char* home) {
  const std::string& kFolderName = Application::product().fileName;
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
    return WithoutTrailingSlash(xdgDataHome) + "/" + kFolderName;
  }
  // An empty HOME counts as unset, so the path does not begin at "/.local".
  if (home != nullptr && home[0] != '\0') {
    return WithoutTrailingSlash(home) + "/.local/share/" + kFolderName;
  }
  // No home at all (a bare service account): keep the data beside the working folder.
  return std::string("./") + kFolderName + "-data";
}

// The reference points into the static state, so its text changes when Path() runs after a
// SetOverride; copy it to keep the old folder.
const std::string& DataFolder::Path() {
  FolderState& s = State();
  if (!s.resolved) {
    s.path = s.override.empty() ? DefaultFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                                : WithoutTrailingSlash(s.override);
    s.resolved = true;
  }
  return s.path;
}

void DataFolder::SetOverride(const std::string& folder) {
  FolderState& s = State();
  s.override = folder;
  s.resolved = false;
}

bool DataFolder::Ensure() {
  const std::string& folder = Path();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The second test catches a path that exists but is not a folder; ec is then clear, hence the
  // fixed wording in the message.
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    Log::Error("Cannot create the data folder " + folder + ": " + (ec ? ec.message() : "not a folder"));
    return false;
  }
  return true;
}

std::string DataFolder::File(const std::string& relative) {
  if (!relative.empty() && relative.front() == '/') return Path() + relative;
  return Path() + "/" + relative;
}

}  // namespace dm
