// Two-player races end to end: real game processes in windows under the test's display,
// each playing a player script, against one draymarch-matchd on a free local port. Every
// wait is bounded; a process still running at its deadline is killed and the test fails.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A UDP port nobody holds right now on loopback.
int FreeUdpPort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

// A child process with its output in a file and its own working folder.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const fs::path& folder, const fs::path& output) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    if (::chdir(folder.c_str()) != 0) _exit(127);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    _exit(127);
  }
  ~Process() { Kill(SIGKILL); }
  // The exit code, or -1 when it had to be killed at the deadline.
  int Wait(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (pid_ > 0) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (Clock::now() > deadline) {
        Kill(SIGKILL);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }
  void Kill(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = -1;
};

class RaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "the race is played in windows: run under a display (xvfb-run)";
    root_ = fs::temp_directory_path() /
            ("dm_race_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
             std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    port_ = FreeUdpPort();
    ASSERT_GT(port_, 0);
    server_ = std::make_unique<Process>(
        std::vector<std::string>{DM_MATCHD_BIN, "--bind", "127.0.0.1", "--port", std::to_string(port_), "--hosts", "1"},
        root_, root_ / "matchd.txt");
    // The server is up once it says so.
    for (int i = 0; i < 100 && ReadFile(root_ / "matchd.txt").find("listening") == std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(ReadFile(root_ / "matchd.txt").find("listening"), std::string::npos) << ReadFile(root_ / "matchd.txt");
  }
  void TearDown() override {
    server_.reset();
    // The screenshots stay beside the test's build for a look; the rest goes.
    const fs::path keep = fs::current_path() / "race-screens";
    fs::create_directories(keep);
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      if (entry.path().extension() == ".png") {
        fs::copy_file(entry.path(), keep / (entry.path().parent_path().filename().string() + "_" +
                                            entry.path().filename().string()),
                      fs::copy_options::overwrite_existing);
      }
    }
    fs::remove_all(root_);
  }

  // A game as `name` from `nation`, playing `script`, in its own folder under the test's.
  std::unique_ptr<Process> StartPlayer(const std::string& name, const std::string& nation, const std::string& script,
                                       int seed) {
    const fs::path folder = root_ / name;
    fs::create_directories(folder);
    return std::make_unique<Process>(
        std::vector<std::string>{DM_DRAYMARCH_BIN, "--seed", std::to_string(seed), "--data-dir", folder.string(),
                                 "--set", "nation=" + nation, "--set", "playerName=" + name, "--set",
                                 "matchServer=127.0.0.1:" + std::to_string(port_), "--script",
                                 std::string(DM_TEST_DATA_DIR "/scripts/") + script},
        folder, folder / "out.txt");
  }
  std::string Output(const std::string& name) const { return ReadFile(root_ / name / "out.txt"); }

  // The maps of the races a player's game started, in order.
  std::vector<std::string> RaceMaps(const std::string& name) const {
    std::vector<std::string> maps;
    const std::string out = Output(name);
    const std::regex line("race on map ([0-9]+) against");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
      maps.push_back((*it)[1]);
    }
    return maps;
  }

  fs::path root_;
  int port_ = 0;
  std::unique_ptr<Process> server_;
};

TEST_F(RaceTest, TwoPlayersRaceAskForARematchRaceAgainAndOneLeaves) {
  auto alice = StartPlayer("Alice", "us", "race_alice.script", 1);
  auto bob = StartPlayer("Bob", "br", "race_bob.script", 2);
  const int aliceCode = alice->Wait(420.0);
  const int bobCode = bob->Wait(60.0);
  EXPECT_EQ(aliceCode, 0) << Output("Alice");
  EXPECT_EQ(bobCode, 0) << Output("Bob");
  // Both raced the same two maps, each seeing the other's name.
  EXPECT_EQ(RaceMaps("Alice").size(), 2u);
  EXPECT_EQ(RaceMaps("Alice"), RaceMaps("Bob"));
  EXPECT_NE(Output("Alice").find("against Bob"), std::string::npos);
  EXPECT_NE(Output("Bob").find("against Alice"), std::string::npos);
  for (const char* shot : {"Alice/match_alice.png", "Alice/race_alice.png", "Bob/match_bob.png", "Bob/race_bob.png"}) {
    EXPECT_GT(fs::exists(root_ / shot) ? fs::file_size(root_ / shot) : 0u, 1000u) << shot;
  }
}

TEST_F(RaceTest, AnOpponentKilledMidRaceLeavesTheOtherAWinner) {
  auto alice = StartPlayer("Alice", "us", "race_survivor.script", 3);
  auto bob = StartPlayer("Bob", "br", "race_vanisher.script", 4);
  // Bob is in the race once his screenshot is there.
  const auto deadline = Clock::now() + std::chrono::seconds(120);
  while (!fs::exists(root_ / "Bob" / "in_race.png") && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(fs::exists(root_ / "Bob" / "in_race.png")) << Output("Bob");
  const auto killedAt = Clock::now();
  bob->Kill(SIGKILL);
  EXPECT_EQ(alice->Wait(90.0), 0) << Output("Alice");
  // Told within the time-out of six ping periods (about 30 s), plus the result's moments.
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - killedAt).count(), 45.0);
}

TEST_F(RaceTest, WithNobodyToRaceAComputerOpponentComesAfterTheWait) {
  auto alice = StartPlayer("Alice", "us", "race_alone.script", 5);
  EXPECT_EQ(alice->Wait(120.0), 0) << Output("Alice");
  EXPECT_TRUE(RaceMaps("Alice").empty()) << "no real race was started";
}

}  // namespace
