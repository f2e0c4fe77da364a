// Key bindings from the command line: remapped keys clear a stage, refused ones stop the run
// with a message that names the binding.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the program headless to its end and returns its exit code, with stdout and stderr together
// in output. The data folder is emptied first, so no call sees files from the one before, and is
// left in place afterwards for the caller to read and remove. The shell parses args as it stands,
// so quoting is up to the caller.
int RunDraymarch(const std::string& args, const fs::path& data, std::string& output) {
  fs::remove_all(data);
  fs::create_directories(data);
  const fs::path out = data / "out.txt";
  const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + DM_DRAYMARCH_BIN + "\" --headless " + args +
                          " --data-dir \"" + data.string() + "\" > \"" + out.string() + "\" 2>&1";
  const int status = std::system(cmd.c_str());
  output = Slurp(out);
  return WEXITSTATUS(status);
}

TEST(KeyBindingsStart, RemappedKeysClearStageThree) {
  const fs::path data = fs::temp_directory_path() / ("dm_remapped_" + std::to_string(::getpid()));
  std::string output;
  const int code = RunDraymarch(
      "--seed 3 --start stage:3 --set key.accelerate=W --set key.brake=S --set key.steerLeft=A "
      "--set key.steerRight=Semicolon --set key.back=Backspace --script \"" DM_TEST_DATA_DIR
      "/scripts/stage3_remapped.script\"",
      data, output);
  // The log is read from the data folder for the failure message, so the folder may only be
  // removed after this.
  EXPECT_EQ(code, 0) << output << Slurp(data / "draymarch.log");
  fs::remove_all(data);
}

TEST(KeyBindingsStart, RefusedBindingsStopTheRunWithTheReason) {
  const fs::path data = fs::temp_directory_path() / ("dm_refused_keys_" + std::to_string(::getpid()));
  struct Case {
    const char* set;
    const char* message;
  };
  // The last two cases set a single binding, yet the message names two: the clash is with the key
  // or button that brake has when nothing is set. Changing those defaults, or the order in which
  // the message lists the two names, breaks these cases.
  for (const Case c : {Case{"key.horn=Klaxon", "key.horn: unknown key \"Klaxon\""},
                       Case{"key.camera=Z", "the key Z is bound twice, to key.brake and key.camera"},
                       Case{"pad.horn=B", "the button B is bound twice, to pad.brake and pad.horn"}}) {
    std::string output;
    EXPECT_EQ(RunDraymarch(std::string("--frames 1 --set ") + c.set, data, output), 2) << c.set;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
  }
  std::string help;
  // Help must end with 0, unlike the 2 of a refused binding, and is searched for one keyboard and
  // one pad binding name.
  EXPECT_EQ(RunDraymarch("--help", data, help), 0);
  EXPECT_NE(help.find("key.steerLeft"), std::string::npos);
  EXPECT_NE(help.find("pad.gearUp"), std::string::npos);
  fs::remove_all(data);
}

}  // namespace
