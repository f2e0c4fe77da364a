/*
 * Parses sample argument lists against one small option table and checks the values, the error
 * texts and the help. Parsing does not throw on bad input in these tests: it returns a result
 * whose ok flag tells whether the values or the error text should be read. The accessors take the
 * option's name with its dashes.
 */
#include <gtest/gtest.h>

#include "engine/platform/CommandLine.h"

namespace dm {
namespace {

// Each row gives the name, the kind, the placeholder shown in help and errors, and the help text;
// --frames adds its lowest and highest value. --help and -h work without a row.
CommandLine TestCommandLine() {
  return CommandLine({
      {"--headless", OptionKind::Flag, "", "no window"},
      {"--frames", OptionKind::Int, "N", "quit after N frames", 1, 1000000},
      {"--data-dir", OptionKind::Text, "DIR", "data folder"},
      {"--seed", OptionKind::UInt64, "N", "random seed"},
      {"--set", OptionKind::KeyValue, "key=value", "one setting"},
  });
}

TEST(CommandLine, GoodCommandLines) {
  const CommandLine cli = TestCommandLine();
  ParsedOptions p = cli.Parse(std::vector<std::string>{"--headless", "--frames", "120", "--data-dir=/tmp/d"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_TRUE(p.Has("--headless"));
  EXPECT_EQ(p.Int("--frames"), 120);
  EXPECT_EQ(p.Text("--data-dir"), "/tmp/d");
  EXPECT_FALSE(p.Has("--seed"));
  // The second argument is the fallback for an option that was not given.
  EXPECT_EQ(p.UInt64("--seed", 7), 7u);

  // The seed is 2^64 - 1, the largest value that fits. A repeated --set collects its values in
  // order, whereas a repeated --frames replaces the earlier one. In c= the value is empty, which
  // is allowed; an empty key is not.
  p = cli.Parse(std::vector<std::string>{"--seed", "18446744073709551615", "--set", "a=b", "--set=c=", "--frames=5",
                                         "--frames", "6"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.UInt64("--seed"), 18446744073709551615ull);
  EXPECT_EQ(p.All("--set"), (std::vector<std::string>{"a=b", "c="}));
  EXPECT_EQ(p.Int("--frames"), 6) << "the last one given wins";

  p = cli.Parse(std::vector<std::string>{"-h"});
  EXPECT_TRUE(p.ok);
  EXPECT_TRUE(p.helpRequested);

  const char* argv[] = {"draymarch", "--frames", "3"};
  // The program name in argv[0] must be skipped, or it would be refused as a stray argument.
  EXPECT_EQ(cli.Parse(3, argv).Int("--frames"), 3);
}

TEST(CommandLine, BadCommandLinesSayWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The 20-digit number is beyond 64 bits and must be reported, not wrapped. A bare --frames lacks
  // a value, while --frames= has an empty one, so their messages differ. For --bogus=1 the message
  // names just the part before the equals sign.
  const Case cases[] = {
      {{"--frames", "abc"}, "--frames: \"abc\" is not a whole number from 1 to 1000000"},
      {{"--frames", "0"}, "--frames: \"0\" is not a whole number from 1 to 1000000"},
      {{"--frames", "12x"}, "--frames: \"12x\" is not a whole number"},
      {{"--frames", "99999999999999999999"}, "is not a whole number"},
      {{"--frames"}, "--frames needs a value (N)"},
      {{"--frames="}, "--frames: \"\" is not a whole number"},
      {{"--seed", "-5"}, "--seed: \"-5\" is not a whole number"},
      {{"--data-dir", ""}, "--data-dir needs a non-empty DIR"},
      {{"--set", "novalue"}, "--set: \"novalue\" is not of the form key=value"},
      {{"--set", "=x"}, "is not of the form key=value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"--bogus=1"}, "unknown option --bogus"},
      {{"stray"}, "unexpected argument \"stray\""},
      {{"-x"}, "unexpected argument \"-x\""},
  };
  const CommandLine cli = TestCommandLine();
  for (const Case& c : cases) {
    const ParsedOptions p = cli.Parse(c.args);
    EXPECT_FALSE(p.ok) << c.message;
    // A substring search, so a row may hold just the telling part of the message.
    EXPECT_NE(p.error.find(c.message), std::string::npos) << "got: " << p.error;
  }
}

TEST(CommandLine, HelpListsEveryOption) {
  const std::string help = TestCommandLine().HelpText("draymarch", "A game.");
  // rfind with position 0 can match at the very start alone, so this tests that the help begins
  // with this text.
  EXPECT_EQ(help.rfind("Usage: draymarch [options]\nA game.\n", 0), 0u) << help;
  for (const char* line : {"--headless", "--frames N", "--data-dir DIR", "--seed N", "--set key=value", "--help",
                           "quit after N frames"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace dm
