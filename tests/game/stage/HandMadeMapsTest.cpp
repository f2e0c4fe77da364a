// The hand-made maps of the first stages, the first race map and the challenge: each reads
// cleanly, names only templates that exist and has one bus and at least one mission.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "game/stage/StageMap.h"
#include "game/support/GameTestFixture.h"

namespace dm::game::testing {
namespace {

class HandMadeMapsTest : public GameTest {};

// Every map is run through the same checks, and each check prints the map's path, since one test
// body covers them all.
TEST_F(HandMadeMapsTest, EveryEntryHasItsTemplateAndAFullTransform) {
  struct Map {
    GameMode gm;
    int number;
  };
  for (const Map m : {Map{GameMode::GM_STAGE, 1}, Map{GameMode::GM_STAGE, 2}, Map{GameMode::GM_STAGE, 3},
                      Map{GameMode::GM_STAGE, 4}, Map{GameMode::GM_MULTI, 1}, Map{GameMode::GM_CHALLENGE, 0}}) {
    const std::string path = StageMapPath(m.gm, m.number);
    LogCapture log;
    // Log capture and map are fresh on each pass, so one map's warnings or entries can't count
    // against the next.
    GSE_MainClass map;
    ASSERT_TRUE(LoadStageMap(path, map)) << path;
    EXPECT_FALSE(log.Contains("Stage map")) << path << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
    // Stops the test on a mismatch, because the next line indexes the first entry.
    ASSERT_EQ(map.InGamePlayer.size(), 1u) << path;
    EXPECT_EQ(map.InGamePlayer[0].Name, "PlayerCar") << path;
    EXPECT_FALSE(map.InGameMissionObject.empty()) << path;
    EXPECT_EQ(ParseEntryName(map.InGameMissionObject.back().Name).templateName == "ArrowMObject", false)
        << path << ": a map ends with a mission, not an arrow";
    for (const StageList& list : kStageLists) {
      // The list table holds pointers to members, so `.*` picks that list's entries out of this
      // particular map.
      for (const GSE_SubClass& entry : map.*list.entries) {
        // Only the part before the first space goes into the path: "Ground (3)" looks for the
        // template Ground in its group's folder.
        const std::string templatePath =
            std::string("Prefabs/Ingame/") + list.groupName + "/" + ParseEntryName(entry.Name).templateName;
        EXPECT_TRUE(Resources::Exists<Prefab>(templatePath)) << path << ": " << templatePath;
        EXPECT_EQ(entry.Transform.size(), kStageTransformCount) << path << ": " << entry.Name;
      }
    }
  }
}

}  // namespace
}  // namespace dm::game::testing
