/*
 * Holds the saved progress with its first-run values and passes each member to a visitor under a
 * fixed key. The same Fields call serves reading and writing, so a renamed key no longer matches
 * existing saves.
 */
#pragma once
// The player's progress record, saved as "/Json/userInfo.json". Field order is the order
// of the saved JSON members.
#include <cstdint>
#include <vector>

#include "engine/json/FieldVisitor.h"

namespace dm::game {

struct UserInfo {
  static constexpr int kBusCount = 16;

  std::int32_t saveCount = 0;
  std::int32_t gold = 100;
  // The braces make a one-element list holding 3, not three zeros.
  std::vector<std::int32_t> itemList{3};
  std::vector<std::int32_t> score{0, 0};
  std::int32_t everydayEventIndex = 0;
  std::int32_t rewardScore = 0;
  std::int32_t reviewCount = 0;
  std::int64_t lastAccessTimeReward = 0;
  std::int32_t carIndex = 0;
  std::vector<bool> carList = FirstRunCars();
  std::vector<std::int32_t> stageGoldList;
  std::vector<std::int32_t> starList;

  void Fields(FieldVisitor& v) {
    v.Field("saveCount", saveCount);
    v.Field("gold", gold);
    v.Field("itemList", itemList);
    v.Field("score", score);
    v.Field("everydayEventIndex", everydayEventIndex);
    v.Field("rewardScore", rewardScore);
    v.Field("reviewCount", reviewCount);
    v.Field("lastAccessTimeReward", lastAccessTimeReward);
    v.Field("carIndex", carIndex);
    v.Field("carList", carList);
    v.Field("stageGoldList", stageGoldList);
    v.Field("starList", starList);
  }

  static std::vector<bool> FirstRunCars() {
    std::vector<bool> cars(kBusCount, false);
    // Bus 0 is owned from the start because carIndex begins at 0.
    cars[0] = true;
    return cars;
  }
};

}  // namespace dm::game
