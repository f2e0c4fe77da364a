#pragma once
// A throw-away asset folder for one test: files written into it, registered as the only
// resource root while the fixture lives.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/resources/Resources.h"

namespace dm::test {

class TempAssets {
 public:
  TempAssets() : dir_(MakeDir()) {
    Resources::ClearRoots();
    Resources::AddRoot(dir_.string());
  }
  ~TempAssets() {
    Resources::ClearRoots();
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  // Writes `text` at `relative` (with its extension) under the main root.
  void Write(const std::string& relative, const std::string& text) const { WriteIn(dir_, relative, text); }
  // A second root, searched after the first.
  std::filesystem::path AddSecondRoot() {
    const std::filesystem::path second = base_ / "second";
    std::filesystem::create_directories(second);
    Resources::AddRoot(second.string());
    return second;
  }
  static void WriteIn(const std::filesystem::path& root, const std::string& relative, const std::string& text) {
    const std::filesystem::path file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    Resources::Refresh();
  }
  const std::filesystem::path& dir() const { return dir_; }
  const std::filesystem::path& base() const { return base_; }

 private:
  std::filesystem::path MakeDir() {
    static std::atomic<int> counter{0};
    base_ = std::filesystem::temp_directory_path() /
            ("dm_resources_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(base_);
    const std::filesystem::path root = base_ / "assets";
    std::filesystem::create_directories(root);
    return root;
  }

  std::filesystem::path base_;
  std::filesystem::path dir_;
};

}  // namespace dm::test
