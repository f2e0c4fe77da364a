// `draymarch --script`: a QA script plays the real game headless and the exit code tells
// whether every line held.
#include <gtest/gtest.h>

#include <unistd.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test writes a script into a scratch folder, runs the game binary on it through the shell,
// and checks both the exit code and what the run left behind. RunScript empties that folder first
// and also hands it to the game as its data folder, so the captured output and saved settings
// belong to the latest run and must be read before the next call.
int RunScript(const std::string& script, const fs::path& data, const std::string& extra = "",
              const std::string& start = "stage:1 --seed 1") {
  fs::remove_all(data);
  fs::create_directories(data);
  const fs::path file = data / "play.script";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // script before the game opens it.
  std::ofstream(file) << script;
  // Leak detection is off so that a sanitizer's leak report cannot change the exit code. Paths are
  // quoted, while start and extra stay bare so the shell splits them into separate arguments.
  const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + DM_DRAYMARCH_BIN +
                          "\" --headless --start " + start + " " + extra + " --script \"" + file.string() +
                          "\" --data-dir \"" + data.string() + "\" > \"" + (data / "out.txt").string() + "\" 2>&1";
  const int status = std::system(cmd.c_str());
  // system() returns a wait status, not the exit code: on Linux an exit code of 1 arrives as 256.
  return WEXITSTATUS(status);
}

std::string Output(const fs::path& data) {
  std::ifstream in(data / "out.txt");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Script, StartsStageOneFromTheCameraPopupAndDrives) {
  const fs::path data = fs::temp_directory_path() / ("dm_script_" + std::to_string(::getpid()));
  const std::string script =
      "# look-around popup first, then the bus is ours\n"
      "wait-view CameraMovePopup 10\n"
      "press btnClose\n"
      "wait-view GameView 10\n"
      "hold X 2\n"
      "expect-active btnPause true\n";
  EXPECT_EQ(RunScript(script, data), 0) << Output(data);
  fs::remove_all(data);
}

TEST(Script, FailuresAndSyntaxErrorsNameTheLine) {
  const fs::path data = fs::temp_directory_path() / ("dm_script_bad_" + std::to_string(::getpid()));
  EXPECT_EQ(RunScript("wait 0.1\nwait-view NoSuchView 0.5\n", data), 1);
  EXPECT_NE(Output(data).find("script: line 2: view \"NoSuchView\" not on top after 0.5 s"), std::string::npos)
      << Output(data);
  EXPECT_EQ(RunScript("wait 0.1\n\nfly away\n", data), 1);
  EXPECT_NE(Output(data).find("script: line 3: unknown verb \"fly\""), std::string::npos) << Output(data);
  // The frame limit still ends the run, and a script cut short has not held.
  EXPECT_EQ(RunScript("wait 5\n", data, "--frames 30"), 1);
  EXPECT_NE(Output(data).find("script: line 1: not reached before the run ended"), std::string::npos)
      << Output(data);
  fs::remove_all(data);
}

TEST(Script, StageThreeClearsWithTheSteeringButtonsChosenInThePausePopup) {
  const fs::path data = fs::temp_directory_path() / ("dm_script_buttons_" + std::to_string(::getpid()));
  std::ifstream in(DM_TEST_DATA_DIR "/scripts/stage3_steer_buttons.script");
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A script file that cannot be opened reads as empty, so this stops the test before a pointless
  // run.
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(RunScript(script, data, "", "stage:3 --seed 3"), 0) << Output(data);
  EXPECT_NE(Output(data).find("crashes=0 stars=3"), std::string::npos) << Output(data);
  // The layout is kept with the other two, in the device settings.
  std::ifstream settings(data / "Json" / "hardwareInfo.json");
  const std::string saved((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find("\"controlType\":2"), std::string::npos) << saved;
  fs::remove_all(data);
}

}  // namespace
