/*
 * Feeds a Settings object from declared defaults, a JSON file and text overrides, and checks what
 * the typed getters return. A later source replaces an earlier one, while a refused value leaves
 * the earlier one standing. Each test starts with a new object and the same four declared keys,
 * whose types decide what is accepted. Where bad input is only logged, a LogCapture counts the
 * lines.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "TempFolder.h"

namespace dm {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    settings.Declare({"language", SettingType::Text, "", "display language"});
    settings.Declare({"adsOff", SettingType::Bool, "false", "no ads"});
    settings.Declare({"port", SettingType::Int, "7777", "match port"});
    settings.Declare({"scale", SettingType::Float, "1.5", "ui scale"});
  }
  Settings settings;
  test::TempFolder folder;
};

TEST_F(SettingsTest, DefaultsFileThenCommandLine) {
  EXPECT_EQ(settings.GetInt("port"), 7777);
  EXPECT_FLOAT_EQ(settings.GetFloat("scale"), 1.5f);
  // The argument is true, yet the declared default of false wins over it.
  EXPECT_FALSE(settings.GetBool("adsOff", true));
  // A default does not count as set, even though GetInt already returns it.
  EXPECT_FALSE(settings.IsSet("port"));

  folder.Write("settings.json", R"({"language":"ko","port":9000,"scale":2})");
  ASSERT_TRUE(settings.LoadFile(folder.File("settings.json")));
  EXPECT_EQ(settings.GetString("language"), "ko");
  EXPECT_EQ(settings.GetInt("port"), 9000);
  EXPECT_FLOAT_EQ(settings.GetFloat("scale"), 2.0f) << "a whole number is a fine float";

  std::string error;
  EXPECT_TRUE(settings.SetFromText("port", "9100", error));
  EXPECT_TRUE(settings.SetFromText("adsOff", "on", error));
  EXPECT_TRUE(settings.SetFromText("language", "en", error));
  EXPECT_EQ(settings.GetInt("port"), 9100);
  EXPECT_TRUE(settings.GetBool("adsOff"));
  EXPECT_EQ(settings.GetString("language"), "en");
  // The text "on" was given, but a bool reads back in its plain form, "true".
  EXPECT_EQ(settings.GetString("adsOff"), "true");
  EXPECT_TRUE(settings.IsSet("port"));
}

TEST_F(SettingsTest, BadOverridesAreRefused) {
  struct Case {
    const char* key;
    const char* value;
  };
  // Some of these look almost right: 1.5 is not whole, 99999999999 does not fit 32 bits, "inf" is
  // a float but not a finite one, and the last case has no key at all.
  const Case cases[] = {{"port", "abc"}, {"port", "1.5"}, {"port", "99999999999"}, {"adsOff", "maybe"},
                        {"scale", "fast"}, {"scale", "inf"}, {"", "x"}};
  for (const Case& c : cases) {
    // New for each case, so a message left by the case before cannot satisfy the check below.
    std::string error;
    EXPECT_FALSE(settings.SetFromText(c.key, c.value, error)) << c.key << "=" << c.value;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(settings.GetInt("port"), 7777) << "a refused value changes nothing";
}

TEST_F(SettingsTest, UnknownKeysAreKeptAndLoggedOnce) {
  folder.Write("settings.json", R"({"future":{"a":1},"nickname":"bus"})");
  LogCapture log;
  ASSERT_TRUE(settings.LoadFile(folder.File("settings.json")));
  // Loaded twice on purpose: the counts of 1 below show that a key is reported once per Settings
  // object, not once per load.
  ASSERT_TRUE(settings.LoadFile(folder.File("settings.json")));
  std::string error;
  EXPECT_TRUE(settings.SetFromText("nickname", "van", error));
  EXPECT_EQ(log.Count("unknown key \"nickname\""), 1u);
  EXPECT_EQ(log.Count("unknown key \"future\""), 1u);
  EXPECT_EQ(settings.GetString("nickname"), "van");
  // An object under an undeclared key is handed back as its JSON text.
  EXPECT_EQ(settings.GetString("future"), R"({"a":1})");
}

TEST_F(SettingsTest, WrongTypesInTheFileKeepTheDefault) {
  // Nothing is converted: "9000" in quotes is no int, 1 is no bool and null is no float, which
  // makes the three log lines counted below.
  folder.Write("settings.json", R"({"port":"9000","adsOff":1,"scale":null,"language":"de"})");
  LogCapture log;
  ASSERT_TRUE(settings.LoadFile(folder.File("settings.json")));
  EXPECT_EQ(settings.GetInt("port"), 7777);
  EXPECT_FALSE(settings.GetBool("adsOff"));
  EXPECT_FLOAT_EQ(settings.GetFloat("scale"), 1.5f);
  EXPECT_EQ(settings.GetString("language"), "de") << "the good keys of the file still count";
  EXPECT_EQ(log.Count("should be a"), 3u);
}

TEST_F(SettingsTest, BrokenOrMissingFilesAreIgnored) {
  // A missing file is a success, as having one is optional; only a file that is there and cannot
  // be used returns false.
  EXPECT_TRUE(settings.LoadFile(folder.File("absent.json")));
  // The last one is nested far deeper than any walk over the document could take.
  const std::string deep = "{\"port\":" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
  for (const std::string& text : {std::string("{\"port\":"), std::string("[1]"), std::string(), std::string("42"), deep}) {
    folder.Write("settings.json", text);
    LogCapture log;
    // Only the first 20 characters are shown, which keeps the 400,000 brackets of the last text
    // out of a failure message.
    EXPECT_FALSE(settings.LoadFile(folder.File("settings.json"))) << text.substr(0, 20);
    EXPECT_TRUE(log.Contains("is not a JSON object; ignored")) << text.substr(0, 20);
    EXPECT_EQ(settings.GetInt("port"), 7777);
  }
}

TEST_F(SettingsTest, HelpNamesEveryKey) {
  const std::string help = settings.HelpText();
  // The last entry is not a key: it checks that the help also shows a declared default.
  for (const char* key : {"language", "adsOff", "port", "scale", "default 7777"}) {
    EXPECT_NE(help.find(key), std::string::npos) << key;
  }
}

}  // namespace
}  // namespace dm
