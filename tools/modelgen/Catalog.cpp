/*
 * Runs the builders for vehicles, wheels, shadows, scenery and materials and pairs each model's
 * path and bytes with the limits it is tested against. Vehicles and scenery bring their own
 * limits, wheels take theirs from a table here, and shadows keep the defaults. Assets keep the
 * builders' order, and nothing is written to disk at this stage.
 */
#include "Catalog.h"

#include "Materials.h"
#include "Scenery.h"
#include "Vehicles.h"

namespace dm::modelgen {
namespace {

Asset MeshAsset(const std::string& folder, const Model& model, const MeshExpect& expect) {
  Asset a;
  a.path = folder + "/" + model.name() + ".mesh";
  a.kind = AssetKind::Mesh;
  a.bytes = model.ToJson();
  a.expect = expect;
  return a;
}

MeshExpect Bounded(int maxTriangles, const glm::vec3& lo, const glm::vec3& hi, float tolerance = 0.03f) {
  MeshExpect e;
  e.maxTriangles = maxTriangles;
  e.checkBounds = true;
  e.boundsMin = lo;
  e.boundsMax = hi;
  e.tolerance = tolerance;
  return e;
}

}  // namespace

std::vector<std::string> OwnedFolders() {
  return {"Models/Buses", "Models/Cars",     "Models/Wheels", "Models/Shadows", "Models/Props",
          "Models/Pickups", "Models/Markings", "Models/Ground", "Models/Deco",   "Models/Effects"};
}

std::vector<Asset> BuildCatalog() {
  std::vector<Asset> assets;
  for (const std::vector<VehicleModel>& group : {BuildBuses(), BuildCars()}) {
    for (const VehicleModel& v : group) {
      MeshExpect e = Bounded(v.layout.maxTriangles, v.layout.boundsMin, v.layout.boundsMax);
      e.brakeLamps = v.layout.brakeLamps;
      e.inside = v.layout.probes;
      assets.push_back(MeshAsset(v.layout.folder, v.body, e));
    }
  }
  const struct {
    const char* name;
    float radius, halfWidth;
  } kWheels[] = {{"Wheel_Bus", 0.5f, 0.202f}, {"Wheel_Car", 0.34f, 0.142f}, {"Wheel_CarLarge", 0.4f, 0.162f},
                 {"Wheel_Cart", 0.07f, 0.025f}};
  for (const Model& wheel : BuildWheels()) {
    // A wheel enters the catalog through the row bearing its exact name, so a new wheel needs a
    // row here as well.
    for (const auto& w : kWheels) {
      if (wheel.name() != w.name) continue;
      // The axle runs along x: Wheel_Bus must span x -0.202 to 0.202 and y and z -0.5 to 0.5, each
      // to within 0.015.
      assets.push_back(MeshAsset("Models/Wheels", wheel,
                                 Bounded(500, {-w.halfWidth, -w.radius, -w.radius}, {w.halfWidth, w.radius, w.radius},
                                         0.015f)));
    }
  }
  for (const Model& shadow : BuildShadows()) assets.push_back(MeshAsset("Models/Shadows", shadow, MeshExpect{}));
  for (const SceneryModel& s : BuildScenery()) {
    MeshExpect e = s.checkBounds ? Bounded(s.maxTriangles, s.boundsMin, s.boundsMax, s.tolerance) : MeshExpect{};
    // Set again because scenery without bounds starts from the default budget of 500.
    e.maxTriangles = s.maxTriangles;
    e.within = s.within;
    assets.push_back(MeshAsset(s.folder, s.model, e));
  }
  for (Asset& a : BuildMaterialAssets()) assets.push_back(std::move(a));
  return assets;
}

}  // namespace dm::modelgen
