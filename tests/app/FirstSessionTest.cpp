// A new player's first session, end to end: the real game, headless, from an empty data
// folder, played only by pressing widgets by name and the back key (the player script
// tests/data/scripts/first_session.script), with a real services server that has gold
// waiting for the install. Afterwards the saved files hold everything the player did.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

TEST(FirstSession, FromTheIntroThroughTwoStagesTheShopAndTheGarage) {
  const fs::path data = fs::temp_directory_path() / ("dm_first_session_" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);

  std::string error;
  auto db = dm::services::ServicesDb::Open(":memory:", error);
  ASSERT_TRUE(db) << error;
  dm::services::ServicesConfig config;
  config.port = 0;
  dm::services::ServicesServer server(*db, config);
  ASSERT_TRUE(server.Start());

  const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + DM_DRAYMARCH_BIN +
                          "\" --headless --seed 7 --set nation=us --set servicesServer=http://127.0.0.1:" +
                          std::to_string(server.port()) + " --script \"" DM_TEST_DATA_DIR
                          "/scripts/first_session.script\" --data-dir \"" + data.string() + "\" > \"" +
                          (data / "out.txt").string() + "\" 2>&1";
  int status = -1;
  std::thread game([&] { status = std::system(cmd.c_str()); });

  // Support sets gold aside for the install as soon as the game has made its code.
  const fs::path uuidFile = data / "Json" / "uuid";
  bool granted = false;
  for (int i = 0; i < 600 && !granted; ++i) {
    const std::string uuid = ReadFile(uuidFile);
    if (dm::services::ServicesServer::IsInstallId(uuid)) granted = db->AddGrant(uuid, 1500, "", error);
    if (!granted) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  game.join();
  server.Stop();
  ASSERT_TRUE(granted) << "the game never wrote its install code";
  ASSERT_EQ(WEXITSTATUS(status), 0) << ReadFile(data / "out.txt");

  const nlohmann::json user = nlohmann::json::parse(ReadFile(data / "Json" / "userInfo.json"), nullptr, false);
  ASSERT_TRUE(user.is_object()) << ReadFile(data / "Json" / "userInfo.json");
  ASSERT_GE(user["starList"].size(), 1u);
  EXPECT_GE(user["starList"][0].get<int>(), 1) << "stage 1 cleared with its stars";
  EXPECT_EQ(user["carIndex"].get<int>(), 1) << "the second bus is in use";
  EXPECT_TRUE(user["carList"][1].get<bool>()) << "and owned";
  EXPECT_EQ(user["itemList"][0].get<int>(), 3 + 1) << "three shields to start, one bought";
  // 100 to start, the stage's gold, 1500 from support, less 200 for the shields and 1000 for the bus.
  const int stageGold = user["stageGoldList"].empty() ? 0 : user["stageGoldList"][0].get<int>();
  EXPECT_GE(user["gold"].get<int>(), 100 + 1500 - 200 - 1000);
  EXPECT_LE(user["gold"].get<int>(), 100 + 1500 - 200 - 1000 + stageGold + 200);
  fs::remove_all(data);
}

}  // namespace
