#pragma once
// The stage map record: what a stage is made of, as stored in "Json/mapData/..." and as
// rebuilt from a stage laid out by hand under "GameRoot".
//
//   GSE_MainClass map;
//   if (LoadStageMap(GameMode::GM_STAGE, 7, map)) { ... place map.InGamePlane, InGamePlayer, ... }
//
// Index
//   GameMode ............. the three game modes (a map's resource path depends on it)
//   GSE_SubClass ......... one placed object: Name, 9 Transform values, 0 or 3 Option values
//   GSE_MainClass ........ the four lists of a map, one per group under "GameRoot"
//   ToMapInt/FromMapInt .. the x10 integers of the file (ties to even, single precision)
//   ParseEntryName ....... "Ground (12)" -> template "Ground", number 12
//   ParseStageMap ........ lenient reading of a map text; LoadStageMap reads the resource
//   kStageBehaviours ..... the behaviours that take options, and their option fields
//   PlaceStageEntry ...... instantiates one entry under its group
//   RecordStageEntry ..... the entry that a laid-out object stands for; RecordStage for a root
//
// Every number in a map is an integer holding ten times the value. A map that is not well
// formed keeps what it sensibly can and reports each problem as one log line:
//   Stage map <source>: <problem>                               (the whole map)
//   Stage map <source>: <List>[<index>] "<Name>": <problem>     (one entry)
// where <source> is the resource path ("Json/mapData/7", "Json/mapData/M05") or "GameRoot"
// for a laid-out stage, <List> one of InGamePlane, InGameObject, InGamePlayer,
// InGameMissionObject, <index> the entry's position in that list and <Name> its name (left
// out when the entry has no readable name). For example:
//   Stage map Json/mapData/7: InGameObject[3] "Cart (2)": Transform has 6 values, not 9; the missing ones are position 0, angle 0, scale 1
//   Stage map Json/mapData/7: InGameObject[5] "Tree (1)": no template Prefabs/Ingame/Object/Tree; skipped
//   Stage map Json/mapData/7: no InGameMissionObject list; it stays empty
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/stage/GameTypes.h"
#include <string_view>
#include <vector>

namespace dm {
class FieldVisitor;
class GameObject;
class Transform;
}  // namespace dm

namespace dm::game {

// One placed object.
struct GSE_SubClass {
  // The text before the first space is the template name; the whole text names the object.
  std::string Name;
  // Local position x, y, z; local Euler angles x, y, z (degrees); local scale x, y, z; x10.
  std::vector<std::int32_t> Transform;
  // x10 behaviour settings, three per behaviour the object has (see kStageBehaviours).
  std::vector<std::int32_t> Option;

  void Fields(FieldVisitor& visitor);
};

// A stage: four lists, each placed into the group of "GameRoot" of the same name.
struct GSE_MainClass {
  std::vector<GSE_SubClass> InGamePlane;          // "Plane": ground tiles, walls, scenery
  std::vector<GSE_SubClass> InGameObject;         // "Object": obstacles, traffic, parked buses, pickups
  std::vector<GSE_SubClass> InGamePlayer;         // "Player": the player's bus ("PlayerCar")
  std::vector<GSE_SubClass> InGameMissionObject;  // "MissionObject": the missions, in order

  void Fields(FieldVisitor& visitor);
};

// The four lists with their names and groups, in the order the file stores them.
struct StageList {
  const char* listName;   // "InGamePlane"
  const char* groupName;  // "Plane"
  std::vector<GSE_SubClass> GSE_MainClass::*entries;
};
inline constexpr std::array<StageList, 4> kStageLists = {{
    {"InGamePlane", "Plane", &GSE_MainClass::InGamePlane},
    {"InGameObject", "Object", &GSE_MainClass::InGameObject},
    {"InGamePlayer", "Player", &GSE_MainClass::InGamePlayer},
    {"InGameMissionObject", "MissionObject", &GSE_MainClass::InGameMissionObject},
}};

// Limits that keep a hostile map from making the game allocate or place without bound.
inline constexpr std::size_t kStageTransformCount = 9;
inline constexpr std::size_t kStageOptionsPerBehaviour = 3;
inline constexpr std::size_t kStageMaxOptionCount = 9;  // three behaviours at most
inline constexpr std::size_t kStageMaxEntriesPerList = 4096;
inline constexpr std::size_t kStageMaxNameLength = 128;
inline constexpr std::size_t kStageMaxMapBytes = 4u << 20;
// |stored value| bounds: 100,000 units for positions and options, 1,000 times for scales.
inline constexpr std::int32_t kStageMaxStoredValue = 1'000'000;
inline constexpr std::int32_t kStageMaxStoredScale = 10'000;

// 10 x value in single precision, rounded to nearest with ties to even (0.25 -> 2,
// 0.75 -> 8, -0.25 -> -2). NaN gives 0; values beyond the int range are clamped.
std::int32_t ToMapInt(float value);
// stored / 10 as a float division (positions, angles, scales).
float FromMapInt(std::int32_t stored);
// stored / 10 in whole numbers, truncated toward zero, then a float (25 -> 2.0, -15 -> -1.0).
float OptionFromMapInt(std::int32_t stored);

struct StageEntryName {
  std::string templateName;  // text before the first space
  int number = -1;           // n of a trailing " (n)", -1 when there is none
};
StageEntryName ParseEntryName(std::string_view name);

// "Json/mapData/7", "Json/mapData/M05", "Json/mapData/challenge".
std::string StageMapPath(GameMode gm, int stageNumber);

// Reads a map text, keeping every entry it can and logging the rest (format above). An
// unreadable text logs one line and gives an empty map. Returns false only then.
bool ParseStageMap(std::string_view text, std::string_view source, GSE_MainClass& out);
// Loads and parses the map of a game; false (and an empty map) when the resource is missing,
// empty or unreadable, in which case the stage has nothing to place.
bool LoadStageMap(GameMode gm, int stageNumber, GSE_MainClass& out);
bool LoadStageMap(std::string_view resourcePath, GSE_MainClass& out);
// The compact file text: lists, keys and values in record order.
std::string StageMapToJson(const GSE_MainClass& map);

// Behaviours whose settings a map carries, found on a placed object by their registered
// component type name; their options are the float fields of these names, in this order,
// read and written through the component's Fields().
// Speeds and times have no meaning below 0 (a negative top speed would turn the sensor car's
// speed bounds round): such an option is placed as 0. A path length may point backwards.
struct StageBehaviour {
  const char* typeName;
  std::array<const char*, kStageOptionsPerBehaviour> optionFields;
  std::array<bool, kStageOptionsPerBehaviour> mayBeNegative;
};
inline constexpr std::array<StageBehaviour, 3> kStageBehaviours = {{
    {"CartObject", {"_moveVelo", "_waitTime", "_distance"}, {false, false, true}},
    {"PatrolCarObject", {"_moveVelo", "_waitTime", "_distance"}, {false, false, true}},
    {"PatrolCar2Object", {"_moveVelo", "_waitTime", "_maxVeloDelay"}, {false, false, false}},
}};

// Where an entry comes from, for log lines.
struct StageEntryRef {
  std::string_view source;  // "Json/mapData/7", "GameRoot"
  std::string_view list;    // "InGameObject"
  std::size_t index = 0;
};

// Places one entry under `group`: the template "Prefabs/Ingame/" + group name + "/" +
// template name (or `templateOverride` when given, as for parked buses), named `Name`, with
// its local pose and the options of its behaviours. Null (and a log line) when the template
// does not exist or cannot be built.
GameObject* PlaceStageEntry(Transform* group, const GSE_SubClass& entry, const StageEntryRef& ref,
                            std::string_view templateOverride = {});
// Sets the options of every behaviour the object has from `option` (three values each,
// truncated as on reading); missing values keep the template's and are logged.
void ApplyStageOptions(GameObject& object, const std::vector<std::int32_t>& option, const StageEntryRef& ref,
                       std::string_view entryName);
// The x10 options of every behaviour the object has, three per behaviour in table order.
std::vector<std::int32_t> ReadStageOptions(const GameObject& object);

// The entry a laid-out object stands for: its local pose x10 (angles in [0, 360)) and options.
GSE_SubClass RecordStageEntry(const GameObject& object, std::string name);
// Every child of the groups "Plane", "Object", "Player" ("PlayerCar" for each) and
// "MissionObject" under `root`, in child order; other children of `root` are not written.
GSE_MainClass RecordStage(const Transform& root);

}  // namespace dm::game
