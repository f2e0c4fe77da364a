// `draymarch --start`: straight into a game, skipping intro and lobby, with or without a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened yields an empty string, so a missing log shows up as a failed
// search in the test.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int RunDraymarch(const std::string& args, const std::filesystem::path& data) {
  const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + DM_DRAYMARCH_BIN + "\" --headless " + args +
                          " --data-dir \"" + data.string() + "\" > /dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code; the code has to be extracted before it
  // can be compared with 0 or 2.
  return WEXITSTATUS(status);
}

TEST(DirectStart, BuildsTheChosenStageHeadless) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's directory.
  const fs::path data = fs::temp_directory_path() / ("dm_direct_start_" + std::to_string(::getpid()));
  struct Case {
    const char* target;
    const char* builtLine;
  };
  for (const Case c : {Case{"stage:1", "Stage Json/mapData/1 built: "},
                       Case{"multi:1", "Stage Json/mapData/M01 built: "},
                       Case{"challenge", "Stage Json/mapData/challenge built: "}}) {
    // Each case starts with an empty directory, so a log from the previous case cannot satisfy the
    // search.
    fs::remove_all(data);
    fs::create_directories(data);
    ASSERT_EQ(RunDraymarch(std::string("--start ") + c.target + " --frames 60 --seed 1", data), 0) << c.target;
    EXPECT_NE(Slurp(data / "draymarch.log").find(c.builtLine), std::string::npos) << c.target;
  }
  fs::remove_all(data);
}

TEST(DirectStart, RefusesTargetsThatDoNotExist) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "dm_direct_start_bad";
  // Covers numbers outside the accepted range, a number that is not one, an unknown mode and a
  // missing number. Each has to end with exit code 2.
  for (const char* bad : {"stage:0", "stage:401", "multi:31", "stage:x", "lobby", "stage:"}) {
    EXPECT_EQ(RunDraymarch(std::string("--start ") + bad + " --frames 1", data), 2) << bad;
  }
  std::filesystem::remove_all(data);
}

}  // namespace
