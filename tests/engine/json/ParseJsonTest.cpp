// The parser guarding every text from outside: limits on size and depth, no exceptions,
// and the output left alone on failure.
#include <gtest/gtest.h>

#include <string>

#include "engine/json/Json.h"

namespace dm {
namespace {

std::string Nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(ParseJson, NestingIsLimitedTo64Levels) {
  Json out;
  std::string error;
  EXPECT_TRUE(ParseJson(Nested(64), out, &error)) << error;
  EXPECT_FALSE(ParseJson(Nested(65), out, &error));
  EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
  // Far deeper than any stack would take, still only a message.
  EXPECT_FALSE(ParseJson(Nested(1'000'000), out, &error));
  // Brackets and escaped quotes inside strings are text, not nesting.
  EXPECT_TRUE(ParseJson("{\"s\":\"\\\"" + std::string(100, '[') + "\"}", out, &error)) << error;
  EXPECT_EQ(out["s"].get<std::string>(), "\"" + std::string(100, '['));
}

TEST(ParseJson, TextsOverTheSizeLimitAreRefused) {
  Json out;
  std::string error;
  const std::string text = R"({"gold":100})";  // 12 bytes
  EXPECT_TRUE(ParseJson(text, out, &error, text.size()));
  EXPECT_FALSE(ParseJson(text, out, &error, text.size() - 1));
  EXPECT_EQ(error, "JSON text of 12 bytes is over the limit of 11 bytes");
}

TEST(ParseJson, FailureLeavesTheOutputAndNeedsNoErrorString) {
  Json out = Json::object();
  out["kept"] = 1;
  EXPECT_FALSE(ParseJson(R"({"a":[1,2)", out));
  EXPECT_FALSE(ParseJson("\x80\x81", out));
  EXPECT_EQ(DumpJson(out), R"({"kept":1})");

  std::string error;
  EXPECT_FALSE(ParseJson("{\"a\":tru}", out, &error));
  EXPECT_EQ(error.rfind("parse error at line 1", 0), 0u) << error;
}

TEST(ParseJson, KeepsMemberOrderAndAllIntegerBits) {
  Json out;
  ASSERT_TRUE(ParseJson(R"({"z":1,"a":638000000000000000,"m":-9223372036854775808,"f":0.1})", out));
  EXPECT_EQ(DumpJson(out), R"({"z":1,"a":638000000000000000,"m":-9223372036854775808,"f":0.1})");
}

}  // namespace
}  // namespace dm
