// The stage generator: same seed, same map; every map of the game is shaped for play (one
// bus at the gate, one star, a few coins, missions that end in a mission); the difficulty
// rises; the tutorials teach what they should; and a map laid out through the stage harness
// comes back as it went in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "MapList.h"
#include "Relayout.h"
#include "StageGenerator.h"
#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "game/stage/StageMap.h"

namespace dm::stagegen {
namespace {

using game::GSE_MainClass;
using game::GSE_SubClass;

std::string TemplateOf(const GSE_SubClass& e) { return game::ParseEntryName(e.Name).templateName; }

int Count(const std::vector<GSE_SubClass>& list, const std::string& templateName) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const GSE_SubClass& e) { return TemplateOf(e) == templateName; }));
}

int Missions(const GSE_MainClass& map) {
  return static_cast<int>(map.InGameMissionObject.size()) - Count(map.InGameMissionObject, "ArrowMObject");
}

GeneratedMap Generate(const MapId& id) {
  if (id.gm == game::GameMode::GM_STAGE) return GenerateStage(id.number);
  if (id.gm == game::GameMode::GM_MULTI) return GenerateRaceMap(id.number);
  return GenerateChallenge();
}

TEST(StageGenerator, TheSameSeedGivesTheSameMap) {
  for (const int stage : {1, 57, 400}) {
    EXPECT_EQ(game::StageMapToJson(GenerateStage(stage).map), game::StageMapToJson(GenerateStage(stage).map)) << stage;
  }
  EXPECT_NE(game::StageMapToJson(GenerateStage(57).map), game::StageMapToJson(GenerateStage(58).map));
}

// What every map of the game must hold, whatever its seed.
TEST(StageGenerator, EveryMapIsShapedForPlay) {
  for (const MapId& id : AllMaps()) {
    const GSE_MainClass map = Generate(id).map;
    const std::string name = MapName(id);
    ASSERT_EQ(map.InGamePlayer.size(), 1u) << name;
    EXPECT_EQ(Count(map.InGameObject, "Item_Star"), 1) << name;
    const int coins = Count(map.InGameObject, "Item_Coin");
    EXPECT_GE(coins, 1) << name;
    EXPECT_LE(coins, 31) << name;
    EXPECT_GE(Missions(map), 1) << name;
    EXPECT_LE(Missions(map), 5) << name;
    EXPECT_NE(TemplateOf(map.InGameMissionObject.back()), "ArrowMObject") << name;
    // The gate and the highway lie south of the first tile: the tile the bus starts on, and
    // no other tile is as far south.
    ASSERT_FALSE(map.InGamePlane.empty());
    EXPECT_EQ(map.InGamePlane.front().Name, "Ground") << name;
    EXPECT_EQ(map.InGamePlane.front().Transform[2], 0) << name;
    std::set<std::string> names;
    for (const game::StageList& list : game::kStageLists) {
      for (const GSE_SubClass& e : map.*(list.entries)) {
        EXPECT_EQ(e.Transform.size(), 9u) << name << " " << e.Name;
        if (list.entries != &GSE_MainClass::InGamePlayer) {
          EXPECT_TRUE(names.insert(e.Name).second) << name << " " << e.Name;
        }
        const std::string t = TemplateOf(e);
        const bool takesOptions = t == "Cart" || t == "PatrolCar" || t == "PatrolCar2" || t == "PatrolCar2Bus";
        EXPECT_EQ(e.Option.size(), takesOptions ? 3u : 0u) << name << " " << e.Name;
        // Whole numbers only: the reader truncates options to whole units.
        for (const std::int32_t o : e.Option) EXPECT_EQ(o % 10, 0) << name << " " << e.Name;
      }
    }
  }
}

TEST(StageGenerator, TheTutorialsTeachForwardReverseSteeringAndBoth) {
  struct Lesson {
    int stage;
    float busYaw;   // x10
    float slotYaw;  // x10
  };
  // 1: bus and bay both face north; 2: the bus faces south and the bay too, behind it;
  // 3: nose into a bay facing east; 4: back into a bay facing west (its front to the aisle).
  for (const Lesson l : {Lesson{1, 0, 0}, Lesson{2, 1800, 1800}, Lesson{3, 0, 900}, Lesson{4, 0, 2700}}) {
    const GSE_MainClass map = GenerateStage(l.stage).map;
    ASSERT_EQ(Missions(map), 1) << l.stage;
    EXPECT_EQ(map.InGamePlayer[0].Transform[4], l.busYaw) << l.stage;
    const GSE_SubClass& slot = map.InGameMissionObject.back();
    EXPECT_EQ(TemplateOf(slot), "ParkingArea") << l.stage;
    EXPECT_EQ(slot.Transform[4], l.slotYaw) << l.stage;
    EXPECT_GE(slot.Transform[6], 15) << l.stage << ": a wide bay";
    EXPECT_EQ(Count(map.InGameObject, "Bus_01"), 0) << l.stage << ": no parked buses yet";
  }
  // Stage 2 is driven backwards: the bay lies behind the bus.
  const GSE_MainClass reverse = GenerateStage(2).map;
  EXPECT_GT(reverse.InGameMissionObject.back().Transform[2], reverse.InGamePlayer[0].Transform[2]);
}

TEST(StageGenerator, DifficultyRisesBlockByBlock) {
  // Per block of 100 stages: missions, parked buses, traffic, and bay width.
  struct Block {
    double missions = 0, parked = 0, traffic = 0, slotWidth = 0;
  };
  std::vector<Block> blocks(4);
  for (int stage = 1; stage <= 400; ++stage) {
    const GSE_MainClass map = GenerateStage(stage).map;
    Block& b = blocks[static_cast<std::size_t>((stage - 1) / 100)];
    b.missions += Missions(map);
    b.parked += Count(map.InGameObject, "Bus_01");
    b.traffic += Count(map.InGameObject, "Cart") + Count(map.InGameObject, "PatrolCar") +
                 Count(map.InGameObject, "PatrolCar2") + Count(map.InGameObject, "PatrolCar2Bus");
    b.slotWidth += map.InGameMissionObject.back().Transform[6];
  }
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    EXPECT_GT(blocks[i].missions, blocks[i - 1].missions) << i;
    EXPECT_GT(blocks[i].parked, blocks[i - 1].parked) << i;
    EXPECT_GE(blocks[i].traffic, blocks[i - 1].traffic) << i;
    EXPECT_LT(blocks[i].slotWidth, blocks[i - 1].slotWidth) << i;
  }
  EXPECT_EQ(blocks[0].traffic > 0, true);
  // The last stages use up to five missions.
  int most = 0;
  for (int stage = 301; stage <= 400; ++stage) most = std::max(most, Missions(GenerateStage(stage).map));
  EXPECT_EQ(most, 5);
}

// The stage's kind of place: the lessons have their own, later stages spread over every kind,
// and the stages the store pictures show open on six different places.
TEST(StageSites, EveryKindOfPlaceHasItsShareOfStages) {
  const SiteKind lessons[] = {SiteKind::Lot, SiteKind::Depot, SiteKind::Market, SiteKind::Street};
  for (int stage = 1; stage <= 4; ++stage) {
    EXPECT_EQ(StageSiteKind(stage), lessons[stage - 1]) << stage;
  }
  // Each run of six stages from stage 5 visits all six kinds.
  for (int first = 5; first + 5 <= 400; first += 6) {
    std::set<SiteKind> run;
    for (int stage = first; stage < first + 6; ++stage) run.insert(StageParams(stage).site);
    EXPECT_EQ(run.size(), 6u) << first;
    EXPECT_EQ(run.count(SiteKind::Plain), 0u) << first;
  }
  std::set<SiteKind> shown;
  for (const int stage : {1, 3, 50, 150, 300, 400}) {
    shown.insert(stage <= 4 ? lessons[stage - 1] : StageParams(stage).site);
  }
  EXPECT_EQ(shown.size(), 6u);
}

// Dressing a place is decoration only: the missions, pickups (coins in their order), traffic,
// parked buses and the lines of the kerbs are those of the same place undressed, and every
// prop stands behind a kerb.
TEST(StageSites, DressingMovesNothingThePlayerDrivesFor) {
  const std::set<std::string> kept{"Item_Coin", "Item_Star", "Item_Life", "Bus_01", "Cart", "PatrolCar",
                                   "PatrolCar2", "PatrolCar2Bus", "Object_Bump", "Gate", "Cone",
                                   "HighwayCarGenerator"};
  const std::map<SiteKind, std::string> kerbs{{SiteKind::Lot, "Fence"},         {SiteKind::Depot, "DepotWall"},
                                              {SiteKind::Street, "BrickWall"},  {SiteKind::HighwaySide, "GuardRail"},
                                              {SiteKind::Market, "BrickWall"},  {SiteKind::Yard, "YardFence"}};
  auto pick = [&](const std::vector<GSE_SubClass>& list, bool keptOnes) {
    std::vector<std::vector<std::int32_t>> out;
    for (const GSE_SubClass& e : list) {
      if ((kept.count(TemplateOf(e)) > 0) == keptOnes) out.push_back(e.Transform);
    }
    return out;
  };
  std::set<SiteKind> seen;
  for (int stage = 5; stage <= 400 && seen.size() < kerbs.size(); stage += 7) {
    SiteParams p = StageParams(stage);
    const SiteKind kind = p.site;
    if (!seen.insert(kind).second) continue;
    const GSE_MainClass dressed = GenerateSite(p).map;
    p.site = SiteKind::Plain;
    const GSE_MainClass plain = GenerateSite(p).map;
    const std::string name = std::to_string(stage) + " " + SiteKindName(kind);
    EXPECT_EQ(game::StageMapToJson(GSE_MainClass{{}, {}, {}, dressed.InGameMissionObject}),
              game::StageMapToJson(GSE_MainClass{{}, {}, {}, plain.InGameMissionObject}))
        << name;
    EXPECT_EQ(pick(dressed.InGameObject, true), pick(plain.InGameObject, true)) << name;
    EXPECT_EQ(Count(dressed.InGameObject, "Item_Coin"), Count(plain.InGameObject, "Item_Coin")) << name;
    ASSERT_EQ(dressed.InGamePlane.size(), plain.InGamePlane.size()) << name;
    const std::string kerb = kerbs.at(kind);
    for (std::size_t i = 0; i < plain.InGamePlane.size(); ++i) {
      EXPECT_EQ(dressed.InGamePlane[i].Transform, plain.InGamePlane[i].Transform) << name;
      if (TemplateOf(plain.InGamePlane[i]) == "Wall") {
        EXPECT_EQ(TemplateOf(dressed.InGamePlane[i]), kerb) << name;
      }
    }
    // Props stand on the pavements, never on the road between the kerbs; only the three that
    // close the street's west end stand across it.
    const std::vector<std::vector<std::int32_t>> props = pick(dressed.InGameObject, false);
    EXPECT_GT(props.size(), pick(plain.InGameObject, false).size()) << name;
    for (const GSE_SubClass& e : dressed.InGameObject) {
      const std::string t = TemplateOf(e);
      if (kept.count(t) > 0 || std::abs(e.Transform[0]) == 170) continue;
      EXPECT_GE(std::abs(e.Transform[2]), 108) << name << " " << e.Name;
    }
  }
  EXPECT_EQ(seen.size(), kerbs.size());
}

TEST(MapListTest, NamesRangesAndMistakes) {
  std::vector<MapId> maps;
  std::string error;
  ASSERT_TRUE(ParseMapList({"3-5,M07", "challenge"}, maps, error)) << error;
  ASSERT_EQ(maps.size(), 5u);
  EXPECT_EQ(MapName(maps[0]), "3");
  EXPECT_EQ(MapName(maps[3]), "M07");
  EXPECT_EQ(MapResourcePath(maps[4]), "Json/mapData/challenge");
  maps.clear();
  ASSERT_TRUE(ParseMapList({"all"}, maps, error));
  EXPECT_EQ(maps.size(), 431u);
  for (const char* bad : {"0", "401", "M31", "M00", "5-3", "M01-7", "x"}) {
    maps.clear();
    EXPECT_FALSE(ParseMapList({bad}, maps, error)) << bad;
  }
}

class RelayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    app::SetUp(rt_, {0, {DM_ASSETS_DIR}});
  }
  void TearDown() override { Log::SetQuiet(false); }
  Runtime rt_;
};

TEST_F(RelayoutTest, AGeneratedMapComesBackAsItWentIn) {
  // Every value of a generated map is on the 0.1 grid and every option a whole number, so the
  // harness's rebuild changes nothing.
  for (const int stage : {3, 250, 400}) {
    const GSE_MainClass map = GenerateStage(stage).map;
    EXPECT_EQ(game::StageMapToJson(Relayout(map, "test")), game::StageMapToJson(map)) << stage;
  }
}

TEST_F(RelayoutTest, HandEditsAreRoundedAndOptionsTruncatedAsOnReading) {
  GSE_MainClass map;
  GSE_SubClass cart;
  cart.Name = "Cart (4)";
  cart.Transform = {12, 0, -37, 0, 3599, 0, 10, 10, 10};
  cart.Option = {25, 15, 120};  // 2.5 m/s, 1.5 s, 12 m
  map.InGameObject.push_back(cart);
  GSE_SubClass bus;
  bus.Name = "PlayerCar";
  bus.Transform = {0, 0, -140, 0, 0, 0, 10, 10, 10};
  map.InGamePlayer.push_back(bus);
  const GSE_MainClass back = Relayout(map, "test");
  ASSERT_EQ(back.InGameObject.size(), 1u);
  EXPECT_EQ(back.InGameObject[0].Name, "Cart (4)");
  EXPECT_EQ(back.InGameObject[0].Option, (std::vector<std::int32_t>{20, 10, 120}));
  const auto& t = back.InGameObject[0].Transform;
  EXPECT_EQ(t[0], 12);
  EXPECT_EQ(t[2], -37);
  EXPECT_NEAR(t[4], 3599, 1);
  ASSERT_EQ(back.InGamePlayer.size(), 1u);
  EXPECT_EQ(back.InGamePlayer[0].Name, "PlayerCar");
}

}  // namespace
}  // namespace dm::stagegen
