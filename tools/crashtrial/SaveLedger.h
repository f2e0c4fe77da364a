#pragma once
// What a run of the game may leave in its progress record, and the checks of one record
// read back after a kill.
//
// Shop trials start from a known record and only buy the first shield offer, one save per
// purchase: the record after k saves has exactly k purchases in it (gold down by k prices,
// shields up by k), so a record that mixes two saves is seen at once. Stage-clear trials
// check that nothing earned goes back: stages, stars, coins, gold and shields.
#include <cstdint>
#include <string>

#include "game/progress/UserInfo.h"

namespace dm::crashtrial {

// The shop workload's start: plenty of gold, no shields, a save count of its own.
struct ShopStart {
  std::int32_t saveCount = 10;
  std::int32_t gold = 900'000'000;
  std::int32_t shields = 0;
  std::int32_t price = 200;  // the first offer: one shield for 200 gold
  std::int32_t count = 1;
};

// The record text the shop workload starts from.
std::string ShopStartText(const ShopStart& start);

// Empty when the record is one the shop workload can have written, else what is wrong.
std::string CheckShopRecord(const game::UserInfo& record, const ShopStart& start);

// Empty when `after` keeps all progress of `before` (a clear only ever adds), else what is lost.
std::string CheckNothingLost(const game::UserInfo& before, const game::UserInfo& after);

}  // namespace dm::crashtrial
