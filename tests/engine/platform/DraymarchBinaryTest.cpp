// Runs the built game as a player or CI would.
#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace dm {
namespace {

// A signal that ends the game shows up as 128 plus its number, as in a shell: an abort (signal 6)
// gives 134.
struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs the game with these arguments; `env` entries with an empty value are removed.
RunResult RunDraymarch(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) {
  // Holds the captured output and nothing else. The text is copied into the result before this
  // folder is deleted on return.
  test::TempFolder scratch;
  const std::string outFile = scratch.File("out.txt");
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Both streams share this one open file and so one write position; they follow each other in
    // the file instead of overwriting one another.
    const int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    // Runs that stop before --data-dir is read (bad usage) must not touch the user's folder.
    static const std::string xdg = (std::filesystem::temp_directory_path() / "dm_binary_test_xdg").string();
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    // Applied after the XDG default above, so a test can replace or remove that variable too.
    for (const auto& [name, value] : env) {
      if (value.empty()) {
        ::unsetenv(name.c_str());
      } else {
        ::setenv(name.c_str(), value.c_str(), 1);
      }
    }
    // execv wants pointers to writable characters, while args is const, so the strings are copied.
    // The copies are complete before a pointer to them is taken, because growing the vector later
    // could move them.
    std::vector<char*> argv;
    std::string program = DM_DRAYMARCH_BIN;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    // The null marks the end of the list for execv. execv returns just when it fails; the child
    // then leaves through _exit with 127, so that it does not carry on as a second test process or
    // run the parent's exit handlers.
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  RunResult result;
  // The wait comes before the file is read, so the output is complete by then.
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(outFile);
  std::ostringstream text;
  text << in.rdbuf();
  result.output = text.str();
  return result;
}

TEST(Draymarch, HeadlessRunsTheGivenFramesAndExitsCleanly) {
  test::TempFolder data;
  // The data folder starts empty, so this also shows that a run needs no settings file there.
  const RunResult r = RunDraymarch({"--headless", "--frames", "120", "--data-dir", data.path(), "--seed", "7"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // These lines are looked for in the log file inside the data folder, not in the captured output.
  const std::string log = data.Read("draymarch.log");
  EXPECT_NE(log.find("Quit after 120 frames"), std::string::npos) << log;
  EXPECT_NE(log.find("Random seed 7"), std::string::npos) << log;
}

TEST(Draymarch, SettingsFileAndOverridesAreRead) {
  test::TempFolder data;
  data.Write("settings.json", R"({"language":"ko","unheardOf":1})");
  const RunResult r = RunDraymarch({"--headless", "--frames", "1", "--data-dir", data.path(), "--set", "adsOff=true"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // An unknown key in the file is reported but does not stop the run, hence exit code 0 above.
  EXPECT_NE(r.output.find("unknown key \"unheardOf\""), std::string::npos) << r.output;

  // A value of the wrong type on the command line does stop the run: "maybe" is not a Bool, so the
  // game exits with 2 and names the key.
  const RunResult bad = RunDraymarch({"--headless", "--frames", "1", "--data-dir", data.path(), "--set", "adsOff=maybe"});
  EXPECT_EQ(bad.exitCode, 2) << bad.output;
  EXPECT_NE(bad.output.find("adsOff"), std::string::npos) << bad.output;
}

TEST(Draymarch, BadOptionsExitWithTwo) {
  // In turn: a value that is not a number, an unknown option, an option without its value, a
  // screenshot asked of a headless run, and a settings file that is named but does not exist.
  const std::vector<std::vector<std::string>> cases = {
      {"--frames", "abc"}, {"--bogus"}, {"--seed"}, {"--headless", "--screenshot", "x.png"},
      {"--headless", "--settings", "/nonexistent/settings.json"}};
  for (const auto& args : cases) {
    const RunResult r = RunDraymarch(args);
    EXPECT_EQ(r.exitCode, 2) << args[0] << "\n" << r.output;
    // Each message carries the program's prefix and points to --help, whichever check refused the
    // options.
    EXPECT_NE(r.output.find("draymarch: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--help"), std::string::npos) << r.output;
  }
}

TEST(Draymarch, HelpListsTheOptions) {
  const RunResult r = RunDraymarch({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--headless", "--frames N", "--data-dir DIR", "--seed N", "--screenshot FILE",
                             "--settings FILE", "--set key=value", "language", "xvfb-run -a ./draymarch"}) {
    EXPECT_NE(r.output.find(option), std::string::npos) << option << "\n" << r.output;
  }
}

TEST(Draymarch, WithoutADisplayItSaysHowToRun) {
  test::TempFolder data;
  // No display at all, and the X11 driver forced with no X server to talk to.
  const std::map<std::string, std::string> envs[] = {
      {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
      {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"}},
  };
  for (const auto& env : envs) {
    const RunResult r = RunDraymarch({"--frames", "1", "--data-dir", data.path()}, env);
    // Code 1, not 2: the options were fine, but no window could be opened.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("xvfb-run -a ./draymarch"), std::string::npos) << r.output;
  }
}

TEST(Draymarch, WindowRunsAndSavesTheLastFrame) {
  // SDL's offscreen EGL driver gives a real GL context without any display.
  test::TempFolder data;
  // The sanitizer runtime reads ASAN_OPTIONS as the process starts, so it has to be in the
  // environment before execv, as the driver name has to be before SDL starts its video.
  const RunResult r = RunDraymarch({"--frames", "5", "--data-dir", data.path(), "--screenshot", data.File("shot.png")},
                                   // Mesa's driver keeps a little memory after its last
                                   // context: not the game's to report (headless runs check).
                                   {{"SDL_VIDEODRIVER", "offscreen"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Screenshot saved"), std::string::npos) << r.output;
  // A PNG file opens with the byte 0x89 followed by the letters PNG, so the comparison starts at
  // index 1.
  EXPECT_EQ(data.Read("shot.png").substr(1, 3), "PNG");
}

}  // namespace
}  // namespace dm
