#pragma once
// The static world: obstacles and pickups, paint on the ground, ground tiles, the decoration
// round the ground's edges and the distant terrain.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Model.h"

namespace dm::modelgen {

struct SceneryModel {
  std::string folder;  // "Models/Props", "Models/Markings", "Models/Ground", "Models/Deco"
  Model model;
  int maxTriangles = 500;
  bool checkBounds = true;
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
  float tolerance = 0.02f;
  bool within = false;  // the bounds are a box to stay inside (trees, lamps) rather than a size
};

std::vector<SceneryModel> BuildProps();
std::vector<SceneryModel> BuildMarkings();
std::vector<SceneryModel> BuildGround();
std::vector<SceneryModel> BuildDeco();
// The kerbs and pavement props of the different kinds of place.
std::vector<SceneryModel> BuildSiteProps();

// All of the above.
std::vector<SceneryModel> BuildScenery();

}  // namespace dm::modelgen
