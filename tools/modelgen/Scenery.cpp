#include "Scenery.h"

#include "Surfaces.h"

namespace dm::modelgen {

std::vector<SceneryModel> BuildScenery() {
  std::vector<SceneryModel> all;
  for (std::vector<SceneryModel> group : {BuildProps(), BuildMarkings()}) {
    for (SceneryModel& s : group) all.push_back(std::move(s));
  }
  // The ground, the decoration and the pavement dressing of each kind of place draw with the
  // layered grain ("Materials/Scenery").
  for (std::vector<SceneryModel> group : {BuildGround(), BuildDeco()}) {
    for (SceneryModel& s : group) {
      TagSurfaces(s.model);
      all.push_back(std::move(s));
    }
  }
  for (SceneryModel& s : BuildSiteProps()) {
    TagSurfaces(s.model, false);
    all.push_back(std::move(s));
  }
  return all;
}

}  // namespace dm::modelgen
