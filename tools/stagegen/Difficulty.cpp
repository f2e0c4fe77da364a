// How hard each map is: the parameters of every stage, race map and the challenge, drawn
// from fixed seeds along the difficulty curve.
#include <algorithm>

#include "SiteBuilder.h"

namespace dm::stagegen {

std::uint64_t SeedOf(std::uint64_t kind, int number) {
  return kind * 1000003ull + static_cast<std::uint64_t>(number) * 7919ull + 0x5EEDull;
}

namespace {
// Stages whose first draw the autopilot could not prove playable (a bay it could not reach
// without touching its neighbours): they take the second draw of their seed.
bool TakesSecondDraw(int stage) { return stage == 267 || stage == 285; }
}  // namespace

SiteParams StageParams(int stage) {
  SiteParams p;
  stage = std::clamp(stage, 1, 400);
  p.seed = TakesSecondDraw(stage) ? SeedOf(1, stage) ^ 0x5EC0DD7A11ull : SeedOf(1, stage);
  Rng rng(p.seed ^ 0xD1FFull);
  const float d = std::clamp((static_cast<float>(stage) - 5.0f) / 395.0f, 0.0f, 1.0f);
  p.difficulty = d;
  p.streetTiles = 1 + rng.Int(0, std::min(3, 1 + static_cast<int>(d * 3.0f)));
  p.lotColumns = 1 + rng.Int(0, std::min(p.streetTiles - 1, d < 0.2f ? 0 : (d < 0.6f ? 1 : 2)));
  p.lotRows = (d > 0.3f && rng.Chance(0.4f)) ? 2 : 1;
  const int most = std::clamp(1 + static_cast<int>(d * 6.0f + 0.3f), 1, 5);
  p.missions = rng.Int(std::max(1, most - 2), most);
  // Several tasks need room to turn between them: the lot grows with the number of missions.
  const int tiles = p.missions >= 4 ? 3 : (p.missions >= 3 ? 2 : 1);
  while (p.lotColumns * p.lotRows < tiles) {
    if (p.lotRows < 2 && (p.lotColumns >= p.streetTiles || p.lotColumns > p.lotRows)) {
      ++p.lotRows;
    } else if (p.lotColumns < p.streetTiles) {
      ++p.lotColumns;
    } else {
      ++p.streetTiles;
    }
  }
  p.slotScaleX = 1.5f - 0.35f * d;
  p.slotScaleZ = 1.2f - 0.12f * d;
  p.bayPitch = 7.2f - 1.8f * d;
  p.parkedFill = stage < 8 ? 0.0f : std::min(0.85f, 0.15f + 0.7f * d);
  p.directedShare = stage < 6 ? 0.0f : 0.3f + 0.6f * d;
  p.reverseShare = 0.25f + 0.5f * d;
  p.coins = 2 + rng.Int(0, 2 + static_cast<int>(d * 2.0f));
  p.life = stage >= 6 && rng.Chance(0.35f);
  p.arrowsPerMission = rng.Int(1, 3);
  p.bumps = stage >= 15 ? rng.Int(0, 1 + static_cast<int>(d * 2.0f)) : 0;
  p.gate = stage >= 25 && rng.Chance(0.5f);
  p.cart = stage >= 40 && rng.Chance(0.3f + 0.5f * d);
  p.patrolCar = stage >= 100 && rng.Chance(0.35f);
  p.sensorCar = stage >= 180 && rng.Chance(0.35f);
  p.highway = stage >= 10 && rng.Chance(0.5f);
  p.depot = rng.Chance(0.5f);
  p.mirror = rng.Chance(0.5f);
  p.site = StageSiteKind(stage);
  return p;
}

SiteParams RaceMapParams(int mapNumber) {
  SiteParams p;
  mapNumber = std::clamp(mapNumber, 1, 30);
  p.seed = SeedOf(2, mapNumber);
  Rng rng(p.seed ^ 0xACEull);
  // A race is short: a lot just across the street from the gate and one bay to reach first,
  // so the drive takes well under the 60.9 s of a race even for a careful driver. The maps
  // differ in the bay (far row or side row, either way, nose in or backed in), the parked
  // buses round it, bumps and the gate.
  const float d = 0.15f + 0.35f * static_cast<float>(mapNumber - 1) / 29.0f;
  p.difficulty = d;
  p.streetTiles = 1;
  p.lotColumns = 1;
  p.lotRows = 1;
  p.entranceColumn = 0;
  p.missions = 1;
  p.slotScaleX = 1.45f - 0.3f * d;
  p.slotScaleZ = 1.15f;
  p.bayPitch = 6.8f - 1.5f * d;
  p.parkedFill = 0.2f + 0.5f * d;
  p.directedShare = 0.3f + 0.4f * d;
  p.reverseShare = 0.3f;
  p.coins = 3;
  p.arrowsPerMission = 2;
  p.bumps = rng.Int(0, 1);
  p.gate = rng.Chance(0.4f);
  p.highway = true;
  p.depot = rng.Chance(0.5f);
  p.mirror = rng.Chance(0.5f);
  return p;
}

SiteParams ChallengeParams() {
  SiteParams p;
  p.seed = SeedOf(3, 1);
  p.difficulty = 0.4f;
  p.streetTiles = 2;
  p.lotColumns = 2;
  p.lotRows = 1;
  p.entranceColumn = 1;
  p.missions = 5;
  p.independentMissions = true;
  p.slotScaleX = 1.3f;
  p.slotScaleZ = 1.15f;
  p.bayPitch = 6.0f;
  p.parkedFill = 0.4f;
  p.directedShare = 0.6f;
  p.reverseShare = 0.4f;
  p.coins = 5;
  p.arrowsPerMission = 2;
  p.bumps = 1;
  p.highway = true;
  p.depot = true;
  return p;
}

}  // namespace dm::stagegen
