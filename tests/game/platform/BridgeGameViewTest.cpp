// The bridge's match events reaching a race in progress.
#include <gtest/gtest.h>

#include "game/match/GhostObject.h"
#include "game/platform/AdaptManager.h"
#include "game/stage/GameViewTestSupport.h"

namespace dm::game {
namespace {

class BridgeGameViewTest : public testing::GameViewTest {};

TEST_F(BridgeGameViewTest, TheOpponentsDriveAndHisLeavingReachTheRace) {
  MainManager* main = MainManager::Instance();
  AdaptManager* bridge = AdaptManager::Instance();
  bridge->AdaptReceiveString("15|kr|A|us|B|4");  // no match popup: loads the race
  StartGame(GameMode::GM_MULTI, 4, Options{{"isRealMulti", true}});
  ASSERT_NE(view->ghost(), nullptr);
  // The race has to be running by now, since the data goes to the ghost car of the current view.
  // The two string pieces join into one JSON text with one position and one rotation.
  bridge->ReceiveString(static_cast<int>(RECVTYPE::GAME_CROSSDATA),
                        {R"({"length":1,"carIndex":-1,"gameClearFrame":-1,"gameOverFrame":-1,)"
                         R"("listPosition":[{"x":10.0,"y":0.0,"z":30.0}],"listEulerAngles":[{"x":0.0,"y":0.0,"z":0.0}]})"});
  EXPECT_EQ(view->ghost()->GetRecordCar().listPosition.size(), 2u);

  // Outside a match a disconnect sends no toast and no exit, so the match is marked as running
  // here. Handling the event ends the race as a win and clears the mark again.
  main->multiPlaying = true;
  bridge->AdaptReceive("19");
  EXPECT_EQ(view->gamePhase(), GamePhase::GP_GAMEEND);
  EXPECT_TRUE(Option<bool>("GameResultPopup", "win"));
  EXPECT_TRUE(main->multiEnemyDisconnect);
  EXPECT_FALSE(main->multiPlaying);
}

}  // namespace
}  // namespace dm::game
