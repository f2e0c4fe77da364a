#include "Scenery.h"

namespace dm::modelgen {

std::vector<SceneryModel> BuildScenery() {
  std::vector<SceneryModel> all;
  for (std::vector<SceneryModel> group : {BuildProps(), BuildMarkings(), BuildGround(), BuildDeco(), BuildSiteProps()}) {
    for (SceneryModel& s : group) all.push_back(std::move(s));
  }
  return all;
}

}  // namespace dm::modelgen
