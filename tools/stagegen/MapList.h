#pragma once
// Names of the game's maps on the command line of the content tools:
//   7          stage 7          3-12    stages 3 to 12
//   M05        race map 5       M01-M30 race maps 1 to 30
//   challenge  the challenge    all     every map: stages 1..400, M01..M30, challenge
#include <string>
#include <vector>

#include "game/stage/GameTypes.h"

namespace dm::stagegen {

struct MapId {
  game::GameMode gm = game::GameMode::GM_STAGE;
  int number = 0;  // stage or race map number; 0 for the challenge
  bool operator==(const MapId&) const = default;
};

// "7", "M05", "challenge".
std::string MapName(const MapId& id);
// The resource path, "Json/mapData/7".
std::string MapResourcePath(const MapId& id);
// Every map of the game in order: stages, race maps, the challenge.
std::vector<MapId> AllMaps();
// Comma- or space-separated items as above, in the order given; false and a message for an
// item that names no map.
bool ParseMapList(const std::vector<std::string>& items, std::vector<MapId>& out, std::string& error);

}  // namespace dm::stagegen
