#pragma once
// File helpers of the generator: whole-file reads and writes, listing, a temporary folder.
#include <string>
#include <vector>

namespace dm::modelgen {

// Writes `bytes` to `path`, making its folders; false with `error` set on failure.
bool WriteFile(const std::string& path, const std::string& bytes, std::string& error);
// False when the file cannot be read.
bool ReadFile(const std::string& path, std::string& bytes);
// Files under `folder` (recursively), as paths relative to `root` with '/' separators, sorted.
std::vector<std::string> ListFiles(const std::string& root, const std::string& folder);

// A fresh folder under the system's temporary directory, removed with the object.
class TempFolder {
 public:
  TempFolder() = default;
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  bool Create();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace dm::modelgen
