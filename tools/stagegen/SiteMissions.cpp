/*
 * Decides what the bus must do on a laid-out site and where the pickups lie. PlanMissions turns
 * free bays into parking missions, sometimes after a street crossing, gives each one a route, and
 * may fill leftover bays with parked buses. Pickups then samples those routes through RoutePoints
 * and puts the star, coins and life on or beside the points. The bays, their pitch and the street
 * run must exist before planning, and planning must come before the pickups, because points are
 * tested against the missions and solids known by then.
 */
#include "SiteBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace dm::stagegen {

// Returns a random index into bays_, or -1 when no bay qualifies. Bays in a row lie one pitch
// apart, so the 1.5 limit bars the bay beside a mission but not the next: at 8 m, 8 is under 12
// and 16 is not.
int SiteBuilder::PickBay(std::optional<BayRow> row) {
  std::vector<int> free;
  for (int i = 0; i < static_cast<int>(bays_.size()); ++i) {
    if (bays_[i].used) continue;
    if (row && bays_[i].row != *row) continue;
    // Keep a gap between two mission bays, so each has room to be driven into.
    bool nearMission = false;
    for (const Mission& m : missions_) {
      // A crossing is planned without a bay, so the kind is tested before bay indexes bays_.
      if (m.kind == Mission::Park && glm::length(bays_[m.bay].centre - bays_[i].centre) < pitch_ * 1.5f) nearMission = true;
    }
    if (!nearMission) free.push_back(i);
  }
  if (free.empty()) return -1;
  return free[static_cast<std::size_t>(rng_.Int(0, static_cast<int>(free.size()) - 1))];
}

// Gives -1 when the row has no bays. Used bays count too, and on a tie the lower index wins.
int SiteBuilder::NearestBay(BayRow row, glm::vec2 to) const {
  int best = -1;
  for (int i = 0; i < static_cast<int>(bays_.size()); ++i) {
    if (bays_[i].row != row) continue;
    if (best < 0 || glm::length(bays_[i].centre - to) < glm::length(bays_[best].centre - to)) best = i;
  }
  return best;
}

// The four lessons: forward into a wide bay; back straight into one; steer into a side bay;
// drive past a side bay and back into it.
void SiteBuilder::PlanTutorial() {
  Mission m;
  m.kind = Mission::Park;
  m.directed = true;
  const bool side = p_.tutorial >= 3;
  m.bay = side ? NearestBay(BayRow::East, {0.0f, p_.tutorial == 3 ? 38.0f : 30.0f})
               : NearestBay(BayRow::Top, {routeX_, 0.0f});
  // Without a suitable bay the stage gets no mission, and the summary no lesson.
  if (m.bay < 0) return;
  Bay& bay = bays_[m.bay];
  bay.used = true;
  m.position = bay.centre;
  // Lessons 2 and 4 back in, so the bus ends up facing out of the bay: an east bay's 90 becomes
  // 270 in lesson 4.
  m.yaw = NormalizeYaw(bay.outward + (p_.tutorial == 2 || p_.tutorial == 4 ? 180.0f : 0.0f));
  if (p_.tutorial == 2) {
    m.route = {start_, {routeX_, bay.centre.y - depth_ * 0.5f - 2.0f}};
  } else {
    m.route = EntryRoute();
    const std::vector<glm::vec2> inLot = LotRoute(m.route.back(), bay);
    // LotRoute repeats its starting point, which is already the last one here, so it is skipped.
    m.route.insert(m.route.end(), inLot.begin() + 1, inLot.end());
    // Backing in: the bus first drives on past the bay.
    if (p_.tutorial == 4) m.route.push_back(Approach(bay) + glm::vec2(0.0f, 12.0f));
  }
  missions_.push_back(m);
  const char* lesson[] = {"", "forward into a wide bay", "reverse into a bay", "steer into a side bay",
                          "drive past and back into a side bay"};
  summary_ += std::string(", tutorial: ") + lesson[p_.tutorial];
}

void SiteBuilder::PlanMissions() {
  if (p_.tutorial > 0) {
    PlanTutorial();
    return;
  }
  const int total = std::clamp(p_.missions, 1, 5);
  // Crossings on the street come first, on the way in.
  int crossings = 0;
  if (p_.allowStreetCrossing && HasStreetRun() && total >= 2 && !p_.independentMissions) {
    crossings = std::min(rng_.Chance(p_.crossingShare) ? 1 : 0, total - 1);
  }
  if (p_.independentMissions && HasStreetRun()) crossings = 1;
  std::vector<glm::vec2> entry = EntryRoute();
  for (int k = 0; k < crossings; ++k) {
    Mission m;
    m.kind = Mission::Cross;
    // Spaces the crossings evenly inside the run; a single one lands in the middle, so a run from
    // 12 to 68 gives 40.
    const float x = Snap(streetFrom_ + (streetTo_ - streetFrom_) * (k + 1.0f) / (crossings + 1.0f));
    m.position = {x, 0.0f};
    m.yaw = 90.0f;
    m.route = {start_, {start_.x, -8.0f}, {start_.x + 9.0f, kLaneSouth}, {x, kLaneSouth}};
    missions_.push_back(m);
  }
  glm::vec2 from = entry.back();
  std::vector<glm::vec2> lead = entry;
  // The crossing has already taken the bus out of the gateway. Dropping two points and overwriting
  // the next with the crossing's end makes the first parking route start there; a crossing implies
  // a street run, so the entry route has its lane points.
  if (crossings > 0 && !p_.independentMissions) {
    lead.erase(lead.begin(), lead.begin() + 2);
    lead.front() = missions_.back().route.back();
  }
  const char* rowNames[] = {"far", "east", "west"};
  std::string kinds;
  for (int k = crossings; k < total; ++k) {
    // Alternate rows when there are several, so the bus crosses the lot between missions.
    std::optional<BayRow> row;
    if (k > crossings && !missions_.empty() && missions_.back().kind == Mission::Park && rng_.Chance(0.6f)) {
      const BayRow last = bays_[missions_.back().bay].row;
      // The last match wins, and Lot adds the top row first, then east, then west: after a far bay
      // the west row is preferred if it has an unused bay.
      for (const Bay& bay : bays_) {
        if (bay.row != last && !bay.used) row = bay.row;
      }
    }
    int bay = PickBay(row);
    // The preferred row may have only bays too close to a mission, so the whole lot is tried
    // before giving up. Running out altogether leaves fewer missions than asked for.
    if (bay < 0) bay = PickBay(std::nullopt);
    if (bay < 0) break;
    bays_[bay].used = true;
    Mission m;
    m.kind = Mission::Park;
    m.bay = bay;
    m.position = bays_[bay].centre;
    m.directed = rng_.Chance(p_.directedShare);
    const bool backIn = m.directed && rng_.Chance(p_.reverseShare);
    m.yaw = NormalizeYaw(bays_[bay].outward + (backIn ? 180.0f : 0.0f));
    if (p_.independentMissions) {
      m.route = entry;
      const std::vector<glm::vec2> inLot = LotRoute(entry.back(), bays_[bay]);
      m.route.insert(m.route.end(), inLot.begin() + 1, inLot.end());
    } else {
      m.route = lead;
      const std::vector<glm::vec2> inLot = LotRoute(from, bays_[bay]);
      // The first point equals the end of lead: the entry's end for the first bay, the previous
      // bay's approach after that.
      m.route.insert(m.route.end(), inLot.begin() + (lead.empty() ? 0 : 1), inLot.end());
      from = Approach(bays_[bay]);
      lead = {from};
    }
    missions_.push_back(m);
    kinds += std::string(kinds.empty() ? "" : ", ") + (m.directed ? (backIn ? "back into " : "nose into ") : "") +
             rowNames[static_cast<int>(bays_[bay].row)] + " bay";
  }
  summary_ += ", " + std::to_string(missions_.size()) + " missions (" +
              (crossings ? std::to_string(crossings) + " crossing" + (kinds.empty() ? "" : ", ") : "") + kinds + ")";
  // Parked buses in the other bays.
  int parked = 0;
  // Runs after the missions have claimed their bays, so a parked bus cannot take a target; its
  // solid box keeps later pickups away.
  for (Bay& bay : bays_) {
    if (bay.used || !rng_.Chance(p_.parkedFill)) continue;
    bay.used = true;
    const float yaw = NormalizeYaw(bay.outward + (rng_.Chance(0.3f) ? 180.0f : 0.0f));
    parkedBuses_.push_back({bay.centre, yaw});
    Solid(Footprint(bay.centre, 2.5f, 10.4f, yaw));
    ++parked;
  }
  if (parked > 0) summary_ += ", " + std::to_string(parked) + " parked buses";
}

// Points along the missions' routes, clear of everything solid, in route order.
std::vector<glm::vec2> SiteBuilder::RoutePoints(float spacing, std::size_t* firstMissionPoints) const {
  std::vector<glm::vec2> points;
  for (std::size_t k = 0; k < missions_.size(); ++k) {
    const Mission& m = missions_[k];
    // Counts the points found before the second mission. With fewer than two missions the caller's
    // value stays untouched.
    if (firstMissionPoints != nullptr && k == 1) *firstMissionPoints = points.size();
    for (std::size_t i = 1; i < m.route.size(); ++i) {
      const glm::vec2 a = m.route[i - 1], d = m.route[i] - a;
      const float len = glm::length(d);
      // Keeps off both ends of a leg: 20 m at a spacing of 5 gives 5, 10 and 15. Legs of 9 m or
      // less give none, so len is never zero in the division.
      for (float t = 5.0f; t < len - 4.0f; t += spacing) {
        const glm::vec2 p = Snap(a + d * (t / len));
        if (p.y < -8.0f) continue;  // not in the gateway
        bool clear = true;
        for (const Box& s : solids_) clear &= s.Distance(p) > 3.0f;
        // Routes overlap, so a stretch driven twice yields its points once.
        for (const glm::vec2& q : points) clear &= glm::length(q - p) > spacing * 0.9f;
        for (const Mission& other : missions_) {
          if (other.kind == Mission::Park) clear &= glm::length(other.position - p) > depth_ * 0.5f + 3.0f;
        }
        if (clear) points.push_back(p);
      }
    }
    if (p_.independentMissions && m.kind == Mission::Park) break;  // the way in is shared
  }
  return points;
}

void SiteBuilder::Pickups() {
  std::size_t firstPoints = std::numeric_limits<std::size_t>::max();
  std::vector<glm::vec2> points = RoutePoints(5.0f, &firstPoints);
  if (points.empty()) points.push_back(Snap(glm::vec2(routeX_, lot_.minZ + 6.0f)));
  // The untouched maximum becomes the full count, and zero becomes 1 so that the subtraction below
  // cannot wrap.
  firstPoints = std::clamp<std::size_t>(firstPoints, 1, points.size());
  // The star sits about two thirds of the way to the first mission, where every driver
  // passes before anything is done; coins spread over the rest in order.
  const std::size_t starAt = std::min(firstPoints - 1, firstPoints * 2 / 3);
  // With 9 points before the second mission this is index 6, the seventh point.
  items_.push_back({"Item_Star", points[starAt]});
  std::vector<glm::vec2> rest;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i != starAt) rest.push_back(points[i]);
  }
  const int coins = std::clamp(p_.coins, 0, 31);
  int placed = 0;
  if (!rest.empty()) {
    // Ten points and 4 coins give a step of 2.5 and indices 0, 2, 5 and 7.
    const float step = static_cast<float>(rest.size()) / static_cast<float>(std::max(coins, 1));
    for (int k = 0; k < coins && static_cast<std::size_t>(k * step) < rest.size(); ++k) {
      const glm::vec2 p = rest[static_cast<std::size_t>(static_cast<float>(k) * step)];
      // With more coins than points the step falls below 1 and indices repeat; repeats are
      // skipped, so fewer coins may be placed than asked for.
      if (std::find_if(items_.begin(), items_.end(), [&](const Item& it) { return it.position == p; }) != items_.end()) {
        continue;
      }
      items_.push_back({"Item_Coin", p});
      ++placed;
    }
  }
  summary_ += ", star, " + std::to_string(placed) + " coins";
  // A life waits a little off the way: worth a detour only after a crash.
  if (p_.life) {
    for (const glm::vec2& p : points) {
      // Moves 6 m east in the lot but 4 m north on the street. The first spot that passes is
      // taken; if none does, the map has no life.
      const glm::vec2 q = Snap(p + glm::vec2(p.y > kRoadHalf ? 6.0f : 0.0f, p.y > kRoadHalf ? 0.0f : 4.0f));
      bool clear = true;
      for (const Box& s : solids_) clear &= s.Distance(q) > 3.0f;
      for (const Item& it : items_) clear &= glm::length(it.position - q) > 4.0f;
      if (!clear) continue;
      items_.push_back({"Item_Life", q});
      summary_ += ", life";
      break;
    }
  }
}

}  // namespace dm::stagegen
