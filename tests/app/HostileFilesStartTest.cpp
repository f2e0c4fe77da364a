// The game starts and keeps running whatever its own files and settings hold: each case is
// a file or a setting that once stopped it at every start.
#include <gtest/gtest.h>

#include <sys/wait.h>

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

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

bool ValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

struct Case {
  const char* name;
  const char* file;  // relative to the data folder; empty for none
  std::string text;
  std::string args;
};

std::string NestedObject(std::size_t depth) {
  std::string text = "{\"a\":";
  text.append(depth, '[');
  text.append(depth, ']');
  text += '}';
  return text;
}

TEST(HostileFilesStart, TheGameStartsAndRunsWithEachFile) {
  const std::string countersAtTheEnd =
      R"({"saveCount":2147483647,"gold":2147483647,"itemList":[2147483647],"score":[2147483647,2147483647],)"
      R"("rewardScore":2147483647,"reviewCount":2147483647,"lastAccessTimeReward":-9223372036854775807})";
  const Case cases[] = {
      // The consent manager cuts the nation to 16 bytes: never inside a character.
      {"euro-signs nation", "settings.json", R"({"nation":"€€€€€€"})", ""},
      {"nation that is not UTF-8", "", "", "--set $'nation=\\xff\\xfe\\xc3'"},
      {"settings nested 200,000 deep", "settings.json", NestedObject(200'000), ""},
      {"preferences nested 200,000 deep", "preferences.json", NestedObject(200'000), ""},
      {"save with counters at the 32-bit end", "Json/userInfo.json", countersAtTheEnd, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = fs::temp_directory_path() / ("dm_hostile_start_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    if (*c.file != '\0') Write(data / c.file, c.text);
    // Through bash, so that a case can hand the game bytes that are not UTF-8 on its command line.
    std::string script = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy \"";
    script += DM_DRAYMARCH_BIN;
    script += "\" --headless --frames 240 --seed 3 ";
    script += c.args;
    script += " --data-dir \"" + data.string() + "\" > \"" + (data / "out.txt").string() + "\" 2>&1\n";
    Write(data / "run.sh", script);
    const int status = std::system(("bash \"" + (data / "run.sh").string() + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << Slurp(data / "out.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << Slurp(data / "out.txt");
    // Whatever was written on the way is valid UTF-8 and can be read at the next start.
    for (const char* written : {"preferences.json", "Json/userInfo.json"}) {
      if (fs::exists(data / written)) {
        EXPECT_TRUE(ValidUtf8(Slurp(data / written))) << written;
      }
    }
    fs::remove_all(data);
  }
}

}  // namespace
