#include "SiteBuilder.h"

#include <algorithm>
#include <cmath>

namespace dm::stagegen {

void SiteBuilder::Traffic() {
  const float d = p_.difficulty;
  std::string features;
  // Speed bumps across the street and across the entrance lane.
  int bumps = 0;
  for (int k = 0; k < p_.bumps; ++k) {
    if (k == 0 && HasStreetRun() && streetTo_ - streetFrom_ >= 16.0f) {
      const float x = Snap(rng_.Range(streetFrom_ + 4.0f, streetTo_ - 4.0f));
      bool nearCrossing = false;
      for (const Mission& m : missions_) nearCrossing |= m.kind == Mission::Cross && std::fabs(m.position.x - x) < 6.0f;
      if (!nearCrossing) {
        b_.Object("Object_Bump", {x, 0, 0}, 90.0f, {2.5f, 1.0f, 1.0f});
        ++bumps;
        continue;
      }
    }
    const glm::vec2 c = Snap(glm::vec2(routeX_, lot_.minZ + 5.0f + 4.0f * k));
    const Box area = Footprint(c, 12.0f, 0.7f, 0.0f);
    if (InsideLot(area) && ClearOfBays(area) && Clear(area, 1.0f)) {
      b_.Object("Object_Bump", At(c), 0.0f, {1.5f, 1.0f, 1.0f});
      ++bumps;
    }
  }
  if (bumps) features += ", " + std::to_string(bumps) + " bumps";
  // A barrier gate over the west half of the lot's way in.
  if (p_.gate) {
    // The post stands at the side of the opening away from the lane; the arm reaches 7.2 m
    // along the post's +x, so a post on the east side is turned half round.
    const bool west = routeX_ > ex_;
    const float post = west ? ex_ - kRoadHalf + 0.5f : ex_ + kRoadHalf - 0.5f;
    b_.Object("Gate", {Snap(post), 0, kRoadHalf + kWallThick * 0.5f}, west ? 0.0f : 180.0f);
    Solid(Footprint({post, kRoadHalf + 0.3f}, 0.7f, 0.7f, 0.0f));
    Solid({std::min(post, post + (west ? 7.2f : -7.2f)), kRoadHalf + 0.2f, std::max(post, post + (west ? 7.2f : -7.2f)),
           kRoadHalf + 0.4f});
    features += ", gate";
  }
  // A sensor car shuttling in the north lane between the closed west end and a barrier, or
  // a patrol car on a timetable there.
  const bool streetTraffic = HasStreetRun() && ex_ >= 40.0f;
  if (p_.sensorCar && streetTraffic) {
    // It shuttles the whole far lane, turning back at the closed west end and at the east
    // end wall, and stops short of the bus when the bus crosses its lane.
    const float carX = Snap(start_.x + 10.0f);
    MapEntry& car = b_.Object(rng_.Chance(0.3f) ? "PatrolCar2Bus" : "PatrolCar2", {carX, 0, kLaneNorth}, 270.0f);
    // Slow enough to stop within its sensor's reach (about 7 m) whatever it meets: top
    // speed v reached in t seconds stops in v * t / 2 metres.
    car.options = {static_cast<float>(rng_.Int(2, 3)), static_cast<float>(rng_.Int(1, 3)), 2.0f};
    features += ", sensor car";
  } else if (p_.patrolCar && streetTraffic) {
    const float distance = static_cast<float>(rng_.Int(10, static_cast<int>(std::min(18.0f, ex_ - 22.0f))));
    const float x0 = Snap(std::max(start_.x - 8.0f, -8.0f));
    MapEntry& car = b_.Object("PatrolCar", {x0, 0, kLaneNorth}, 90.0f);
    car.options = {static_cast<float>(rng_.Int(3, 5)), static_cast<float>(rng_.Int(1, 3)), distance};
    features += ", patrol car";
  }
  // A cart rolling along a free strip of the lot; on hard stages across the way in.
  if (p_.cart) {
    const float distance = static_cast<float>(rng_.Int(8, 14));
    struct Lane {
      glm::vec2 from;
      float yaw;
    };
    std::vector<Lane> lanes = {{{lot_.minX + 3.0f, lot_.minZ + 2.0f}, 0.0f},
                               {{lot_.maxX - 3.0f, lot_.minZ + 2.0f}, 0.0f},
                               {{lot_.minX + 2.0f, lot_.maxZ - depth_ - 5.0f}, 90.0f}};
    const bool crossing = d >= 0.55f;
    for (const Lane& lane : lanes) {
      const glm::vec2 dir = lane.yaw == 0.0f ? glm::vec2(0, 1) : glm::vec2(1, 0);
      const glm::vec2 to = lane.from + dir * distance;
      const Box sweep{std::min(lane.from.x, to.x) - 0.7f, std::min(lane.from.y, to.y) - 0.7f,
                      std::max(lane.from.x, to.x) + 0.7f, std::max(lane.from.y, to.y) + 0.7f};
      if (!InsideLot(sweep) || !ClearOfBays(sweep) || !Clear(sweep, 1.0f)) continue;
      if (!crossing && RouteDistanceOfBox(sweep) < 5.0f) continue;
      MapEntry& cart = b_.Object("Cart", At(Snap(lane.from)), lane.yaw);
      cart.options = {static_cast<float>(rng_.Int(2, 4)), static_cast<float>(rng_.Int(1, 3)), distance};
      Solid(sweep);
      features += ", cart";
      break;
    }
  }
  if (p_.highway) {
    b_.Object("HighwayCarGenerator", {0, 0, -kTile}, 180.0f);
    features += ", highway traffic";
  }
  summary_ += features;
}

}  // namespace dm::stagegen
