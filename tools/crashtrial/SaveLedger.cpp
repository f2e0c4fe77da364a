/*
 * Writes the shop's starting record and judges records read back later, returning the first
 * problem found as text, or an empty string. The shop check demands exact totals worked out from
 * the save count, while the progress check compares two records and accepts any gain. Both take
 * the first itemList entry as the shield count.
 */
#include "SaveLedger.h"

#include <algorithm>

namespace dm::crashtrial {

std::string ShopStartText(const ShopStart& start) {
  return "{\"saveCount\":" + std::to_string(start.saveCount) + ",\"gold\":" + std::to_string(start.gold) +
         ",\"itemList\":[" + std::to_string(start.shields) + "]}";
}

std::string CheckShopRecord(const game::UserInfo& record, const ShopStart& start) {
  const std::int64_t saves = static_cast<std::int64_t>(record.saveCount) - start.saveCount;
  if (saves < 0) return "save count " + std::to_string(record.saveCount) + " is below the start";
  const std::int64_t shields = record.itemList.empty() ? -1 : record.itemList[0];
  // With the default start, save count 13 means 3 saves: 899999400 gold and 3 shields. The 64-bit
  // saves keeps these products from overflowing.
  const std::int64_t expectedGold = start.gold - saves * start.price;
  const std::int64_t expectedShields = start.shields + saves * start.count;
  if (record.gold != expectedGold || shields != expectedShields) {
    return "torn: after " + std::to_string(saves) + " saves expected " + std::to_string(expectedGold) + " gold and " +
           std::to_string(expectedShields) + " shields, found " + std::to_string(record.gold) + " and " +
           std::to_string(shields);
  }
  return {};
}

std::string CheckNothingLost(const game::UserInfo& before, const game::UserInfo& after) {
  if (after.saveCount < before.saveCount) {
    return "save count went down from " + std::to_string(before.saveCount) + " to " + std::to_string(after.saveCount);
  }
  if (after.starList.size() < before.starList.size()) return "cleared stages were lost";
  // The size check above keeps this index within after.starList.
  for (std::size_t i = 0; i < before.starList.size(); ++i) {
    if (after.starList[i] < before.starList[i]) return "stars of stage " + std::to_string(i + 1) + " went down";
  }
  for (std::size_t i = 0; i < before.stageGoldList.size(); ++i) {
    const std::int32_t kept = i < after.stageGoldList.size() ? after.stageGoldList[i] : 0;
    // Compares bits, not amounts: going from 5 to 6 loses bit 1 and fails, though the number grew.
    // A missing entry counts as 0.
    if ((before.stageGoldList[i] & ~kept) != 0) return "collected coins of stage " + std::to_string(i + 1) + " were lost";
  }
  if (after.gold < before.gold) return "gold went down from " + std::to_string(before.gold) + " to " + std::to_string(after.gold);
  // An empty list means no shields here, not a mismatch as in CheckShopRecord.
  const std::int32_t shieldsBefore = before.itemList.empty() ? 0 : before.itemList[0];
  const std::int32_t shieldsAfter = after.itemList.empty() ? 0 : after.itemList[0];
  if (shieldsAfter < shieldsBefore) return "shields went down";
  return {};
}

}  // namespace dm::crashtrial
