// draymarch-crashtrial: runs the game, kills it with SIGKILL at a random moment while it
// saves, starts over and checks what it left: the progress record always loads, is never
// torn (gold and shields agree with the number of saves), never goes back further than the
// save that was in flight at the kill, and its save count never goes down.
//
//   draymarch-crashtrial [--trials N] [--seed S] [--game PATH] [--work DIR]
//
// Three trials in four buy shield packs in the shop as fast as a player script can press
// (one save per purchase); the fourth clears a stage with the autopilot (coin and clear
// saves). It prints one line per failure and then the totals; exit 0 when nothing failed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SaveLedger.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/json/JsonUtility.h"
#include "game/progress/FileManager.h"

namespace {

namespace fs = std::filesystem;
using dm::game::FileManager;
using dm::game::UserInfo;
using Clock = std::chrono::steady_clock;

struct Options {
  int trials = 100;
  unsigned seed = 1;
  std::string game = DM_DRAYMARCH_BIN;
  std::string work;
};

struct Totals {
  int trials = 0;
  int killsMidSave = 0;
  int finishedFirst = 0;
  int failures = 0;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The save count of the record on disk now, as a reader outside the game sees it.
int SaveCountOnDisk(const fs::path& folder) {
  for (const char* name : {"userInfo.json", "userInfo.json.bak"}) {
    UserInfo record;
    const std::string text = Slurp(folder / "Json" / name);
    if (!text.empty() && dm::JsonUtility::FromJson(text, record)) return record.saveCount;
  }
  return -1;
}

// A kill between opening the new copy and its rename leaves the copy, or the backup alone.
bool SaveWasInFlight(const fs::path& folder) {
  const fs::path json = folder / "Json";
  bool extra = false;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(json, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("userInfo.json", 0) == 0 && name != "userInfo.json" && name != "userInfo.json.bak" &&
        name.find("corrupt") == std::string::npos) {
      extra = true;
    }
  }
  return extra || (!fs::exists(json / "userInfo.json") && fs::exists(json / "userInfo.json.bak"));
}

bool SetAsideFileExists(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder / "Json", ec)) {
    if (entry.path().filename().string().find("corrupt") != std::string::npos) return true;
  }
  return false;
}

// Reads the record the way the game does at start.
UserInfo LoadRecord(const fs::path& folder, bool& isFirst) {
  FileManager::SetBaseFolder(folder.string());
  return FileManager::Instance()->ReadUserInfo(isFirst);
}

pid_t StartGame(const std::string& game, const std::vector<std::string>& args, const fs::path& log) {
  std::fflush(stdout);  // or the child would print what is still buffered a second time
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(game.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::FILE* out = std::freopen(log.c_str(), "w", stdout);
  if (out != nullptr) ::dup2(::fileno(stdout), ::fileno(stderr));
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
  ::execv(game.c_str(), argv.data());
  std::_Exit(127);
}

// Waits `delay` seconds or until the game ends; true when it ended by itself.
bool WaitOrTimeOut(pid_t pid, double delay, int& status) {
  const auto until = Clock::now() + std::chrono::duration<double>(delay);
  while (Clock::now() < until) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--trials" && hasValue) {
      options.trials = std::atoi(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--game" && hasValue) {
      options.game = argv[++i];
    } else if (arg == "--work" && hasValue) {
      options.work = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: draymarch-crashtrial [--trials N] [--seed S] [--game PATH] [--work DIR]\n"
                   "Kills the game with SIGKILL while it saves and checks every record it leaves.\n");
      return false;
    }
  }
  return options.trials > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  dm::Log::SetQuiet(true);
  dm::Runtime runtime;
  const fs::path work = options.work.empty()
                            ? fs::temp_directory_path() / ("draymarch-crashtrial-" + std::to_string(::getpid()))
                            : fs::path(options.work);
  const fs::path shopFolder = work / "shop";
  const fs::path clearFolder = work / "clear";
  fs::remove_all(work);
  fs::create_directories(shopFolder / "Json");
  fs::create_directories(clearFolder / "Json");
  const std::string script = std::string(DM_CRASHTRIAL_DIR) + "/shop.script";

  std::mt19937 random(options.seed);
  dm::crashtrial::ShopStart shop;
  std::ofstream(shopFolder / "Json" / "userInfo.json", std::ios::binary) << dm::crashtrial::ShopStartText(shop);
  // How long a run takes when nobody kills it; kills fall anywhere in that time.
  double shopSeconds = 1.5;
  double clearSeconds = 1.0;
  Totals totals;

  for (int trial = 0; trial < options.trials; ++trial) {
    const bool clearing = trial % 4 == 3;
    const fs::path folder = clearing ? clearFolder : shopFolder;
    bool isFirst = false;
    const UserInfo before = LoadRecord(folder, isFirst);
    if (!clearing && before.itemList[0] > 400'000) {
      // A fresh shop ledger long before the shield count reaches its maximum.
      shop.saveCount = before.saveCount + 1;
      shop.shields = 0;
      std::ofstream(shopFolder / "Json" / "userInfo.json", std::ios::binary | std::ios::trunc)
          << dm::crashtrial::ShopStartText(shop);
      fs::remove(shopFolder / "Json" / "userInfo.json.bak");
    }
    std::vector<std::string> args = {"--headless", "--seed", std::to_string(trial + 1), "--data-dir", folder.string()};
    if (clearing) {
      args.insert(args.end(), {"--start", "stage:" + std::to_string(1 + (trial / 4) % 20), "--autopilot"});
    } else {
      args.insert(args.end(), {"--script", script});
    }
    const double span = clearing ? clearSeconds : shopSeconds;
    const double delay = std::uniform_real_distribution<double>(0.0, span)(random);
    const auto began = Clock::now();
    const pid_t pid = StartGame(options.game, args, work / "game.log");
    int status = 0;
    const bool finished = WaitOrTimeOut(pid, delay, status);
    int seen = -1;
    if (finished) {
      ++totals.finishedFirst;
      const double took = std::chrono::duration<double>(Clock::now() - began).count();
      (clearing ? clearSeconds : shopSeconds) = std::max(span, took * 1.1);
      seen = SaveCountOnDisk(folder);
    } else {
      seen = SaveCountOnDisk(folder);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      if (SaveWasInFlight(folder)) ++totals.killsMidSave;
    }
    ++totals.trials;

    const UserInfo after = LoadRecord(folder, isFirst);
    std::string problem;
    if (isFirst || SetAsideFileExists(folder)) {
      problem = "the record did not load (first-run record or a file set aside)";
    } else if (after.saveCount < seen) {
      problem = "the record went back from save " + std::to_string(seen) + " to " + std::to_string(after.saveCount);
    } else if (after.saveCount < before.saveCount) {
      problem = "the save count went down from " + std::to_string(before.saveCount) + " to " +
                std::to_string(after.saveCount);
    } else {
      problem = clearing ? dm::crashtrial::CheckNothingLost(before, after) : dm::crashtrial::CheckShopRecord(after, shop);
    }
    if (!problem.empty()) {
      ++totals.failures;
      std::printf("trial %d (%s, kill after %.3f s): %s\n", trial + 1, clearing ? "stage clear" : "shop", delay,
                  problem.c_str());
      // Start the next trial from a clean ledger so one fault is reported once.
      fs::remove_all(folder);
      fs::create_directories(folder / "Json");
      if (!clearing) {
        shop.saveCount = 10;
        shop.shields = 0;
        std::ofstream(shopFolder / "Json" / "userInfo.json", std::ios::binary) << dm::crashtrial::ShopStartText(shop);
      }
    }
  }
  std::printf("trials %d, kills mid-save %d, runs that ended before the kill %d, failures %d\n", totals.trials,
              totals.killsMidSave, totals.finishedFirst, totals.failures);
  fs::remove_all(work);
  return totals.failures == 0 ? 0 : 1;
}
