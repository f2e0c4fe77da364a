/*
 * Drives the static Preferences store through a real JSON file in a throw-away folder, then
 * compares the file's text or the values read after closing and opening again. The store and the
 * data folder override belong to the whole process, so the fixture opens a new file for each test
 * and undoes both afterwards. Tests that plant their own file text close the store first, so that
 * the next Open has to read it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "TempFolder.h"

namespace dm {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  PreferencesTest() { Preferences::Open(folder.File("prefs.json")); }
  // The body runs before the members are destroyed, so the store is closed while its folder still
  // exists.
  ~PreferencesTest() override {
    Preferences::Close();
    DataFolder::SetOverride("");
  }
  test::TempFolder folder;
};

TEST_F(PreferencesTest, EveryChangeIsSavedAtOnceAndReloads) {
  Preferences::SetInt("GDPR_AGREE", 1);
  // On disk before anyone calls Save: a crash right after the answer keeps it.
  EXPECT_NE(folder.Read("prefs.json").find("\"GDPR_AGREE\":1"), std::string::npos);
  Preferences::SetFloat("volume", 0.25f);
  Preferences::SetFloat("whole", 2.0f);
  Preferences::SetString("GDPR_COUNTRY", "DE");
  Preferences::SetInt("gone", 5);
  Preferences::DeleteKey("gone");

  // Reopening makes the checks below read what reached the file, not what was still in memory.
  Preferences::Close();
  Preferences::Open(folder.File("prefs.json"));
  EXPECT_EQ(Preferences::GetInt("GDPR_AGREE"), 1);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("whole"), 2.0f);
  EXPECT_EQ(Preferences::GetInt("whole", -1), -1) << "a float stays a float across a reload";
  EXPECT_EQ(Preferences::GetString("GDPR_COUNTRY"), "DE");
  EXPECT_FALSE(Preferences::HasKey("gone"));
  // Defaults for absent keys and for keys of another type; GetFloat reads ints.
  EXPECT_EQ(Preferences::GetInt("GDPR_CHECK_ON", 1), 1);
  EXPECT_EQ(Preferences::GetInt("GDPR_COUNTRY", 7), 7);
  EXPECT_EQ(Preferences::GetString("GDPR_AGREE", "x"), "x");
  EXPECT_FLOAT_EQ(Preferences::GetFloat("GDPR_AGREE"), 1.0f);

  // No Save follows; the reopened store shows that the deletion itself was written.
  Preferences::DeleteAll();
  Preferences::Close();
  Preferences::Open(folder.File("prefs.json"));
  EXPECT_FALSE(Preferences::HasKey("GDPR_AGREE"));
}

TEST_F(PreferencesTest, SaveIsAtomic) {
  Preferences::SetInt("a", 1);
  EXPECT_FALSE(folder.Exists("prefs.json.tmp")) << "no temporary file is left behind";

  // A crash in the middle of an earlier save left a torn temporary file: it is not read.
  folder.Write("prefs.json.tmp", "{\"a\":");
  Preferences::Close();
  Preferences::Open(folder.File("prefs.json"));
  EXPECT_EQ(Preferences::GetInt("a"), 1);

  // When the new file cannot be written the old one stays whole.
  std::filesystem::remove(folder.File("prefs.json.tmp"));
  // A directory under the temporary file's name makes opening it for writing fail whatever the
  // user's rights, which read-only permissions would not do for root.
  std::filesystem::create_directory(folder.File("prefs.json.tmp"));
  const std::string before = folder.Read("prefs.json");
  LogCapture log;
  Preferences::SetInt("a", 2);
  EXPECT_TRUE(log.Contains("Cannot write"));
  EXPECT_EQ(folder.Read("prefs.json"), before);
  EXPECT_EQ(Preferences::GetInt("a"), 2) << "the run goes on with the new value";
}

TEST_F(PreferencesTest, CorruptFileIsSetAsideAndStartsEmpty) {
  // A cut-off object, two valid JSON documents that are not objects, and bytes that are not UTF-8:
  // all four must take the same path.
  const char* bad[] = {"{\"a\":1", "[1,2]", "\"text\"", "\xff\xfe garbage"};
  for (const char* text : bad) {
    Preferences::Close();
    std::filesystem::remove(folder.File("prefs.json.bak"));
    folder.Write("prefs.json", text);
    LogCapture log;
    Preferences::Open(folder.File("prefs.json"));
    EXPECT_TRUE(log.Contains("unreadable")) << text;
    EXPECT_FALSE(Preferences::HasKey("a")) << text;
    // Copies from earlier rounds may still be there, so this round's text is searched for among
    // them.
    const std::vector<std::string> aside = folder.SetAsideCopies("prefs.json");
    EXPECT_NE(std::find(aside.begin(), aside.end(), text), aside.end()) << "kept for a human to look at";
    // The store must stay usable after the bad file, and the new file holds nothing but the new
    // key.
    Preferences::SetInt("b", 3);
    EXPECT_EQ(folder.Read("prefs.json"), "{\"b\":3}");
  }
}

TEST_F(PreferencesTest, DeeplyNestedFileIsSetAside) {
  Preferences::Close();
  // The brackets balance, so this is well-formed JSON and only its depth of 200,000 arrays can get
  // it refused. Code that recursed once per level could run out of stack here.
  const std::string deep = "{\"a\":" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
  folder.Write("prefs.json", deep);
  LogCapture log;
  Preferences::Open(folder.File("prefs.json"));
  EXPECT_TRUE(log.Contains("nests deeper than 64"));
  EXPECT_FALSE(Preferences::HasKey("a"));
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsStoredWithReplacementCharacters) {
  // A cut country code or a hostile setting: storing it must neither throw nor lose the rest.
  Preferences::SetInt("kept", 1);
  // The first three bytes are a whole euro sign and stay as they are. The last two begin another
  // one that is cut short; together they become a single U+FFFD, the bytes EF BF BD.
  Preferences::SetString("GDPR_COUNTRY", "\xE2\x82\xAC\xE2\x82");
  Preferences::Close();
  Preferences::Open(folder.File("prefs.json"));
  EXPECT_EQ(Preferences::GetInt("kept"), 1);
  EXPECT_EQ(Preferences::GetString("GDPR_COUNTRY"), "\xE2\x82\xAC\xEF\xBF\xBD");
}

TEST_F(PreferencesTest, EntriesOfUnknownTypesAreSkipped) {
  Preferences::Close();
  // Three entries are skipped: an array, a bool, and a number above the 32-bit limit of
  // 2147483647. Their neighbours still load.
  folder.Write("prefs.json", R"({"keep":4,"list":[1],"flag":true,"huge":99999999999,"name":"x"})");
  LogCapture log;
  Preferences::Open(folder.File("prefs.json"));
  EXPECT_EQ(Preferences::GetInt("keep"), 4);
  EXPECT_EQ(Preferences::GetString("name"), "x");
  EXPECT_FALSE(Preferences::HasKey("list"));
  EXPECT_FALSE(Preferences::HasKey("flag"));
  EXPECT_FALSE(Preferences::HasKey("huge"));
  EXPECT_EQ(log.Count("skipping"), 3u);
}

TEST_F(PreferencesTest, DefaultFileIsInTheDataFolder) {
  Preferences::Close();
  // The override is set while the store is closed, and no Open follows: SetString has to find the
  // default path by itself.
  DataFolder::SetOverride(folder.File("data/nested"));
  EXPECT_EQ(Preferences::FilePath(), folder.File("data/nested") + "/preferences.json");
  Preferences::SetString("k", "v");  // makes the folder on demand
  EXPECT_TRUE(folder.Exists("data/nested/preferences.json"));
}

}  // namespace
}  // namespace dm
