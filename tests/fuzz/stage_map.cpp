// Stage maps: any text reads into a map within the map limits, and the map written back
// reads again to the same text.
#include "engine/core/Log.h"
#include "game/stage/StageMap.h"
#include "support/FuzzSupport.h"

// Runs once before the first input; the replay program also calls it, through a weak declaration,
// since some targets define none.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dm::Log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dm::game;
  GSE_MainClass map;
  if (!ParseStageMap(dm::fuzz::AsText(data, size), "fuzz", map)) return 0;
  dm::fuzz::Require(map.InGamePlayer.size() <= 1, "one player bus at most");
  for (const StageList& list : kStageLists) {
    // The entries member is a pointer to member, so one loop covers each list that kStageLists
    // names.
    const auto& entries = map.*(list.entries);
    dm::fuzz::Require(entries.size() <= kStageMaxEntriesPerList, "lists within their limit");
    for (const GSE_SubClass& entry : entries) {
      dm::fuzz::Require(entry.Transform.size() == kStageTransformCount, "nine transform values");
      // Indices 6 to 8 of the nine values are the scale; the first six are not checked for zero.
      for (std::size_t i = 6; i < kStageTransformCount; ++i) dm::fuzz::Require(entry.Transform[i] != 0, "no zero scale");
      dm::fuzz::Require(entry.Option.size() <= kStageMaxOptionCount, "options within their limit");
    }
  }
  const std::string written = StageMapToJson(map);
  GSE_MainClass again;
  dm::fuzz::Require(ParseStageMap(written, "fuzz", again), "a written map reads back");
  // Compares the two written texts, not the input, which may spell the same map differently.
  dm::fuzz::Require(StageMapToJson(again) == written, "a written map reads back the same");
  return 0;
}
