#pragma once
// The stage generator: lays out a believable place to drive a bus from a seed and a
// difficulty, and writes it as a stage map.
//
// Every place is built on the same plan, seen from above with +z north:
//   - a street along the bottom row of ground tiles (z = 0), 20 m of road between kerb walls,
//     entered from the highway through the gate south of the first tile, where the bus waits;
//   - a parking lot or bus depot of tiles above the east part of the street, reached through
//     an opening in the street's north kerb, with rows of painted bays along its far edge and
//     its sides, some holding parked buses;
//   - pickups (one star, a few coins, sometimes a life) on the way, direction arrows before
//     missions, and, as the difficulty rises, speed bumps, a barrier gate, carts, patrol cars,
//     sensor cars and highway traffic beside the lot.
//   - the dressing of its kind of place (SiteKind.h): what lines the kerbs, closes the street's
//     west end and stands on the pavements, and how the bus waits in the gateway.
// Every column's lowest tile lies on the street row, so the decoration pass finds exactly one
// gate cell (under the first tile) and the hedges close round the rest. A layout may be
// mirrored east-west.
//
//   GenerateStage(7)      stage 7 (1..400)
//   GenerateRaceMap(5)    race map M05 (1..30)
//   GenerateChallenge()   the challenge map
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "MapBuilder.h"
#include "SiteKind.h"
#include "game/stage/StageMap.h"

namespace dm::stagegen {

// How hard a place is; every field has a sensible default for an easy stage.
struct SiteParams {
  std::uint64_t seed = 1;
  float difficulty = 0.0f;  // 0 (first stages) .. 1 (the last)
  int streetTiles = 1;      // L: tiles of the street row, 1..5
  int lotColumns = 1;       // W: columns of the lot, 1..L (its east edge is the street's)
  int lotRows = 1;          // R: rows of the lot above the street, 1..2
  int entranceColumn = -1;  // column of the lot opening in the street kerb; -1: drawn
  int missions = 1;         // 1..5
  bool allowStreetCrossing = true;
  float crossingShare = 0.6f;  // chance that a street long enough has a crossing to drive first
  bool mirror = false;
  float slotScaleX = 1.5f;  // width of a target bay's slot (x 3.8 m)
  float slotScaleZ = 1.2f;  // length (x 12 m)
  float bayPitch = 7.0f;    // distance between bay centres
  float parkedFill = 0.0f;  // share of the other bays holding a parked bus
  float directedShare = 0.0f;  // share of slots that take the bus one way only
  float reverseShare = 0.0f;   // of those, share that face the aisle (the bus backs in)
  int coins = 2;
  bool life = false;
  int arrowsPerMission = 2;
  int bumps = 0;
  bool gate = false;
  bool cart = false;
  bool patrolCar = false;
  bool sensorCar = false;
  bool highway = false;
  bool depot = false;  // a depot: wall behind the bays, more parked buses, signs
  SiteKind site = SiteKind::Plain;  // how the place is dressed (SiteKind.h)
  // Challenge: every mission is a separate task from the start, so none may stand on
  // another's way and no street crossing comes first.
  bool independentMissions = false;
  // Tutorial stages 1..4 have one fixed task each (0: none).
  int tutorial = 0;
};

// A generated map with what the generator knows about it.
struct GeneratedMap {
  game::GSE_MainClass map;
  std::string summary;  // one line: the place and its features
};

SiteParams StageParams(int stage);
SiteParams RaceMapParams(int mapNumber);
SiteParams ChallengeParams();

GeneratedMap GenerateSite(const SiteParams& params);
GeneratedMap GenerateStage(int stage);
GeneratedMap GenerateRaceMap(int mapNumber);
GeneratedMap GenerateChallenge();

// The resource file name of a map under Json/mapData: "7", "M05", "challenge".
std::string MapFileStem(game::GameMode gm, int number);

}  // namespace dm::stagegen
