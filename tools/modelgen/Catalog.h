#pragma once
// Everything the generator writes, as files under the assets root: models ("Models/**.mesh"),
// materials ("Materials/*.mat") and their textures ("Textures/*.png"), with what the check
// expects of each.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace dm::modelgen {

enum class AssetKind { Mesh, Material, Texture };

// What a model must be like (checked after loading it with the engine's loader).
struct MeshExpect {
  int maxTriangles = 500;
  bool checkBounds = false;
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
  float tolerance = 0.03f;
  // The bounds are a box to stay inside rather than a size to meet (scenery with trees).
  bool within = false;
  // Points inside the body: rays from each, outward along x and along z, meet it within 0.6 m.
  std::vector<glm::vec3> inside;
  // Submesh 1 holds exactly the brake lamps, every vertex on the lamp texel.
  bool brakeLamps = false;
};

struct Asset {
  std::string path;   // relative to the assets root, with extension: "Models/Buses/Bus_01.mesh"
  AssetKind kind = AssetKind::Mesh;
  std::string bytes;  // the file's content
  MeshExpect expect;  // models only
};

// Builds every asset (deterministic: the same bytes on every run).
std::vector<Asset> BuildCatalog();

// The model folders the generator owns outright: any other file found in them is stale. (Other
// tools and hands write beside it in Models/, Materials/ and Textures/.)
std::vector<std::string> OwnedFolders();

}  // namespace dm::modelgen
