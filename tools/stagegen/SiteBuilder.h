#pragma once
// Builds one place from its parameters (see StageGenerator.h for the plan every place
// follows). The work is split by part of the place:
//   SiteLayout.cpp    the shape, the street, the lot and its bays, the ways through them,
//                     the decoration
//   SiteMissions.cpp  the missions, the parked buses and the pickups along the way
//   SiteTraffic.cpp   bumps, the gate, carts, patrol and sensor cars, highway traffic
//   SiteDressing.cpp  what each kind of place puts on its kerbs and pavements
//   SiteBuilder.cpp   the order of the passes, the clearance queries they share and writing
//                     the map
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MapBuilder.h"
#include "Rng.h"
#include "SiteGeometry.h"
#include "StageGenerator.h"

namespace dm::stagegen {

enum class BayRow { Top, East, West };

struct Bay {
  glm::vec2 centre{0.0f};
  BayRow row = BayRow::Top;
  float outward = 0.0f;  // yaw of a bay's far end, seen from the aisle
  bool used = false;     // a mission or a parked bus
};

struct Mission {
  enum Kind { Park, Cross } kind = Park;
  int bay = -1;
  glm::vec2 position{0.0f};
  float yaw = 0.0f;
  bool directed = false;
  std::vector<glm::vec2> route;  // from where the bus comes to where the mission is done
};

class SiteBuilder {
 public:
  explicit SiteBuilder(const SiteParams& p) : p_(p), rng_(p.seed) {}

  GeneratedMap Build();

 private:
  // ---- layout: the shape, the street, the lot (SiteLayout.cpp) ------------------------
  void Shape();
  void Ground();
  void WallLine(glm::vec2 a, glm::vec2 b);
  void WallRow(float z, float x0, float x1, std::vector<std::pair<float, float>> gaps);
  void Street();
  bool HasStreetRun() const;
  void Lot();
  void AddRow(BayRow row, float outward, glm::vec2 from, glm::vec2 to, float pitch);
  glm::vec2 Approach(const Bay& bay) const;
  std::vector<glm::vec2> LotRoute(glm::vec2 from, const Bay& bay) const;
  std::vector<glm::vec2> EntryRoute() const;
  void Decor();

  // ---- missions and pickups (SiteMissions.cpp) ----------------------------------------
  int PickBay(std::optional<BayRow> row);
  int NearestBay(BayRow row, glm::vec2 to) const;
  void PlanTutorial();
  void PlanMissions();
  std::vector<glm::vec2> RoutePoints(float spacing, std::size_t* firstMissionPoints = nullptr) const;
  void Pickups();

  // ---- traffic (SiteTraffic.cpp) ------------------------------------------------------
  void Traffic();

  // ---- dressing by kind of place (SiteDressing.cpp) -----------------------------------
  const char* KerbTemplate() const;
  const char* ClosureTemplate() const;
  bool HasSigns() const;
  bool HasBillboards() const;
  std::pair<glm::vec2, float> StartPose() const;
  void DressPavements(const std::vector<float>& signsX);

  // ---- clearance and writing (SiteBuilder.cpp) ----------------------------------------
  void Solid(const Box& box);
  bool Clear(const Box& box, float margin) const;
  float RouteDistance(glm::vec2 p) const;
  float RouteDistanceOfBox(const Box& box) const;
  bool InsideLot(const Box& box) const;
  bool ClearOfBays(const Box& box) const;
  void Emit();
  void EmitArrows(const Mission& m);

  struct Item {
    std::string templateName;
    glm::vec2 position;
  };

  const SiteParams& p_;
  Rng rng_;
  MapBuilder b_;
  std::string summary_;
  int L_ = 1, W_ = 1, R_ = 1, a_ = 0, c_ = 0;
  float ex_ = 0.0f, xEnd_ = 20.0f, depth_ = 12.0f, routeX_ = 3.0f, pitch_ = 6.0f;
  float streetFrom_ = 0.0f, streetTo_ = 0.0f;
  bool eastRow_ = false, westRow_ = false;
  Box lot_;
  glm::vec2 start_{0.0f, -14.0f};
  float startYaw_ = 0.0f;
  std::vector<Box> solids_;
  std::vector<Bay> bays_;
  std::vector<Mission> missions_;
  std::vector<std::pair<glm::vec2, float>> parkedBuses_;
  std::vector<glm::vec2> cones_;
  std::vector<Item> items_;
};

// The seed of map `number` of a kind (1 stages, 2 race maps, 3 the challenge).
std::uint64_t SeedOf(std::uint64_t kind, int number);

}  // namespace dm::stagegen
