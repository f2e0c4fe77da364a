// `draymarch --bench-render`: frame timings in the window, and the figures it prints.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/RenderBench.h"

namespace {

struct RunResult {
  // Stays -1 when the pipe cannot be opened, which matches neither of the codes the tests expect,
  // 0 and 2.
  int exitCode = -1;
  std::string output;
};

// Captures stdout only; stderr is dropped, so failure messages that print the output show nothing
// written there. The pipe is read to its end before pclose waits for the program, so a long output
// cannot leave it blocked on a full pipe.
RunResult RunDraymarch(const std::string& args) {
  const std::string cmd =
      std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy \"") + DM_DRAYMARCH_BIN + "\" " + args + " 2>/dev/null";
  RunResult result;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) result.output += buffer.data();
  result.exitCode = WEXITSTATUS(pclose(pipe));
  return result;
}

TEST(RenderBench, SummaryUsesTheMedianAndTheNearestRankPercentile) {
  struct Case {
    std::vector<double> seconds;
    double median, p99, max;  // milliseconds
  };
  std::vector<double> hundred;
  // The falling order makes the summary fail if it relies on sorted input. The median is (50 + 51)
  // / 2 = 50.5 ms, and the nearest rank for p99 is 0.99 * 100 = 99, so 99 ms.
  for (int i = 100; i >= 1; --i) hundred.push_back(i / 1000.0);  // 1..100 ms, unsorted
  // With 200 samples the p99 rank is 198, still a 10 ms frame, so the single spike shows only in
  // the maximum.
  std::vector<double> withSpike(199, 0.010);
  withSpike.push_back(0.500);
  // No samples must give zeros. With two, the median is their mean, 3 ms, and the p99 rank 1.98
  // rounds up to the second, 4 ms.
  for (const Case& c : {Case{{}, 0, 0, 0}, Case{{0.004}, 4, 4, 4}, Case{{0.002, 0.004}, 3, 4, 4},
                        Case{hundred, 50.5, 99, 100}, Case{withSpike, 10, 10, 500}}) {
    const dm::app::FrameTimeSummary s = dm::app::SummariseMilliseconds(c.seconds);
    EXPECT_NEAR(s.median, c.median, 1e-9) << c.seconds.size() << " samples";
    EXPECT_NEAR(s.p99, c.p99, 1e-9) << c.seconds.size() << " samples";
    EXPECT_NEAR(s.max, c.max, 1e-9) << c.seconds.size() << " samples";
  }
}

// There is no display check here, so each refusal must end with 2 even where no window can open.
TEST(RenderBench, RefusesRunsWithoutAWindowOrWithAnotherGame) {
  for (const char* bad : {"--bench-render stage:1 --headless", "--bench-render stage:1 --start stage:2",
                          "--bench-render stage:0", "--bench-render lobby"}) {
    EXPECT_EQ(RunDraymarch(bad).exitCode, 2) << bad;
  }
}

TEST(RenderBench, TimesTheOrbitAndTheCockpitViewInTheWindow) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') GTEST_SKIP() << "no display; run under xvfb-run";
  const RunResult run = RunDraymarch("--bench-render stage:1 --frames 20 --seed 1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* expected : {"bench-render stage 1 orbit: 20 frames, ", "bench-render stage 1 cockpit: 20 frames, ",
                               "  frame  median ", "  logic  median ", "  render median ", "  swap   median "}) {
    EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
  }
  // The cockpit view draws the three mirror cameras (each every second frame) as well as the
  // main one.
  const size_t cockpit = run.output.find("cockpit: 20 frames, ");
  ASSERT_NE(cockpit, std::string::npos);
  // The search starts at the cockpit heading so that it passes over the orbit's figures; atof
  // reads the number after the bracket and stops at the first character that is not part of it.
  const double cameraCount = std::atof(run.output.substr(run.output.find('(', cockpit) + 1).c_str());
  // One main camera plus three mirrors at half rate averages 1 + 3 / 2 = 2.5 a frame; 2.4 leaves a
  // little room, while losing one mirror would give 2.0 and fail.
  EXPECT_GE(cameraCount, 2.4) << run.output;
}

}  // namespace
