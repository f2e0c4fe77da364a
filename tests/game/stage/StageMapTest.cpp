/*
 * Checks how the text of a stage map turns into entries, and how those entries turn into objects
 * in the scene. The record tests need no runtime: they hand text or single values straight to the
 * parser and the converters. The load tests go through resource roots and place entries under a
 * group, so they cover file lookup and templates as well. Warnings are part of what is tested, so
 * a LogCapture is made before the call that logs, and the message text is compared with its list
 * name and index.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/stage/StageMap.h"
#include "game/stage/StageTestSupport.h"

namespace dm::game {
namespace {

using testing::StageTest;

// Two planes and one entry in each other list, written just as StageMapToJson writes them: same
// list order, same key order, no spaces. The round trip compares the whole text, so even a
// harmless space added here fails it. The raw strings need the delimiter j because a name such as
// "Ground (3)" holds a bracket followed by a quote, which would end a plain raw string early.
constexpr const char* kSmallMap =
    R"j({"InGamePlane":[{"Name":"Ground","Transform":[0,0,0,0,0,0,10,10,10],"Option":[]},)j"
    R"j({"Name":"Ground (3)","Transform":[400,0,-400,0,900,0,10,10,10],"Option":[]}],)j"
    R"j("InGameObject":[{"Name":"Cart (1)","Transform":[12,0,-35,0,2700,0,10,20,10],"Option":[25,15,-15]}],)j"
    R"j("InGamePlayer":[{"Name":"PlayerCar","Transform":[0,0,-200,0,0,0,10,10,10],"Option":[]}],)j"
    R"j("InGameMissionObject":[{"Name":"ParkingArea (2)","Transform":[0,0,300,0,1800,0,10,10,10],"Option":[]}]})j";

// Keeps the expected warnings off the test output; captures still see them.
class StageMapRecord : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetQuiet(true); }
  // The switch belongs to Log and not to the fixture, so left on it would keep later tests in the
  // same run quiet.
  void TearDown() override { Log::SetQuiet(false); }
};

TEST_F(StageMapRecord, SmallMapTextRoundTripsExactly) {
  LogCapture log;
  GSE_MainClass map;
  ASSERT_TRUE(ParseStageMap(kSmallMap, "Json/mapData/1", map));
  // The message after << is evaluated when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  ASSERT_EQ(map.InGamePlane.size(), 2u);
  EXPECT_EQ(map.InGamePlane[1].Name, "Ground (3)");
  EXPECT_EQ(map.InGameObject[0].Option, (std::vector<std::int32_t>{25, 15, -15}));
  EXPECT_EQ(StageMapToJson(map), kSmallMap);
}

// Map files keep tenths as whole numbers. The value is multiplied by ten as a float and a tie goes
// to the even neighbour: 0.25 becomes 2.5 and is stored as 2, while 0.75 becomes 7.5 and is stored
// as 8.
TEST_F(StageMapRecord, TimesTenRoundsHalfToEvenInSinglePrecision) {
  struct Case {
    float value;
    std::int32_t stored;
  };
  // 0.05f depends on the float product too: it comes out as exactly 0.5, which goes to 0, while a
  // double product lies slightly above 0.5 and would give 1. The last three values have no int32
  // counterpart, and casting them directly is undefined in C++, so the converter has to catch them
  // first: too large or too small stops at the limit, and NaN becomes 0.
  const Case cases[] = {
      {0.25f, 2},   {0.75f, 8},   {-0.25f, -2}, {-0.75f, -8}, {2.5f, 25},
      {0.15f, 2},   {1.27f, 13},  {-1.27f, -13}, {359.99f, 3600},
      // 0.35f x 10 is exactly 3.5 in single precision (3.4999999 in double): even gives 4.
      {0.35f, 4},   {-0.35f, -4}, {0.05f, 0},   {-0.05f, 0},
      {1e30f, std::numeric_limits<std::int32_t>::max()}, {-1e30f, std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ToMapInt(c.value), c.stored) << c.value;

  EXPECT_FLOAT_EQ(FromMapInt(12), 1.2f);
  EXPECT_FLOAT_EQ(FromMapInt(-35), -3.5f);
  // Options are divided in whole numbers before they become floats.
  EXPECT_EQ(OptionFromMapInt(25), 2.0f);
  EXPECT_EQ(OptionFromMapInt(15), 1.0f);
  // Whole-number division in C++ cuts toward zero, so -15 gives -1; rounding down would give -2.
  EXPECT_EQ(OptionFromMapInt(-15), -1.0f);
  EXPECT_EQ(OptionFromMapInt(9), 0.0f);
}

// The template name ends at the first space, and the number comes from the brackets, with -1
// standing for no usable number. "Bus_01 copy (4)" therefore gives Bus_01 and 4, while "Ground(3)"
// has no space and stays whole, brackets included.
TEST_F(StageMapRecord, EntryNamesAndResourcePaths) {
  struct Case {
    const char* name;
    const char* templateName;
    int number;
  };
  const Case cases[] = {
      {"Ground", "Ground", -1},           {"Ground (3)", "Ground", 3},
      {"Car_Sedan1 (12)", "Car_Sedan1", 12}, {"Bus_01 copy (4)", "Bus_01", 4},
      {"ArrowMObject (x)", "ArrowMObject", -1}, {"Ground(3)", "Ground(3)", -1},
      {"Ground ()", "Ground", -1},        {"", "", -1},
  };
  for (const Case& c : cases) {
    const StageEntryName parsed = ParseEntryName(c.name);
    EXPECT_EQ(parsed.templateName, c.templateName) << c.name;
    EXPECT_EQ(parsed.number, c.number) << c.name;
  }
  EXPECT_EQ(StageMapPath(GameMode::GM_STAGE, 5), "Json/mapData/5");
  EXPECT_EQ(StageMapPath(GameMode::GM_STAGE, 400), "Json/mapData/400");
  EXPECT_EQ(StageMapPath(GameMode::GM_MULTI, 5), "Json/mapData/M05");
  // Multiplayer numbers are padded to two digits, which 30 already has. Stage numbers are not
  // padded, and the challenge path below leaves its number out.
  EXPECT_EQ(StageMapPath(GameMode::GM_MULTI, 30), "Json/mapData/M30");
  EXPECT_EQ(StageMapPath(GameMode::GM_CHALLENGE, 12), "Json/mapData/challenge");
}

// A map whose second object is `bad`; the entries around it are well formed.
std::string MapWithBadObject(const std::string& bad) {
  // The text of `bad` goes in unchanged between two commas, so it must be valid JSON by itself,
  // however wrong it is as an entry. Text that cannot be parsed would make the whole map
  // unreadable and test something else. Wall (1) and Wall (9) stand on either side to show that
  // reading goes on past the bad entry.
  return R"j({"InGamePlane":[{"Name":"Ground","Transform":[0,0,0,0,0,0,10,10,10],"Option":[]}],)j"
         R"j("InGameObject":[{"Name":"Wall (1)","Transform":[1,2,3,0,0,0,10,10,10],"Option":[]},)j" +
         bad +
         R"j(,{"Name":"Wall (9)","Transform":[9,0,0,0,0,0,10,10,10],"Option":[]}],)j"
         R"j("InGamePlayer":[{"Name":"PlayerCar","Transform":[0,0,0,0,0,0,10,10,10],"Option":[]}],)j"
         R"j("InGameMissionObject":[{"Name":"ParkingArea","Transform":[0,0,50,0,0,0,10,10,10],"Option":[]}]})j";
}

// Two outcomes are told apart. Wrong or missing numbers are repaired and the entry stays, but an
// entry without a usable name, or with a scale of 0, is dropped. Either way the parse succeeds and
// the neighbours survive.
TEST_F(StageMapRecord, MalformedEntriesKeepWhatTheyCan) {
  using V = std::vector<std::int32_t>;
  struct Case {
    const char* bad;
    const char* logged;  // after `Stage map Json/mapData/7: `
    // When false, `transform` and `option` are not compared.
    bool kept;
    V transform;         // of the bad entry when kept
    V option;
  };
  // Missing or non-numeric values fall back by position: 0 for place and rotation, 10 (a scale of
  // 1.0) for the last three. Fractions round half to even, so 2.5 gives 2 and 3.5 gives 4. Places
  // are held within 1000000 either way and scales within 10000, so 99999 becomes 10000. The scale
  // of 0.04 in the last case rounds to 0 and is then treated like a written 0.
  const Case cases[] = {
      {R"j({"Name":"Cart (2)","Option":[]})j", R"j(InGameObject[1] "Cart (2)": no Transform)j", true,
       V{0, 0, 0, 0, 0, 0, 10, 10, 10}, V{}},
      {R"j({"Name":"Cart (2)","Transform":{"x":1},"Option":[]})j", R"j(InGameObject[1] "Cart (2)": Transform is not a list)j",
       true, V{0, 0, 0, 0, 0, 0, 10, 10, 10}, V{}},
      {R"j({"Name":"Cart (2)","Transform":[10,20,30,0,900,0],"Option":[]})j",
       R"j(InGameObject[1] "Cart (2)": Transform has 6 values, not 9)j", true, V{10, 20, 30, 0, 900, 0, 10, 10, 10}, V{}},
      {R"j({"Name":"Cart (2)","Transform":[1,2,3,4,5,6,7,8,9,10,11,12],"Option":[]})j",
       R"j(InGameObject[1] "Cart (2)": Transform has 12 values; only the first 9 are kept)j", true,
       V{1, 2, 3, 4, 5, 6, 7, 8, 9}, V{}},
      {R"j({"Name":"Cart (2)","Transform":[2.5,3.5,-2.5,0,0,0,10,10,10],"Option":[]})j",
       R"j(InGameObject[1] "Cart (2)": Transform has values that are not integers)j", true,
       V{2, 4, -2, 0, 0, 0, 10, 10, 10}, V{}},
      {R"j({"Name":"Cart (2)","Transform":[1,"x",3,0,null,0,10,true,10],"Option":[]})j",
       R"j(InGameObject[1] "Cart (2)": Transform has values that are not numbers)j", true,
       V{1, 0, 3, 0, 0, 0, 10, 10, 10}, V{}},
      {R"j({"Name":"Cart (2)","Transform":[2000000000,0,-99999999999,0,0,0,99999,10,-99999],"Option":[]})j",
       R"j(InGameObject[1] "Cart (2)": Transform has values out of range)j", true,
       V{1000000, 0, -1000000, 0, 0, 0, 10000, 10, -10000}, V{}},
      {R"j({"Name":"Cart (2)","Transform":[0,0,0,0,0,0,10,10,10],"Option":[1,2,3,4,5,6,7,8,9,10,11]})j",
       R"j(InGameObject[1] "Cart (2)": Option has 11 values; only the first 9 are kept)j", true,
       V{0, 0, 0, 0, 0, 0, 10, 10, 10}, V{1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {R"j({"Name":"Cart (2)","Transform":[0,0,0,0,0,0,10,10,10]})j", R"j(InGameObject[1] "Cart (2)": no Option)j", true,
       V{0, 0, 0, 0, 0, 0, 10, 10, 10}, V{}},
      {R"j({"Name":"Cart (2)","Transform":[0,0,0,0,0,0,10,10,10],"Option":7})j",
       R"j(InGameObject[1] "Cart (2)": Option is not a list)j", true, V{0, 0, 0, 0, 0, 0, 10, 10, 10}, V{}},
      {R"j({"Transform":[0,0,0,0,0,0,10,10,10],"Option":[]})j", "InGameObject[1]: no Name; skipped", false, {}, {}},
      {R"j({"Name":17,"Transform":[0,0,0,0,0,0,10,10,10],"Option":[]})j", "InGameObject[1]: Name is not a string; skipped",
       false, {}, {}},
      {R"j({"Name":" (2)","Transform":[0,0,0,0,0,0,10,10,10],"Option":[]})j",
       R"j(InGameObject[1] " (2)": no template name before the first space; skipped)j", false, {}, {}},
      {R"j({"Name":"../../Secret","Transform":[0,0,0,0,0,0,10,10,10],"Option":[]})j",
       R"j(InGameObject[1] "../../Secret": the template name is not a plain name; skipped)j", false, {}, {}},
      {R"j([1,2,3])j", "InGameObject[1]: not an object; skipped", false, {}, {}},
      // A flattened object has no body the physics or the autopilot can work with.
      {R"j({"Name":"Cart (2)","Transform":[0,0,0,0,0,0,10,0,10],"Option":[]})j",
       R"j(InGameObject[1] "Cart (2)": Transform has a scale of 0; skipped)j", false, {}, {}},
      {R"j({"Name":"Cart (2)","Transform":[0,0,0,0,0,0,0.04,10,10],"Option":[]})j",
       R"j(InGameObject[1] "Cart (2)": Transform has a scale of 0; skipped)j", false, {}, {}},
  };
  for (const Case& c : cases) {
    // A new capture and a new map for each case, so a warning or an entry left from the case
    // before cannot make this one pass.
    LogCapture log;
    GSE_MainClass map;
    EXPECT_TRUE(ParseStageMap(MapWithBadObject(c.bad), "Json/mapData/7", map)) << c.bad;
    EXPECT_TRUE(log.Contains(std::string("Stage map Json/mapData/7: ") + c.logged)) << c.bad;
    EXPECT_EQ(map.InGamePlane.size(), 1u);
    EXPECT_EQ(map.InGamePlayer.size(), 1u);
    EXPECT_EQ(map.InGameMissionObject.size(), 1u);
    // Has to stop the test on a mismatch, because the checks below index into the list. Three
    // entries remain when the bad one is kept, two when it is dropped.
    ASSERT_EQ(map.InGameObject.size(), c.kept ? 3u : 2u) << c.bad;
    EXPECT_EQ(map.InGameObject.front().Name, "Wall (1)");
    EXPECT_EQ(map.InGameObject.back().Name, "Wall (9)");
    if (c.kept) {
      EXPECT_EQ(map.InGameObject[1].Transform, c.transform) << c.bad;
      EXPECT_EQ(map.InGameObject[1].Option, c.option) << c.bad;
    }
  }
}

// Text that is not JSON, or whose top level is not an object, makes the parse return false. A
// missing list, or one of the wrong type, is just left empty with a warning, and the parse still
// returns true.
TEST_F(StageMapRecord, MalformedMapsAsAWhole) {
  struct Case {
    std::string text;
    const char* logged;
    bool readable;
    std::size_t planes;
  };
  const Case cases[] = {
      {"", "Stage map challenge: not readable", false, 0},
      {R"j({"InGamePlane":[{"Name":"Gro)j", "Stage map challenge: not readable", false, 0},
      {"\x01\xff garbage", "Stage map challenge: not readable", false, 0},
      {"[1,2]", "Stage map challenge: not a JSON object", false, 0},
      {R"j({"InGamePlane":[{"Name":"Ground","Transform":[0,0,0,0,0,0,10,10,10],"Option":[]}]})j",
       "Stage map challenge: no InGameMissionObject list; it stays empty", true, 1},
      {R"j({"InGamePlane":"Ground","InGameObject":[],"InGamePlayer":[],"InGameMissionObject":[]})j",
       "Stage map challenge: InGamePlane is not a list; it stays empty", true, 0},
  };
  for (const Case& c : cases) {
    LogCapture log;
    GSE_MainClass map;
    EXPECT_EQ(ParseStageMap(c.text, "challenge", map), c.readable) << c.text;
    EXPECT_TRUE(log.Contains(c.logged)) << c.text;
    EXPECT_EQ(map.InGamePlane.size(), c.planes) << c.text;
  }

  // A hostile list length is cut, not followed.
  std::string huge = R"j({"InGamePlane":[)j";
  // 4096 + 904 gives the 5000 entries named in the expected message. That message spells out both
  // numbers, so changing the limit means changing the text below too.
  for (std::size_t i = 0; i < kStageMaxEntriesPerList + 904; ++i) {
    if (i > 0) huge += ',';
    huge += R"j({"Name":"Ground","Transform":[0,0,0,0,0,0,10,10,10],"Option":[]})j";
  }
  huge += R"j(],"InGameObject":[],"InGamePlayer":[],"InGameMissionObject":[]})j";
  LogCapture log;
  GSE_MainClass map;
  EXPECT_TRUE(ParseStageMap(huge, "Json/mapData/3", map));
  EXPECT_EQ(map.InGamePlane.size(), kStageMaxEntriesPerList);
  EXPECT_TRUE(log.Contains("Stage map Json/mapData/3: InGamePlane has 5000 entries; only the first 4096 are kept"));
}

// 4096 buses just fit the general list limit, so the warning expected here comes from the one-bus
// rule and not from cutting an overlong list.
TEST_F(StageMapRecord, OnlyOnePlayerBusIsKept) {
  std::string text = R"j({"InGamePlane":[],"InGameObject":[],"InGameMissionObject":[],"InGamePlayer":[)j";
  for (int i = 0; i < 4096; ++i) {
    if (i > 0) text += ',';
    // The x value carries the entry's index, so the 0 checked below proves that the first bus was
    // the one kept.
    text += R"j({"Name":"PlayerCar","Transform":[)j" + std::to_string(i) + R"j(,0,0,0,0,0,10,10,10],"Option":[]})j";
  }
  text += "]}";
  LogCapture log;
  GSE_MainClass map;
  ASSERT_TRUE(ParseStageMap(text, "Json/mapData/4", map));
  ASSERT_EQ(map.InGamePlayer.size(), 1u);
  EXPECT_EQ(map.InGamePlayer[0].Transform[0], 0);
  EXPECT_TRUE(log.Contains("Stage map Json/mapData/4: InGamePlayer has 4096 entries; only the first bus is kept"));
}

class StageMapLoadTest : public StageTest {};

// Number 5 is used in both modes on purpose: multiplayer must read M05.json and the stage mode
// 5.json, which is empty here.
TEST_F(StageMapLoadTest, LoadsByModeAndReportsMissingOrEmptyMaps) {
  WriteAsset("Json/mapData/M05.json", kSmallMap);
  WriteAsset("Json/mapData/5.json", "");
  // The test's maps stand in front of the game's own.
  Resources::ClearRoots();
  Resources::AddRoot(AssetRoot());
  Resources::AddRoot(DM_ASSETS_DIR);
  Resources::Refresh();
  LogCapture log;
  GSE_MainClass map;
  EXPECT_TRUE(LoadStageMap(GameMode::GM_MULTI, 5, map));
  EXPECT_EQ(map.InGamePlane.size(), 2u);
  EXPECT_FALSE(LoadStageMap(GameMode::GM_STAGE, 5, map));
  EXPECT_TRUE(log.Contains("Stage map Json/mapData/5: the map is empty; nothing is placed"));
  // The same `map` still held two planes from the multiplayer load, so this shows that a failed
  // load also clears what was there.
  EXPECT_TRUE(map.InGamePlane.empty());
  EXPECT_FALSE(LoadStageMap(GameMode::GM_STAGE, 401, map));
  EXPECT_TRUE(log.Contains("Stage map Json/mapData/401: no such map; nothing is placed"));
}

// Follows entries from text to scene objects. The text has just the object list; the other lists
// stay empty, which does not stop the parse.
TEST_F(StageMapLoadTest, PlacingSetsPoseAndOptionsAndSkipsUnknownTemplates) {
  const std::string text =
      R"j({"InGameObject":[{"Name":"Cart (2)","Transform":[12,0,-35,0,900,0,10,20,10],"Option":[25,15,-15]},)j"
      R"j({"Name":"Mystery (1)","Transform":[0,0,0,0,0,0,10,10,10],"Option":[]},)j"
      R"j({"Name":"Cart (3)","Transform":[0,0,0,0,0,0,10,10,10],"Option":[36]},)j"
      R"j({"Name":"PatrolCar2","Transform":[0,0,0,0,0,0,10,10,10],"Option":[11,22,33]}]})j";
  LogCapture log;
  GSE_MainClass map;
  ParseStageMap(text, "Json/mapData/12", map);
  GameObject* group = GameObject::Create("Object");
  std::vector<GameObject*> placed;
  for (std::size_t i = 0; i < map.InGameObject.size(); ++i) {
    // The result is stored even when it is null, so `placed` keeps the same indices as the map's
    // list. The last argument names the map, list and index for the warnings.
    placed.push_back(PlaceStageEntry(group->transform(), map.InGameObject[i], {"Json/mapData/12", "InGameObject", i}));
  }
  // Four entries but three children, since the unknown template leaves no object behind.
  ASSERT_EQ(group->transform()->childCount(), 3);
  ASSERT_NE(placed[0], nullptr);
  EXPECT_EQ(placed[0]->name(), "Cart (2)");
  EXPECT_EQ(placed[0]->transform()->parent(), group->transform());
  EXPECT_NEAR(placed[0]->transform()->localPosition().x, 1.2f, 1e-6f);
  EXPECT_NEAR(placed[0]->transform()->localPosition().z, -3.5f, 1e-6f);
  // Angles are stored in tenths of a degree, so 900 becomes 90.
  EXPECT_NEAR(placed[0]->transform()->localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NEAR(placed[0]->transform()->localScale().y, 2.0f, 1e-6f);
  // 25 -> 2.0, 15 -> 1.0, -15 -> -1.0: truncated to whole tenths of ten.
  EXPECT_EQ(ReadStageOptions(*placed[0]), (std::vector<std::int32_t>{20, 10, -10}));

  EXPECT_EQ(placed[1], nullptr);
  EXPECT_TRUE(log.Contains(
      R"j(Stage map Json/mapData/12: InGameObject[1] "Mystery (1)": no template Prefabs/Ingame/Object/Mystery; skipped)j"));

  // One option of three: the first is set, the others keep the template's 1.0 and 10.0.
  EXPECT_TRUE(log.Contains(R"j(Stage map Json/mapData/12: InGameObject[2] "Cart (3)": CartObject needs 3 options, the entry has 1)j"));
  // The options read back are tenths again: 36 is cut to 3.0 and reads as 30, and the untouched
  // 1.0 and 10.0 read as 10 and 100.
  EXPECT_EQ(ReadStageOptions(*placed[2]), (std::vector<std::int32_t>{30, 10, 100}));
  // The third option of this behaviour is its speed-up delay.
  EXPECT_EQ(ReadStageOptions(*placed[3]), (std::vector<std::int32_t>{10, 20, 30}));

  // Speeds and times below 0 are placed as 0; a path length may point backwards (above).
  GSE_SubClass sensor = map.InGameObject[3];
  // Changes a copy, so the parsed map stays as it was. All three values are negative and all come
  // back as 0, unlike the cart's -15, which was kept as -10. Index 4 lies past the map's own
  // entries and serves to tell this warning from the others.
  sensor.Option = {-40, -10, -20};
  GameObject* reversed = PlaceStageEntry(group->transform(), sensor, {"Json/mapData/12", "InGameObject", 4});
  ASSERT_NE(reversed, nullptr);
  EXPECT_EQ(ReadStageOptions(*reversed), (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_TRUE(log.Contains(R"j(InGameObject[4] "PatrolCar2": PatrolCar2Object option _moveVelo is negative; 0 is used)j"));
}

}  // namespace
}  // namespace dm::game
