// draymarch-stagecheck: proves the game's maps. Each map is built headless in a process of its
// own, checked for being well formed and played by the autopilot; one line per map, then
// "N passed, M failed".
//
//   draymarch-stagecheck                      every map (stages 1..400, M01..M30, challenge)
//   draymarch-stagecheck 1-4 10 M05 challenge some of them
//   --jobs N        processes at once (default: every core)
//   --verbose       let the game's log through (one map at a time is best)
//   --structure     only the well-formedness check, no driving
//   --timeout S     wall seconds one job may take (default 300)
//   --record DIR    race maps only: record three ghost drives per map (fast, average, slow)
//                   in record-debug mode into DIR as "<map>_<n>.json"
//   --assets DIR    the resource folder holding Json/mapData (default: the source tree's)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MapJob.h"
#include "MapList.h"

namespace {

namespace fs = std::filesystem;
using dm::stagecheck::JobResult;
using dm::stagecheck::JobOrder;
using Clock = std::chrono::steady_clock;

// One child process and its outcome. Several jobs may share a mapIndex, and they are reported
// together. The pid stays -1 until a fork succeeds; done is also set for a job that could not be
// started, so that its map can still be printed.
struct Job {
  JobOrder order;
  std::size_t mapIndex = 0;
  pid_t pid = -1;
  Clock::time_point started;
  bool done = false;
  JobResult result;
};

// Exit code 2 means the command line was not run, as against 1 for maps that failed. Asking for
// --help ends here as well.
int Usage() {
  std::fputs("usage: draymarch-stagecheck [--jobs N] [--structure] [--timeout S] [--assets DIR] [MAPS]\n"
             "MAPS: 7, 3-12, M05, M01-M30, challenge, all (default)\n",
             stderr);
  return 2;
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The child: quiet, one job, its result in a file, and out without running destructors of
// anything the parent owns.
bool gVerbose = false;

// Must not return: the caller has no else branch, and a child that came back would carry on with
// the parent's loop and fork jobs of its own.
[[noreturn]] void RunChild(const Job& job) {
  if (gVerbose) {
    // The job is const, so the verbose flag goes into a copy of its order. This path skips the
    // redirection below, which would swallow the log.
    dm::stagecheck::JobOrder order = job.order;
    order.verbose = true;
    const JobResult result = dm::stagecheck::RunJob(order);
    // The temporary stream is closed at the end of the statement. That matters because _Exit
    // flushes nothing.
    std::ofstream(fs::path(job.order.scratchDir) / "result.txt", std::ios::binary) << dm::stagecheck::EncodeResult(result);
    std::_Exit(0);
  }
  if (std::FILE* null = std::fopen("/dev/null", "w")) {
    // Everything the game prints goes to the null device, so that children cannot mix their output
    // with the parent's report. The result travels through the file instead.
    dup2(fileno(null), STDOUT_FILENO);
    dup2(fileno(null), STDERR_FILENO);
  }
  const JobResult result = dm::stagecheck::RunJob(job.order);
  std::ofstream(fs::path(job.order.scratchDir) / "result.txt", std::ios::binary)
      << dm::stagecheck::EncodeResult(result);
  std::_Exit(0);
}

std::string MapLabel(const dm::stagegen::MapId& id) {
  if (id.gm == dm::game::GameMode::GM_STAGE) return "stage " + std::to_string(id.number);
  return dm::stagegen::MapName(id);
}

}  // namespace

int main(int argc, char** argv) {
  // hardware_concurrency may return 0 when the count is unknown; at least one job must run or the
  // loop below would not advance.
  int jobsAtOnce = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  bool structureOnly = false;
  double timeoutSeconds = 300.0;
  std::string assets = DM_ASSETS_DIR;
  std::string recordDir;
  std::vector<std::string> items;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but stands last fails this test and falls through to the
    // unknown option message.
    if (arg == "--jobs" && i + 1 < argc) {
      // atoi gives 0 for text that is not a number, which becomes 1 here.
      jobsAtOnce = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--record" && i + 1 < argc) {
      recordDir = argv[++i];
    } else if (arg == "--verbose") {
      gVerbose = true;
    } else if (arg == "--structure") {
      structureOnly = true;
    } else if (arg == "--timeout" && i + 1 < argc) {
      timeoutSeconds = std::max(1.0, std::atof(argv[++i]));
    } else if (arg == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      return Usage();
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "draymarch-stagecheck: unknown option %s\n", arg.c_str());
      return Usage();
    } else {
      items.push_back(arg);
    }
  }
  if (items.empty()) items.push_back("all");
  std::vector<dm::stagegen::MapId> maps;
  std::string error;
  if (!dm::stagegen::ParseMapList(items, maps, error)) {
    std::fprintf(stderr, "draymarch-stagecheck: %s\n", error.c_str());
    return 2;
  }

  if (!recordDir.empty()) {
    // Done before any job stores a mapIndex, because erasing shifts the positions in maps.
    std::erase_if(maps, [](const dm::stagegen::MapId& id) { return id.gm != dm::game::GameMode::GM_MULTI; });
    recordDir = fs::absolute(recordDir).string();
  }
  // The process id keeps two runs at the same time apart. A folder left by an earlier process with
  // the same id is removed first.
  const fs::path scratchRoot = fs::temp_directory_path() / ("draymarch-stagecheck-" + std::to_string(getpid()));
  fs::remove_all(scratchRoot);
  std::vector<Job> jobs;
  for (std::size_t m = 0; m < maps.size(); ++m) {
    JobOrder order;
    order.map = maps[m];
    order.structureOnly = structureOnly;
    order.assetsDir = assets;
    order.generatedAssetsDir = DM_GENERATED_ASSETS_DIR;
    if (!recordDir.empty()) {
      if (maps[m].gm != dm::game::GameMode::GM_MULTI) continue;
      // Three drives per race map: fast, average and slow.
      const float skills[] = {1.0f, 0.5f, 0.0f};
      for (int n = 0; n < 3; ++n) {
        order.recordIndex = n;
        order.skill = skills[n];
        order.recordDir = recordDir;
        // The number is the index the job is about to get in jobs, so no two jobs share a scratch
        // folder.
        order.scratchDir = (scratchRoot / std::to_string(jobs.size())).string();
        Job job;
        job.order = order;
        job.mapIndex = m;
        jobs.push_back(std::move(job));
      }
      continue;
    }
    const bool perMission = maps[m].gm == dm::game::GameMode::GM_CHALLENGE && !structureOnly;
    // Each map needs at least one job, since printReady takes the front of the map's job list. A
    // challenge with four missions becomes four jobs, with missions 0 to 3; a structure check
    // needs just one, with mission -1.
    const int missions = perMission ? std::max(1, dm::stagecheck::CountMissions(assets, maps[m])) : 1;
    for (int k = 0; k < missions; ++k) {
      order.mission = perMission ? k : -1;
      order.scratchDir = (scratchRoot / std::to_string(jobs.size())).string();
      Job job;
      job.order = order;
      job.mapIndex = m;
      jobs.push_back(std::move(job));
    }
  }
  std::printf("checking %zu maps in %zu jobs, %d at once%s\n", maps.size(), jobs.size(), jobsAtOnce,
              structureOnly ? ", structure only" : "");
  std::fflush(stdout);

  const Clock::time_point begin = Clock::now();
  std::size_t nextJob = 0, nextPrint = 0;
  int running = 0, passed = 0, failed = 0;
  std::map<int, std::vector<float>> blockTimes;  // clear times per block of 50 stages
  std::vector<float> raceTimes;
  // Reports maps in the order they were asked for, not the order they finish. It stops at the
  // first map with a job still open: if the third map is done before the second, its line waits.
  const auto printReady = [&] {
    while (nextPrint < maps.size()) {
      bool all = true;
      bool ok = true;
      std::vector<const Job*> mine;
      for (const Job& job : jobs) {
        if (job.mapIndex != nextPrint) continue;
        all &= job.done;
        ok &= job.result.passed;
        mine.push_back(&job);
      }
      if (!all) return;
      const dm::stagegen::MapId& id = maps[nextPrint];
      std::string line;
      if (mine.size() == 1) {
        // With a single job the line already begins with its own verdict, so it is printed as it
        // is.
        line = mine.front()->result.line;
      } else {
        int done = 0;
        std::string parts;
        for (const Job* job : mine) {
          done += job->result.passed;
          parts += job->order.recordIndex >= 0 ? " | " + job->result.line
                                              : " | mission " + std::to_string(job->order.mission + 1) + ": " + job->result.line;
        }
        line = std::string(ok ? "ok " : "FAIL ") + std::to_string(done) + "/" + std::to_string(mine.size()) +
               (mine.front()->order.recordIndex >= 0 ? " drives recorded" : " missions on their own") + parts;
      }
      std::printf("%s: %s\n", MapLabel(id).c_str(), line.c_str());
      std::fflush(stdout);
      if (ok) {
        ++passed;
        // Stages count from 1, so 1 to 50 fall in block 0 and 51 starts block 1.
        if (id.gm == dm::game::GameMode::GM_STAGE) blockTimes[(id.number - 1) / 50].push_back(mine.front()->result.gameTime);
        // For a recording run the first job is the drive at skill 1, so the race summary holds the
        // fast times.
        if (id.gm == dm::game::GameMode::GM_MULTI) raceTimes.push_back(mine.front()->result.gameTime);
      } else {
        ++failed;
      }
      ++nextPrint;
    }
  };

  // Each round fills the free slots, collects at most one ended child, and prints what has become
  // ready. The jobs vector no longer grows here, so references into it stay valid.
  while (nextPrint < maps.size()) {
    while (running < jobsAtOnce && nextJob < jobs.size()) {
      Job& job = jobs[nextJob++];
      fs::create_directories(job.order.scratchDir);
      // Text still in the buffer would be copied into the child by fork, and could then be printed
      // twice.
      std::fflush(stdout);
      const pid_t pid = fork();
      if (pid == 0) RunChild(job);
      if (pid < 0) {
        // The job counts as finished and not passed. It was never added to running, so the slot is
        // still free for the next one.
        job.done = true;
        job.result.line = "could not start a process for the check";
        continue;
      }
      job.pid = pid;
      job.started = Clock::now();
      ++running;
    }
    int status = 0;
    // WNOHANG makes this return at once when no child has ended, which leaves room for the time
    // limit check below.
    const pid_t ended = waitpid(-1, &status, WNOHANG);
    if (ended > 0) {
      for (Job& job : jobs) {
        // Finished jobs are skipped because the system may give their process id to a later child.
        if (job.pid != ended || job.done) continue;
        job.done = true;
        --running;
        const std::string text = Slurp(fs::path(job.order.scratchDir) / "result.txt");
        job.result = dm::stagecheck::DecodeResult(text);
        // A result file decides the outcome whenever it has content; the exit status is consulted
        // only without one. SIGKILL, which the time limit sends, is signal 9 and is reported as a
        // timeout.
        if (text.empty()) {
          job.result.line = WIFSIGNALED(status) ? "the check crashed (signal " + std::to_string(WTERMSIG(status)) + ")"
                                                : "the check ended without a result";
          if (job.result.line.find("signal 9") != std::string::npos) job.result.line = "timed out";
        }
        // Comes after the result has been read, as the file lies in this folder.
        fs::remove_all(job.order.scratchDir);
      }
    } else {
      // Stop a job that has run too long; its end is collected above.
      for (Job& job : jobs) {
        if (job.pid > 0 && !job.done &&
            std::chrono::duration<double>(Clock::now() - job.started).count() > timeoutSeconds) {
          kill(job.pid, SIGKILL);
          // Restarting the clock keeps the job from being killed again in each round until waitpid
          // reports its end.
          job.started = Clock::now();
        }
      }
      // Sleeps only when no child was collected, so several that ended together are taken one
      // after another without a pause.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    printReady();
  }
  fs::remove_all(scratchRoot);

  const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
  // Without a drive the game times are all 0 and would make an empty summary.
  if (structureOnly) blockTimes.clear(), raceTimes.clear();
  for (auto& [block, times] : blockTimes) {
    std::sort(times.begin(), times.end());
    // A block exists only once a time was pushed into it, so front and back are valid. The median
    // is the element at size / 2, the third of four.
    std::printf("clear times, stages %d-%d: %zu cleared, min %.1f s, median %.1f s, max %.1f s\n", block * 50 + 1,
                block * 50 + 50, times.size(), times.front(), times[times.size() / 2], times.back());
  }
  if (!raceTimes.empty()) {
    std::sort(raceTimes.begin(), raceTimes.end());
    std::printf("clear times, race maps: %zu cleared, min %.1f s, median %.1f s, max %.1f s\n", raceTimes.size(),
                raceTimes.front(), raceTimes[raceTimes.size() / 2], raceTimes.back());
  }
  std::printf("%d passed, %d failed (%.0f s wall, %d at once)\n", passed, failed, wall, jobsAtOnce);
  return failed == 0 ? 0 : 1;
}
