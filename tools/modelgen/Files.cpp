/*
 * Reads, writes and lists files on disk and makes a scratch folder, passing an error_code to the
 * filesystem calls so that a disk failure ends in a false result or a shorter list, not an
 * exception.
 */
#include "Files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace dm::modelgen {

namespace fs = std::filesystem;

bool WriteFile(const std::string& path, const std::string& bytes, std::string& error) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (ec) {
    error = "cannot make the folder of " + path + ": " + ec.message();
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after close, so one check covers a failed open, a short write and a failed final flush.
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::vector<std::string> ListFiles(const std::string& root, const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  const fs::path base = fs::path(root) / folder;
  if (!fs::is_directory(base, ec)) return files;
  // An error while walking ends the loop, and the files found so far are still returned.
  for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec).generic_string());
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

TempFolder::~TempFolder() {
  // Empty unless Create succeeded, so there is nothing to remove.
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

bool TempFolder::Create() {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / ("dm_modelgen_" + std::to_string(::getpid()) + "_" + std::to_string(attempt));
    // True only when this call made the folder. A name already taken moves on to the next number,
    // so the destructor never deletes a folder that was there before.
    if (fs::create_directory(candidate, ec)) {
      path_ = candidate.string();
      return true;
    }
  }
  std::fprintf(stderr, "dm_modelgen: cannot make a temporary folder\n");
  return false;
}

}  // namespace dm::modelgen
