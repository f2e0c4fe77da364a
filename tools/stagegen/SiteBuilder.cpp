/*
 * Runs the passes that build one place and writes the outcome as a map record. The passes share
 * member state: solids, bays, missions with their routes, and lists of cones, parked buses and
 * items, all in plan coordinates where a vec2's y is world z. The clearance queries here only read
 * that state, so an answer covers just what has been registered by the time of the call. Emit
 * turns the lists into map entries, which Record then numbers.
 */
#include "SiteBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace dm::stagegen {

GeneratedMap SiteBuilder::Build() {
  Shape();
  Ground();
  Street();
  Lot();
  PlanMissions();
  Traffic();
  Pickups();
  Decor();
  Emit();
  // Mirroring changes the entries already in b_, so it has to follow Emit; every pass before it
  // works in the unmirrored plan.
  if (p_.mirror) b_.MirrorX();
  GeneratedMap out;
  out.map = b_.Record();
  out.summary = summary_;
  return out;
}

void SiteBuilder::Solid(const Box& box) { solids_.push_back(box); }

bool SiteBuilder::Clear(const Box& box, float margin) const {
  for (const Box& s : solids_) {
    if (s.Overlaps(box, margin)) return false;
  }
  return true;
}

// Nearest distance to any route segment, or the largest float when no route has two points.
// Clamping t keeps the foot on the segment: from (0,0) to (10,0), point (13,4) gives t = 1.3, cut
// to 1, hence distance 5.
float SiteBuilder::RouteDistance(glm::vec2 p) const {
  float best = std::numeric_limits<float>::max();
  for (const Mission& m : missions_) {
    for (std::size_t i = 1; i < m.route.size(); ++i) {
      const glm::vec2 a = m.route[i - 1], d = m.route[i] - a;
      const float len2 = glm::dot(d, d);
      const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
      best = std::min(best, glm::length(p - (a + d * t)));
    }
  }
  return best;
}

float SiteBuilder::RouteDistanceOfBox(const Box& box) const {
  float best = std::numeric_limits<float>::max();
  for (float t = 0.0f; t <= 1.0f; t += 0.1f) {
    for (float s = 0.0f; s <= 1.0f; s += 0.5f) {
      best = std::min(best, RouteDistance(glm::vec2{box.minX + (box.maxX - box.minX) * t, box.minZ + (box.maxZ - box.minZ) * s}));
    }
  }
  return best;
}

bool SiteBuilder::InsideLot(const Box& box) const {
  return box.minX >= lot_.minX && box.maxX <= lot_.maxX && box.minZ >= lot_.minZ && box.maxZ <= lot_.maxZ;
}

bool SiteBuilder::ClearOfBays(const Box& box) const {
  for (const Bay& bay : bays_) {
    // The extra 2 on the length keeps one unit free beyond each end of the bay.
    if (Footprint(bay.centre, pitch_, depth_ + 2.0f, bay.outward).Overlaps(box)) return false;
  }
  return true;
}

void SiteBuilder::Emit() {
  const auto [startAt, startYaw] = StartPose();
  b_.Player(At(Snap(startAt)), startYaw);
  for (const glm::vec2& p : cones_) b_.Object("Cone", At(p));
  for (const auto& [c, yaw] : parkedBuses_) b_.Object("Bus_01", At(c), yaw);
  for (const Item& it : items_) b_.Object(it.templateName, At(it.position));
  const glm::vec3 slotScale(Snap(p_.slotScaleX), 1.0f, Snap(p_.slotScaleZ));
  for (const Mission& m : missions_) {
    EmitArrows(m);
    if (m.kind == Mission::Cross) {
      b_.Mission("Crossing", At(m.position), m.yaw, {2.0f, 1.0f, 1.0f});
    } else {
      b_.Mission(m.directed ? "ParkingArea" : "ParkingAreaFree", At(m.position), m.yaw, slotScale);
    }
  }
}

// Arrows along the way to a mission, at its turns, pointing where the bus goes next.
void SiteBuilder::EmitArrows(const Mission& m) {
  const int want = std::clamp(p_.arrowsPerMission, 0, 4);
  if (want == 0 || m.route.size() < 2) return;
  std::vector<std::pair<glm::vec2, float>> marks;
  for (std::size_t i = 1; i + 1 < m.route.size(); ++i) {
    // Skips turns at the street's southern edge and in the gateway, where z is below -8.5.
    if (m.route[i].y < -8.5f) continue;
    marks.push_back({m.route[i], YawOf(m.route[i], m.route[i + 1])});
  }
  if (marks.empty()) {
    const glm::vec2 mid = (m.route.front() + m.route.back()) * 0.5f;
    marks.push_back({mid, YawOf(m.route.front(), m.route.back())});
  }
  // The last few turns before the mission: the ones the driver needs.
  const std::size_t skip = marks.size() > static_cast<std::size_t>(want) ? marks.size() - want : 0;
  // With five marks and want at 2, skip is 3, leaving marks 3 and 4.
  for (std::size_t i = skip; i < marks.size(); ++i) {
    b_.Mission("ArrowMObject", At(Snap(marks[i].first)), std::round(marks[i].second));
  }
}

}  // namespace dm::stagegen
