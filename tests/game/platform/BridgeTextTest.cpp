// The host's four text forms: what parses, what each yields, and what is refused.
#include <gtest/gtest.h>

#include <random>

#include "game/platform/BridgeText.h"

namespace dm::game {
namespace {

using Strings = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// Runs the four BridgeText parsers over literal, edge-case and random texts. Each parser takes a
// text and an error string and yields a message holding the type plus the payload of its form, or
// nothing plus a reason. The tests share no state. They go from accepted texts through refused
// ones to oversized and random input, where staying up and giving a reason is what counts.
TEST(BridgeTextTest, EachFormYieldsItsFields) {
  std::string error;
  auto bare = BridgeText::ParseType("7", error);
  ASSERT_TRUE(bare) << error;
  EXPECT_EQ(bare->type, 7);
  EXPECT_FALSE(bare->strData);
  EXPECT_FALSE(bare->byteData);

  auto number = BridgeText::ParseInt("2|1", error);
  ASSERT_TRUE(number) << error;
  EXPECT_EQ(number->type, 2);
  EXPECT_EQ(number->intData, 1);
  EXPECT_EQ(BridgeText::ParseInt("20|-7", error)->intData, -7);

  auto match = BridgeText::ParseString("15|kr|A|us|B|3", error);
  ASSERT_TRUE(match) << error;
  EXPECT_EQ(match->type, 15);
  EXPECT_EQ(*match->strData, (Strings{"kr", "A", "us", "B", "3"}));
  // Empty fields are kept; the type alone gives no fields at all.
  EXPECT_EQ(*BridgeText::ParseString("12|", error)->strData, Strings{""});
  // Without a separator the list is present but empty, while "12|" has one field that happens to
  // be empty.
  EXPECT_EQ(*BridgeText::ParseString("12", error)->strData, Strings{});
  EXPECT_EQ(*BridgeText::ParseString("0|a||b|", error)->strData, (Strings{"a", "", "b", ""}));

  auto bytes = BridgeText::ParseByteArray("28|0|255|7", error);
  ASSERT_TRUE(bytes) << error;
  EXPECT_EQ(*bytes->byteData, (Bytes{0, 255, 7}));
  EXPECT_EQ(*BridgeText::ParseByteArray("28", error)->byteData, Bytes{});
}

TEST(BridgeTextTest, TextsThatAreNotTheirFormAreRefusedWithAReason) {
  struct Case {
    const char* text;
    // The four parsers share one signature, so a plain function pointer lets a single table cover
    // them.
    std::optional<BridgeMessage> (*parse)(std::string_view, std::string&);
  };
  const Case cases[] = {
      {"", BridgeText::ParseType},         {"x", BridgeText::ParseType},
      {"7|", BridgeText::ParseType},       {" 7", BridgeText::ParseType},
      {"+7", BridgeText::ParseType},       {"7.0", BridgeText::ParseType},
      {"2", BridgeText::ParseInt},         {"2|", BridgeText::ParseInt},
      {"2|x", BridgeText::ParseInt},       {"2|1|2", BridgeText::ParseInt},
      {"2|2147483648", BridgeText::ParseInt}, {"2|1 ", BridgeText::ParseInt},
      {"|kr", BridgeText::ParseString},    {"a|b", BridgeText::ParseString},
      {"28|256", BridgeText::ParseByteArray}, {"28|-1", BridgeText::ParseByteArray},
      {"28|1||2", BridgeText::ParseByteArray}, {"28|0x1", BridgeText::ParseByteArray},
  };
  for (const Case& c : cases) {
    // A fresh string for each case keeps the reason of an earlier refusal from passing the check
    // below.
    std::string error;
    EXPECT_FALSE(c.parse(c.text, error)) << c.text;
    EXPECT_FALSE(error.empty()) << c.text;
  }
  std::string error;
  // The lowest 32-bit value is accepted, while 2147483648 in the table is one above the highest.
  EXPECT_TRUE(BridgeText::ParseInt("2|-2147483648", error));
}

TEST(BridgeTextTest, HugeAndRandomTextsNeverCrash) {
  std::string many = "12";
  // The loop runs to kMaxFields inclusive, so the text has one field too many.
  for (std::size_t i = 0; i <= BridgeText::kMaxFields; ++i) many += "|x";
  std::string error;
  EXPECT_FALSE(BridgeText::ParseString(many, error));

  // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  const std::string alphabet = "0123456789|-x \xff";
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    for (auto parse : {BridgeText::ParseType, BridgeText::ParseInt, BridgeText::ParseString,
                       BridgeText::ParseByteArray}) {
      std::string why;
      if (!parse(text, why)) {
        EXPECT_FALSE(why.empty()) << text;
      }
    }
  }
}

}  // namespace
}  // namespace dm::game
