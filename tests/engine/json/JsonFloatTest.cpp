// Floats in saves and drive records: shortest text that reads back to the same 32-bit value,
// integers accepted where floats belong, and NaN/infinity written as 0 with a warning.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/json/JsonUtility.h"
#include "engine/json/TestRecords.h"

namespace dm::test {
namespace {

// Float fields go through JsonUtility in both directions, and the results are compared as text and
// as bit patterns. FloatText and ReadFloat wrap a number in a one-field record, so the tests can
// work on the bare number. A table pins exact spellings, a strided sweep over the 32-bit patterns
// checks round trip and digit count against std::to_chars, and the other tests cover integer input
// and non-finite values. The warning test gathers lines in a global vector through a sink
// installed only for the write.
std::string FloatText(float value) {
  OneFloat record;
  record.f = value;
  const std::string text = JsonUtility::ToJson(record);  // {"f":...}
  // The prefix takes 5 characters and the closing brace 1, so {"f":0.1}, 9 characters long, gives
  // substr(5, 3), which is 0.1.
  return text.substr(5, text.size() - 6);
}

float ReadFloat(const std::string& number) {
  OneFloat record;
  // A starting value no caller expects, so a read that succeeds without storing anything fails the
  // caller's comparison.
  record.f = 12345.0f;
  EXPECT_TRUE(JsonUtility::FromJson("{\"f\":" + number + "}", record)) << number;
  return record.f;
}

TEST(JsonFloat, FiguresAreWrittenShortAndReadBackBitForBit) {
  struct Figure {
    float value;
    const char* text;
  };
  const std::vector<Figure> figures = {
      {1.0471976f, "1.0471976"},          {-1.5707964f, "-1.5707964"},
      {0.1f, "0.1"},                      {1.0f, "1.0"},
      {100.0f, "100.0"},                  {0.0f, "0.0"},
      {-0.0f, "-0.0"},                    {1e-7f, "1e-07"},
      {1e20f, "1e+20"},                   {16777216.0f, "16777216.0"},
      {1.147e9f, "1.147e+09"},  // one digit longer in nlohmann's own dump
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {-12.0f, "-12.0"},                  {123456.7f, "123456.7"},
  };
  for (const Figure& figure : figures) {
    EXPECT_EQ(FloatText(figure.value), figure.text);
    // Bits are compared because -0.0f == 0.0f holds, so a lost sign would pass an ordinary
    // comparison.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ReadFloat(figure.text)),
              std::bit_cast<std::uint32_t>(figure.value))
        << figure.text;
  }
}

// Significant digits of a number's text: "-1.2500e+03" -> "125".
std::string SignificantDigits(std::string_view text) {
  std::string digits;
  for (const char c : text.substr(0, text.find('e'))) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const std::size_t first = digits.find_first_not_of('0');
  // Zero has no significant digit; this gives 0.0 here and 0 from to_chars the same count of one.
  if (first == std::string::npos) return "0";
  digits.erase(0, first);
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits;
}

TEST(JsonFloat, SpreadOfAllFloatsRoundTripsWithTheFewestDigits) {
  std::vector<float> values;
  // The counter has 64 bits because a 32-bit one would wrap round and never pass the limit.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521) {  // a prime stride
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    // Infinities and NaNs are written as 0, so they cannot round-trip.
    if (std::isfinite(value)) values.push_back(value);
  }
  OneFloat record;
  for (const float value : values) {
    record.f = value;
    const std::string text = JsonUtility::ToJson(record);
    OneFloat readBack;
    ASSERT_TRUE(JsonUtility::FromJson(text, readBack)) << text;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(readBack.f), std::bit_cast<std::uint32_t>(value))
        << text;

    char shortest[32] = {};
    const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
    // Counts are compared, not texts, because the layouts differ: 1.0 here is 1 from to_chars.
    ASSERT_EQ(SignificantDigits(text.substr(5, text.size() - 6)).size(),
              SignificantDigits(std::string_view(shortest, end - shortest)).size())
        << text;
  }
}

TEST(JsonFloat, IntegersAreAcceptedForFloats) {
  EXPECT_EQ(ReadFloat("1"), 1.0f);
  EXPECT_EQ(ReadFloat("-12"), -12.0f);
  // This is 2^64 - 1, too big for a signed 64-bit integer; as a float it rounds to 2^64.
  EXPECT_EQ(ReadFloat("18446744073709551615"), 18446744073709551615.0f);

  EveryField record;
  ASSERT_TRUE(
      JsonUtility::FromJson(R"({"v3":[12,-3,0],"floats":[1,2.5],"points":[[1,2,3]]})", record));
  EXPECT_EQ(record.v3, glm::vec3(12.0f, -3.0f, 0.0f));
  EXPECT_EQ(record.floats, (std::vector<float>{1.0f, 2.5f}));
  EXPECT_EQ(record.points, (std::vector<glm::vec3>{{1.0f, 2.0f, 3.0f}}));
}

std::vector<std::string> gWarnings;
void CollectWarning(std::string_view line) { gWarnings.emplace_back(line); }

TEST(JsonFloat, NanAndInfinityAreWrittenAsZeroWithAWarning) {
  gWarnings.clear();
  SetJsonWarningSink(&CollectWarning);
  EveryField record;
  record.f = std::numeric_limits<float>::quiet_NaN();
  record.v3 = {1.0f, std::numeric_limits<float>::infinity(), 2.0f};
  // The infinity sits in the second element, so the expected path needs a list index, a member
  // name and a component index.
  record.samples = {Sample{}, Sample{3, {-std::numeric_limits<float>::infinity(), 0.0f, 0.0f}}};
  const std::string text = JsonUtility::ToJson(record);
  // A fatal assertion below would leave the test at once, so the sink is taken out first.
  SetJsonWarningSink(nullptr);

  EXPECT_NE(text.find(R"("f":0.0,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("v3":[1.0,0.0,2.0])"), std::string::npos) << text;
  ASSERT_EQ(gWarnings.size(), 3u);
  EXPECT_EQ(gWarnings[0], "JSON: f is NaN, which JSON cannot hold; written as 0");
  EXPECT_EQ(gWarnings[1], "JSON: v3[1] is infinite, which JSON cannot hold; written as 0");
  EXPECT_EQ(gWarnings[2],
            "JSON: samples[1].position[0] is infinite, which JSON cannot hold; written as 0");
  EXPECT_TRUE(std::isnan(record.f)) << "writing must not change the record";

  EveryField readBack;
  EXPECT_TRUE(JsonUtility::FromJson(text, readBack)) << "the text must stay readable";
}

}  // namespace
}  // namespace dm::test
