// Analytics events become one JSON line each in the data folder, parameters in order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/services/AnalyticsSink.h"
#include "game/platform/AdaptManager.h"
#include "game/support/GameTestFixture.h"

namespace dm::game {
namespace {

// Sends events through AdaptManager and reads analytics.jsonl back from the data folder, so the
// checks cover the path from the game call to the written line. Lines() reopens the file at each
// call and splits it at newlines, and each line is then parsed on its own. The second test calls
// the sink's static formatter directly and reads no file.
class AnalyticsTest : public testing::GameTest {
 protected:
  std::vector<std::string> Lines() const {
    std::istringstream in(ReadData("/analytics.jsonl"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLinesWithTheirParametersInOrder) {
  AdaptManager::Instance()->SendFirebaseEvent("StageEnter", {{"StageNo", "12"}});
  AdaptManager::Instance()->SendFirebaseEvent("StageResult", {{"StageNo", "12"}, {"Item", "2"}, {"Continue", "0"}});
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  const nlohmann::ordered_json first = nlohmann::ordered_json::parse(lines[0]);
  EXPECT_EQ(first["name"], "StageEnter");
  EXPECT_EQ(first["params"].dump(), R"({"StageNo":"12"})");
  EXPECT_TRUE(std::regex_match(first["time"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
  // ordered_json keeps the keys as they stand in the line; plain json would sort them and put
  // Continue before StageNo.
  const nlohmann::ordered_json second = nlohmann::ordered_json::parse(lines[1]);
  EXPECT_EQ(second["name"], "StageResult");
  EXPECT_EQ(second["params"].dump(), R"({"StageNo":"12","Item":"2","Continue":"0"})");
  EXPECT_EQ(FirebaseManager::Instance()->eventsSent(), 2);
}

TEST_F(AnalyticsTest, OddTextsStayOneValidLine) {
  const std::string newline = "two\nlines \"quoted\"";
  // The byte 0xff cannot occur in UTF-8, and the parse below throws on invalid UTF-8, so the
  // formatter has to deal with it.
  const std::string broken = std::string("bad \xff utf-8");
  const std::string line = JsonLinesAnalyticsSink::FormatLine("e", {{"a", newline}, {"b", broken}}, "t");
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const nlohmann::json parsed = nlohmann::json::parse(line);
  EXPECT_EQ(parsed["params"]["a"], newline);
  const std::string huge(5000, 'x');
  // The cap cuts the text, not the finished line, so the JSON stays closed and still parses.
  const nlohmann::json cut = nlohmann::json::parse(JsonLinesAnalyticsSink::FormatLine(huge, {}, "t"));
  EXPECT_EQ(cut["name"].get<std::string>().size(), JsonLinesAnalyticsSink::kMaxTextBytes);
}

}  // namespace
}  // namespace dm::game
