#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A first start on an empty data folder makes the install identifier and nothing else of
// the player's: the progress and settings records wait until something is saved.
TEST(FirstRun, HeadlessStartMakesOnlyTheInstallIdentifier) {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("dm_first_run_" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + DM_DRAYMARCH_BIN +
                          "\" --headless --frames 1 --data-dir \"" + data.string() + "\" > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string uuid = Slurp(data / "Json" / "uuid");
  ASSERT_EQ(uuid.size(), 12u) << uuid;
  for (char c : uuid) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << uuid;
  const char second = uuid[1];
  const int value = std::isdigit(static_cast<unsigned char>(second)) ? second - '0' : second - 'A' + 10;
  EXPECT_EQ(value % 2, 1) << uuid;
  EXPECT_FALSE(fs::exists(data / "Json" / "userInfo.json"));
  EXPECT_FALSE(fs::exists(data / "Json" / "hardwareInfo.json"));

  // A second start keeps the identifier.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(Slurp(data / "Json" / "uuid"), uuid);
  fs::remove_all(data);
}

}  // namespace
