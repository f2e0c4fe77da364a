#include "Scenery.h"

#include "Surfaces.h"

namespace dm::modelgen {

std::vector<SceneryModel> BuildScenery() {
  std::vector<SceneryModel> all;
  for (std::vector<SceneryModel> group : {BuildProps(), BuildMarkings(), BuildSiteProps()}) {
    for (SceneryModel& s : group) all.push_back(std::move(s));
  }
  // The ground and the decoration draw with the layered grain ("Materials/Scenery").
  for (std::vector<SceneryModel> group : {BuildGround(), BuildDeco()}) {
    for (SceneryModel& s : group) {
      TagSurfaces(s.model);
      all.push_back(std::move(s));
    }
  }
  return all;
}

}  // namespace dm::modelgen
