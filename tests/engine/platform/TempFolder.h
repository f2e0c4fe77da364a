/*
 * Gives a test its own directory under the system's temporary folder, with helpers that write,
 * read and find files there by relative name. The directory lives exactly as long as the object,
 * so whatever uses its files must be done before that.
 */
#pragma once
// A throw-away folder for one test, removed with everything in it afterwards.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dm::test {

class TempFolder {
 public:
  TempFolder() {
    // The process id keeps test programs running side by side apart, the counter the folders
    // within one program.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("dm-platform-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left its folder behind.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // With an error code the removal reports failure without throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string path() const { return path_.string(); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }
  // A missing file reads as empty text, not as an error.
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
  // The contents of every broken copy of `name` that was set aside ("<name>.corrupt-...").
  std::vector<std::string> SetAsideCopies(const std::string& name) const {
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      if (entry.path().filename().string().rfind(name + ".corrupt-", 0) == 0) {
        copies.push_back(Read(entry.path().filename().string()));
      }
    }
    return copies;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace dm::test
