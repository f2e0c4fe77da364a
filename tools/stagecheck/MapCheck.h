#pragma once
// The well-formedness check of one stage map: what the stage builder needs to build it as
// laid out, and what a fair stage needs to be played.
//   - the text reads as a map, every entry with a template that exists and nine Transform values;
//   - three options for each behaviour that takes them (carts, patrol cars, sensor cars), none
//     on an entry that has none, and options that survive the reader's truncation;
//   - one bus ("PlayerCar"), standing wholly on the ground tiles;
//   - at least one mission, the last entry a mission and not an arrow;
//   - one star pickup, at most 31 coins.
// Needs a runtime whose component types are registered and the game's resources.
#include <string>
#include <vector>

#include "game/stage/StageMap.h"

namespace dm::stagecheck {

struct MapFacts {
  int missions = 0;  // mission entries that are not arrows
  int coins = 0;
  int stars = 0;
  int lives = 0;
};

// The problems found, one line each; none when the map is well formed.
std::vector<std::string> CheckMapStructure(const std::string& text, const std::string& source, MapFacts& facts);

// The map with only its `index`-th mission (0-based, arrows not counted) and the arrows that
// lead to it: how a challenge run sees the map.
game::GSE_MainClass KeepMission(const game::GSE_MainClass& map, int index);

}  // namespace dm::stagecheck
