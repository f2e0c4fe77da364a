// A typed reward code, end to end: the real game, headless, played by a player script
// (tests/data/scripts/reward_code.script) against a real services server on a free local
// port. The code pays once per install; the saved gold shows it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "services/ServicesDb.h"
#include "services/ServicesServer.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RewardCodeScript, ATypedCodeIsRedeemedOnceThroughTheOptionPanel) {
  const fs::path data = fs::temp_directory_path() / ("dm_reward_code_" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);

  std::string error;
  auto db = dm::services::ServicesDb::Open(":memory:", error);
  ASSERT_TRUE(db) << error;
  ASSERT_TRUE(db->AddRewardCode("SPRING-250", 250, 100, "", error)) << error;
  dm::services::ServicesConfig config;
  config.port = 0;
  dm::services::ServicesServer server(*db, config);
  ASSERT_TRUE(server.Start());

  const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + DM_DRAYMARCH_BIN +
                          "\" --headless --seed 3 --set nation=us --set servicesServer=http://127.0.0.1:" +
                          std::to_string(server.port()) + " --script \"" DM_TEST_DATA_DIR
                          "/scripts/reward_code.script\" --data-dir \"" + data.string() + "\" > \"" +
                          (data / "out.txt").string() + "\" 2>&1";
  const int status = std::system(cmd.c_str());
  server.Stop();
  ASSERT_EQ(WEXITSTATUS(status), 0) << ReadFile(data / "out.txt");

  const nlohmann::json user = nlohmann::json::parse(ReadFile(data / "Json" / "userInfo.json"), nullptr, false);
  ASSERT_TRUE(user.is_object()) << ReadFile(data / "Json" / "userInfo.json");
  EXPECT_EQ(user["gold"].get<int>(), 100 + 250) << "a new player's 100 and the code's 250, once";
  fs::remove_all(data);
}

}  // namespace
