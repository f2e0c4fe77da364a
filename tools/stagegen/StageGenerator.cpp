/*
 * Turns a stage, race map or challenge request into site parameters, has a SiteBuilder build the
 * map, and puts the map's name in front of the summary.
 */
#include "StageGenerator.h"

#include "SiteBuilder.h"

namespace dm::stagegen {

GeneratedMap GenerateSite(const SiteParams& params) { return SiteBuilder(params).Build(); }

GeneratedMap GenerateStage(int stage) {
  SiteParams p;
  // The four lessons set their parameters here, with enlarged slots and a single mission; other
  // numbers go to StageParams.
  if (stage >= 1 && stage <= 4) {
    p.seed = SeedOf(1, stage);
    p.tutorial = stage;
    p.missions = 1;
    p.slotScaleX = stage == 1 ? 1.6f : 1.5f;
    p.slotScaleZ = 1.25f;
    p.coins = 2 + (stage >= 3 ? 1 : 0);
    p.arrowsPerMission = stage == 1 ? 1 : 2;
    p.bayPitch = 8.0f;
    p.site = StageSiteKind(stage);
  } else {
    p = StageParams(stage);
  }
  GeneratedMap out = GenerateSite(p);
  out.summary = "stage " + std::to_string(stage) + ": " + out.summary;
  return out;
}

GeneratedMap GenerateRaceMap(int mapNumber) {
  GeneratedMap out = GenerateSite(RaceMapParams(mapNumber));
  out.summary = MapFileStem(game::GameMode::GM_MULTI, mapNumber) + ": " + out.summary;
  return out;
}
GeneratedMap GenerateChallenge() {
  GeneratedMap out = GenerateSite(ChallengeParams());
  out.summary = "challenge: " + out.summary;
  return out;
}

std::string MapFileStem(game::GameMode gm, int number) {
  const std::string path = game::StageMapPath(gm, number);
  // Keeps what follows the last slash; without one, npos + 1 wraps to 0 and the whole path is
  // returned.
  return path.substr(path.rfind('/') + 1);
}

}  // namespace dm::stagegen
