// The analytics file after real plays: a numbered stage, a challenge run and a race.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "game/stage/GameViewTestSupport.h"

namespace dm::game {
namespace {

class AnalyticsStageTest : public testing::GameViewTest {
 protected:
  // Name and parameters of each line of the analytics file, in order.
  std::vector<std::string> Events() const {
    std::istringstream in(ReadData("/analytics.jsonl"));
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) {
      const nlohmann::ordered_json event = nlohmann::ordered_json::parse(line);
      events.push_back(event["name"].get<std::string>() + " " + event["params"].dump());
    }
    return events;
  }
  void CrashOut() {
    while (view->gamePhase() == GamePhase::GP_PLAYING) view->AddCrashCount({0.0f, 0.0f, 0.0f});
  }
};

TEST_F(AnalyticsStageTest, AStagePlayedWritesItsEntryAndItsResultOnce) {
  StartGame(GameMode::GM_STAGE, 12);
  MainManager::Instance()->AddItem(0, 2);
  view->RunGameAction(GameAction::GA_ITEMUSE);
  Frames(800);
  view->RunGameAction(GameAction::GA_ITEMUSE);
  Frames(800);
  CrashOut();
  view->RunGameAction(GameAction::GA_GAMECLEAR);  // a repeat after the end sends nothing
  EXPECT_EQ(Events(), (std::vector<std::string>{R"(StageEnter {"StageNo":"12"})",
                                                 R"(StageResult {"StageNo":"12","Item":"2","Continue":"0"})"}));
}

TEST_F(AnalyticsStageTest, ChallengeAndRaceEndingsSendNoStageResult) {
  StartGame(GameMode::GM_CHALLENGE, 0);
  CrashOut();
  ResetGame();
  StartGame(GameMode::GM_MULTI, 3);
  CrashOut();
  EXPECT_EQ(Events(), (std::vector<std::string>{R"(ChallengeEnter {"Classic":"1"})",
                                                 R"(MultiplayEnter {"Multiplay":"1"})"}));
}

}  // namespace
}  // namespace dm::game
