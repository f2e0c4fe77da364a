#pragma once
// A fresh runtime and an empty data folder per test, with the game's name given to the runtime
// and its assets reachable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/resources/Resources.h"
#include "game/progress/FileManager.h"

namespace dm::game::testing {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    app::NameProduct();
    namespace fs = std::filesystem;
    dataDir_ = fs::temp_directory_path() /
               ("dm_game_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    FileManager::SetBaseFolder(dataDir_.string());
    // Preferences, analytics and the play-services store live in the data folder: keep them in the test's.
    DataFolder::SetOverride(dataDir_.string());
    Preferences::Close();
    Resources::ClearRoots();
    Resources::AddRoot(DM_ASSETS_DIR);
    Resources::AddRoot(DM_GENERATED_ASSETS_DIR);
  }
  void TearDown() override {
    Preferences::Close();
    DataFolder::SetOverride("");
    std::filesystem::remove_all(dataDir_);
    Log::SetQuiet(false);
  }

  std::string DataPath(const std::string& rel) const { return dataDir_.string() + rel; }
  std::string ReadData(const std::string& rel) const {
    std::ifstream in(DataPath(rel), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void WriteData(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(DataPath(rel)).parent_path());
    std::ofstream(DataPath(rel), std::ios::binary) << text;
  }
  bool DataExists(const std::string& rel) const { return std::filesystem::exists(DataPath(rel)); }
  // The contents of every broken copy of the file `rel` that was set aside ("<file>.corrupt-...").
  std::vector<std::string> SetAsideCopies(const std::string& rel) const {
    const std::filesystem::path file = DataPath(rel);
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
      if (entry.path().filename().string().rfind(file.filename().string() + ".corrupt-", 0) == 0) {
        std::ifstream in(entry.path(), std::ios::binary);
        copies.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    }
    return copies;
  }

  std::filesystem::path dataDir_;
  Runtime rt_;
};

}  // namespace dm::game::testing
