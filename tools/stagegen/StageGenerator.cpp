#include "StageGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>

namespace dm::stagegen {
namespace {

constexpr float kTile = 40.0f;
constexpr float kHalfTile = 20.0f;
constexpr float kRoadHalf = 10.0f;     // the street's road runs from z -10 to z 10
constexpr float kWallThick = 0.6f;
constexpr float kWallInset = 0.4f;      // centre of an edge wall inside the ground edge
constexpr float kLaneSouth = -3.0f;     // the bus's lane, driving east
constexpr float kLaneNorth = 5.5f;      // traffic's lane
constexpr float kSlotWidth = 3.8f;
constexpr float kSlotLength = 12.0f;
constexpr float kBusHalfWidth = 1.25f;
constexpr float kBusHalfLength = 5.2f;

// splitmix64: small, fast and the same on every machine, so a seed always gives one map.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // [0, 1)
  float Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  // lo..hi inclusive
  int Int(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  bool Chance(float p) { return Uniform() < p; }

 private:
  std::uint64_t state_;
};

struct Box {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  bool Overlaps(const Box& o, float margin = 0.0f) const {
    return minX - margin < o.maxX && o.minX - margin < maxX && minZ - margin < o.maxZ && o.minZ - margin < maxZ;
  }
  float Distance(glm::vec2 p) const {
    const float dx = std::max({minX - p.x, 0.0f, p.x - maxX});
    const float dz = std::max({minZ - p.y, 0.0f, p.y - maxZ});
    return std::sqrt(dx * dx + dz * dz);
  }
};

// The footprint of a w x l box (l along its own z) at `c` turned by a multiple of 90 degrees.
Box Footprint(glm::vec2 c, float width, float length, float yaw) {
  const bool across = std::fmod(std::fabs(NormalizeYaw(yaw) - 90.0f), 180.0f) < 1.0f;
  const float hx = (across ? length : width) * 0.5f, hz = (across ? width : length) * 0.5f;
  return {c.x - hx, c.y - hz, c.x + hx, c.y + hz};
}

float YawOf(glm::vec2 from, glm::vec2 to) {
  const glm::vec2 d = to - from;
  return NormalizeYaw(std::atan2(d.x, d.y) * 57.29578f);
}

glm::vec3 At(glm::vec2 p, float y = 0.0f) { return {p.x, y, p.y}; }

// Rounds a layout coordinate to the map's 0.1 grid so what is checked is what is stored.
float Snap(float v) { return std::round(v * 10.0f) / 10.0f; }
glm::vec2 Snap(glm::vec2 p) { return {Snap(p.x), Snap(p.y)}; }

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

  GeneratedMap Build() {
    Shape();
    Ground();
    Street();
    Lot();
    PlanMissions();
    Traffic();
    Pickups();
    Decor();
    Emit();
    if (p_.mirror) b_.MirrorX();
    GeneratedMap out;
    out.map = b_.Record();
    out.summary = summary_;
    return out;
  }

 private:
  // ---- the shape -------------------------------------------------------------------
  void Shape() {
    L_ = std::clamp(p_.streetTiles, 1, 5);
    W_ = std::clamp(p_.lotColumns, 1, L_);
    R_ = std::clamp(p_.lotRows, 1, 2);
    a_ = L_ - W_;
    c_ = p_.entranceColumn >= a_ && p_.entranceColumn < L_ ? p_.entranceColumn : rng_.Int(a_, L_ - 1);
    ex_ = kTile * static_cast<float>(c_);
    xEnd_ = kTile * static_cast<float>(L_ - 1) + kHalfTile;
    lot_ = {kTile * static_cast<float>(a_) - kHalfTile + kWallInset + kWallThick * 0.5f, kRoadHalf + kWallThick,
            xEnd_ - kWallInset - kWallThick * 0.5f, kTile * static_cast<float>(R_) + kHalfTile - kWallInset - kWallThick * 0.5f};
    depth_ = kSlotLength * p_.slotScaleZ;
    const float width = lot_.maxX - lot_.minX;
    eastRow_ = p_.tutorial >= 3 || (p_.tutorial == 0 && width >= 30.0f && (p_.missions >= 2 || rng_.Chance(0.6f)));
    westRow_ = p_.tutorial == 0 && width >= 70.0f && rng_.Chance(0.6f);
    // The entrance lane keeps to the side of the opening away from the east bays' open ends.
    routeX_ = ex_ + 3.0f;
    if (eastRow_ && (lot_.maxX - 1.0f - depth_) - (routeX_ + kBusHalfWidth) < 5.0f) routeX_ = ex_ - 3.0f;
    start_ = {c_ == 0 ? routeX_ : 0.0f, -14.0f};
    // The reversing lesson starts inside the lot, its back to the bay.
    if (p_.tutorial == 2) {
      start_ = {routeX_, 19.0f};
      startYaw_ = 180.0f;
    }
    char line[160];
    std::snprintf(line, sizeof line, "street %d, lot %dx%d (way in %d)", L_, W_, R_, c_);
    summary_ = line;
  }

  void Ground() {
    // The first tile is the one the bus starts on: the gate and the highway lie south of it.
    for (int i = 0; i < L_; ++i) b_.Plane("Ground", {kTile * i, 0, 0});
    for (int j = 1; j <= R_; ++j) {
      for (int i = a_; i < L_; ++i) b_.Plane("Ground", {kTile * i, 0, kTile * j});
    }
  }

  // A kerb wall from a to b along x or z, in pieces of at most 10 m.
  void WallLine(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    if (length < 0.5f) return;
    const int pieces = static_cast<int>(std::ceil(length / 10.0f - 1e-4f));
    const float piece = length / static_cast<float>(pieces);
    const bool alongZ = std::fabs(d.y) > std::fabs(d.x);
    for (int k = 0; k < pieces; ++k) {
      const glm::vec2 c = Snap(a + d * ((static_cast<float>(k) + 0.5f) / static_cast<float>(pieces)));
      b_.Plane("Wall", At(c), alongZ ? 90.0f : 0.0f, {Snap(piece / 10.0f), 1.0f, 1.0f});
      Solid(Footprint(c, piece, kWallThick, alongZ ? 90.0f : 0.0f));
    }
  }
  // Walls along x from x0 to x1 at z, leaving the openings [lo, hi].
  void WallRow(float z, float x0, float x1, std::vector<std::pair<float, float>> gaps) {
    std::sort(gaps.begin(), gaps.end());
    float x = x0;
    for (const auto& [lo, hi] : gaps) {
      if (lo > x) WallLine({x, z}, {std::min(lo, x1), z});
      x = std::max(x, hi);
    }
    if (x < x1) WallLine({x, z}, {x1, z});
  }
  void Solid(const Box& box) { solids_.push_back(box); }

  // ---- the street --------------------------------------------------------------------
  void Street() {
    const float zs = -kRoadHalf - kWallThick * 0.5f, zn = kRoadHalf + kWallThick * 0.5f;
    WallRow(zs, -kHalfTile, xEnd_, {{start_.x - 8.0f, start_.x + 10.0f}});
    WallRow(zn, -kHalfTile, xEnd_, {{ex_ - kRoadHalf, ex_ + kRoadHalf}});
    WallLine({-kHalfTile + kWallInset, -kRoadHalf}, {-kHalfTile + kWallInset, kRoadHalf});
    WallLine({xEnd_ - kWallInset, -kRoadHalf}, {xEnd_ - kWallInset, kRoadHalf});
    // The closed west end.
    const float westX = -kHalfTile + 3.0f;
    for (const float z : {-6.0f, 0.0f, 6.0f}) {
      b_.Object("Barrier", {westX, 0, z}, 90.0f);
      Solid(Footprint({westX, z}, 2.4f, 0.5f, 90.0f));
    }
    // Centre dashes of the road.
    for (float x = start_.x + 14.0f; x < xEnd_ - 6.0f; x += 10.0f) {
      if (std::fabs(x - routeX_) < 12.0f) continue;
      b_.Plane("Line", {x, 0, 0}, 0.0f, {0.4f, 1.0f, 0.5f});
    }
    streetFrom_ = start_.x + 12.0f;
    streetTo_ = ex_ - 12.0f;
  }
  bool HasStreetRun() const { return c_ >= 1 && streetTo_ - streetFrom_ >= 10.0f; }

  // ---- the lot -----------------------------------------------------------------------
  void Lot() {
    // Kerb walls round the lot's outer edges; the street's north kerb closes its south side.
    const float top = kTile * R_ + kHalfTile - kWallInset;
    const float west = kTile * a_ - kHalfTile + kWallInset;
    const float east = xEnd_ - kWallInset;
    WallLine({west, top}, {east, top});
    WallLine({west, kRoadHalf + kWallThick}, {west, top - kWallThick * 0.5f});
    WallLine({east, kRoadHalf + kWallThick}, {east, top - kWallThick * 0.5f});

    const float pitch = std::max(p_.bayPitch, kSlotWidth * p_.slotScaleX + 0.6f);
    const bool eastRow = eastRow_;
    const bool westRow = westRow_;
    // Top row, nose toward the far kerb.
    const float topZ = lot_.maxZ - 1.0f - depth_ * 0.5f;
    // The far row keeps clear of the side rows and of the side kerbs, so its end bays can be
    // swung into as easily as the middle ones.
    const float topWest = lot_.minX + (westRow ? depth_ + 2.0f : 5.0f);
    const float topEast = lot_.maxX - (eastRow ? depth_ + 2.0f : 5.0f);
    AddRow(BayRow::Top, 0.0f, {topWest, topZ}, {topEast, topZ}, pitch);
    const float sideTop = lot_.maxZ - depth_ - 3.0f;
    // Side rows start clear of the way in, so the bus has room to turn in the lot first.
    const float sideBottom = lot_.minZ + 8.0f;
    if (eastRow && sideTop - sideBottom >= pitch) {
      const float x = lot_.maxX - 1.0f - depth_ * 0.5f;
      AddRow(BayRow::East, 90.0f, {x, sideBottom}, {x, sideTop}, pitch);
    }
    if (westRow && sideTop - sideBottom >= pitch) {
      const float x = lot_.minX + 1.0f + depth_ * 0.5f;
      AddRow(BayRow::West, 270.0f, {x, sideBottom}, {x, sideTop}, pitch);
    }
    pitch_ = pitch;
  }
  void AddRow(BayRow row, float outward, glm::vec2 from, glm::vec2 to, float pitch) {
    const float length = glm::length(to - from);
    const int count = static_cast<int>(std::floor(length / pitch));
    if (count <= 0) return;
    const glm::vec2 dir = (to - from) / length;
    const float slack = (length - pitch * static_cast<float>(count)) * 0.5f;
    const std::size_t first = bays_.size();
    for (int k = 0; k < count; ++k) {
      Bay bay;
      bay.centre = Snap(from + dir * (slack + pitch * (static_cast<float>(k) + 0.5f)));
      bay.row = row;
      bay.outward = outward;
      bays_.push_back(bay);
    }
    // Painted separators between and at the ends of the bays.
    const float lineYaw = row == BayRow::Top ? 90.0f : 0.0f;
    for (int k = 0; k <= count; ++k) {
      const glm::vec2 c = Snap(from + dir * (slack + pitch * static_cast<float>(k)));
      b_.Plane("Line", At(c), lineYaw, {Snap(depth_ / 10.0f), 1.0f, 0.6f});
    }
    (void)first;
  }

  // Where the bus lines up in front of a bay.
  glm::vec2 Approach(const Bay& bay) const {
    const float reach = depth_ * 0.5f + 9.0f;
    switch (bay.row) {
      case BayRow::Top: return {bay.centre.x, bay.centre.y - reach};
      case BayRow::East: return {bay.centre.x - reach, bay.centre.y};
      case BayRow::West: return {bay.centre.x + reach, bay.centre.y};
    }
    return bay.centre;
  }
  // The way from the lot's entrance to the front of a bay: up the entrance lane, then across.
  std::vector<glm::vec2> LotRoute(glm::vec2 from, const Bay& bay) const {
    const glm::vec2 front = Approach(bay);
    std::vector<glm::vec2> route{from};
    if (bay.row == BayRow::Top) {
      route.push_back({from.x, front.y});
    } else {
      route.push_back({from.x, bay.centre.y});
    }
    route.push_back(front);
    return route;
  }
  // The way from the start to the lot's entrance lane.
  std::vector<glm::vec2> EntryRoute() const {
    std::vector<glm::vec2> route{start_, {start_.x, -8.0f}};
    if (c_ >= 1) {
      route.push_back({start_.x + 9.0f, kLaneSouth});
      route.push_back({ex_ - 9.0f, kLaneSouth});
    }
    route.push_back({routeX_, kRoadHalf + 4.0f});
    route.push_back({routeX_, lot_.minZ + 10.0f});
    return route;
  }

  // ---- missions ----------------------------------------------------------------------
  int PickBay(std::optional<BayRow> row) {
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(bays_.size()); ++i) {
      if (bays_[i].used) continue;
      if (row && bays_[i].row != *row) continue;
      // Keep a gap between two mission bays, so each has room to be driven into.
      bool nearMission = false;
      for (const Mission& m : missions_) {
        if (m.kind == Mission::Park && glm::length(bays_[m.bay].centre - bays_[i].centre) < pitch_ * 1.5f) nearMission = true;
      }
      if (!nearMission) free.push_back(i);
    }
    if (free.empty()) return -1;
    return free[static_cast<std::size_t>(rng_.Int(0, static_cast<int>(free.size()) - 1))];
  }

  int NearestBay(BayRow row, glm::vec2 to) const {
    int best = -1;
    for (int i = 0; i < static_cast<int>(bays_.size()); ++i) {
      if (bays_[i].row != row) continue;
      if (best < 0 || glm::length(bays_[i].centre - to) < glm::length(bays_[best].centre - to)) best = i;
    }
    return best;
  }

  // The four lessons: forward into a wide bay; back straight into one; steer into a side bay;
  // drive past a side bay and back into it.
  void PlanTutorial() {
    Mission m;
    m.kind = Mission::Park;
    m.directed = true;
    const bool side = p_.tutorial >= 3;
    m.bay = side ? NearestBay(BayRow::East, {0.0f, p_.tutorial == 3 ? 38.0f : 30.0f})
                 : NearestBay(BayRow::Top, {routeX_, 0.0f});
    if (m.bay < 0) return;
    Bay& bay = bays_[m.bay];
    bay.used = true;
    m.position = bay.centre;
    m.yaw = NormalizeYaw(bay.outward + (p_.tutorial == 2 || p_.tutorial == 4 ? 180.0f : 0.0f));
    if (p_.tutorial == 2) {
      m.route = {start_, {routeX_, bay.centre.y - depth_ * 0.5f - 2.0f}};
    } else {
      m.route = EntryRoute();
      const std::vector<glm::vec2> inLot = LotRoute(m.route.back(), bay);
      m.route.insert(m.route.end(), inLot.begin() + 1, inLot.end());
      // Backing in: the bus first drives on past the bay.
      if (p_.tutorial == 4) m.route.push_back(Approach(bay) + glm::vec2(0.0f, 12.0f));
    }
    missions_.push_back(m);
    const char* lesson[] = {"", "forward into a wide bay", "reverse into a bay", "steer into a side bay",
                            "drive past and back into a side bay"};
    summary_ += std::string(", tutorial: ") + lesson[p_.tutorial];
  }

  void PlanMissions() {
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
      const float x = Snap(streetFrom_ + (streetTo_ - streetFrom_) * (k + 1.0f) / (crossings + 1.0f));
      m.position = {x, 0.0f};
      m.yaw = 90.0f;
      m.route = {start_, {start_.x, -8.0f}, {start_.x + 9.0f, kLaneSouth}, {x, kLaneSouth}};
      missions_.push_back(m);
    }
    glm::vec2 from = entry.back();
    std::vector<glm::vec2> lead = entry;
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
        for (const Bay& bay : bays_) {
          if (bay.row != last && !bay.used) row = bay.row;
        }
      }
      int bay = PickBay(row);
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

  // ---- clearance ---------------------------------------------------------------------
  bool Clear(const Box& box, float margin) const {
    for (const Box& s : solids_) {
      if (s.Overlaps(box, margin)) return false;
    }
    return true;
  }
  float RouteDistance(glm::vec2 p) const {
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
  float RouteDistanceOfBox(const Box& box) const {
    float best = std::numeric_limits<float>::max();
    for (float t = 0.0f; t <= 1.0f; t += 0.1f) {
      for (float s = 0.0f; s <= 1.0f; s += 0.5f) {
        best = std::min(best, RouteDistance(glm::vec2{box.minX + (box.maxX - box.minX) * t, box.minZ + (box.maxZ - box.minZ) * s}));
      }
    }
    return best;
  }
  bool InsideLot(const Box& box) const {
    return box.minX >= lot_.minX && box.maxX <= lot_.maxX && box.minZ >= lot_.minZ && box.maxZ <= lot_.maxZ;
  }
  bool ClearOfBays(const Box& box) const {
    for (const Bay& bay : bays_) {
      if (Footprint(bay.centre, pitch_, depth_ + 2.0f, bay.outward).Overlaps(box)) return false;
    }
    return true;
  }

  // ---- traffic -----------------------------------------------------------------------
  void Traffic() {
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

  // ---- pickups -----------------------------------------------------------------------
  // Points along the missions' routes, clear of everything solid, in route order.
  std::vector<glm::vec2> RoutePoints(float spacing, std::size_t* firstMissionPoints = nullptr) const {
    std::vector<glm::vec2> points;
    for (std::size_t k = 0; k < missions_.size(); ++k) {
      const Mission& m = missions_[k];
      if (firstMissionPoints != nullptr && k == 1) *firstMissionPoints = points.size();
      for (std::size_t i = 1; i < m.route.size(); ++i) {
        const glm::vec2 a = m.route[i - 1], d = m.route[i] - a;
        const float len = glm::length(d);
        for (float t = 5.0f; t < len - 4.0f; t += spacing) {
          const glm::vec2 p = Snap(a + d * (t / len));
          if (p.y < -8.0f) continue;  // not in the gateway
          bool clear = true;
          for (const Box& s : solids_) clear &= s.Distance(p) > 3.0f;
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

  void Pickups() {
    std::size_t firstPoints = std::numeric_limits<std::size_t>::max();
    std::vector<glm::vec2> points = RoutePoints(5.0f, &firstPoints);
    if (points.empty()) points.push_back(Snap(glm::vec2(routeX_, lot_.minZ + 6.0f)));
    firstPoints = std::clamp<std::size_t>(firstPoints, 1, points.size());
    // The star sits about two thirds of the way to the first mission, where every driver
    // passes before anything is done; coins spread over the rest in order.
    const std::size_t starAt = std::min(firstPoints - 1, firstPoints * 2 / 3);
    items_.push_back({"Item_Star", points[starAt]});
    std::vector<glm::vec2> rest;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i != starAt) rest.push_back(points[i]);
    }
    const int coins = std::clamp(p_.coins, 0, 31);
    int placed = 0;
    if (!rest.empty()) {
      const float step = static_cast<float>(rest.size()) / static_cast<float>(std::max(coins, 1));
      for (int k = 0; k < coins && static_cast<std::size_t>(k * step) < rest.size(); ++k) {
        const glm::vec2 p = rest[static_cast<std::size_t>(static_cast<float>(k) * step)];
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

  // ---- decoration --------------------------------------------------------------------
  void Decor() {
    // Signs on the south pavement, a billboard over the street where the lot leaves room.
    for (float x = start_.x + 16.0f; x < xEnd_ - 4.0f; x += 24.0f) b_.Object("Sign", {Snap(x), 0, -15.5f}, 0.0f);
    for (int i = 0; i < a_; ++i) b_.Object("Billboard", {kTile * i, 0, 15.5f}, 0.0f);
    if (p_.depot) {
      // A depot keeps its cones stacked in the corners.
      for (const glm::vec2 corner : {glm::vec2(lot_.minX + 1.2f, lot_.maxZ - 1.2f), glm::vec2(lot_.maxX - 1.2f, lot_.maxZ - 1.2f)}) {
        const Box area = Footprint(corner, 2.0f, 2.0f, 0.0f);
        if (!ClearOfBays(area)) continue;
        b_.Object("Cone", At(Snap(corner)));
      }
    }
    // Cones fencing the lot's free west strip.
    if (W_ >= 1) {
      for (float z = lot_.minZ + 3.0f; z < lot_.maxZ - 3.0f; z += 6.0f) {
        const glm::vec2 p = Snap(glm::vec2(lot_.minX + 0.8f, z));
        const Box area = Footprint(p, 0.8f, 0.8f, 0.0f);
        if (!ClearOfBays(area) || !Clear(area, 0.5f) || RouteDistance(p) < 6.0f) continue;
        cones_.push_back(p);
        Solid(area);
      }
    }
  }

  // ---- writing -----------------------------------------------------------------------
  void Emit() {
    b_.Player(At(start_), startYaw_);
    for (const glm::vec2& p : cones_) b_.Object("Cone", At(p));
    for (const auto& [c, yaw] : parkedBuses_) b_.Object("Bus_01", At(c), yaw);
    for (const Item& it : items_) b_.Object(it.templateName, At(it.position));
    const glm::vec3 slotScale(Snap(p_.slotScaleX), 1.0f, Snap(p_.slotScaleZ));
    for (std::size_t k = 0; k < missions_.size(); ++k) {
      const Mission& m = missions_[k];
      EmitArrows(m, k);
      if (m.kind == Mission::Cross) {
        b_.Mission("Crossing", At(m.position), m.yaw, {2.0f, 1.0f, 1.0f});
      } else {
        b_.Mission(m.directed ? "ParkingArea" : "ParkingAreaFree", At(m.position), m.yaw, slotScale);
      }
    }
  }
  // Arrows along the way to a mission, at its turns, pointing where the bus goes next.
  void EmitArrows(const Mission& m, std::size_t index) {
    const int want = std::clamp(p_.arrowsPerMission, 0, 4);
    if (want == 0 || m.route.size() < 2) return;
    std::vector<std::pair<glm::vec2, float>> marks;
    for (std::size_t i = 1; i + 1 < m.route.size(); ++i) {
      if (m.route[i].y < -8.5f) continue;
      marks.push_back({m.route[i], YawOf(m.route[i], m.route[i + 1])});
    }
    if (marks.empty()) {
      const glm::vec2 mid = (m.route.front() + m.route.back()) * 0.5f;
      marks.push_back({mid, YawOf(m.route.front(), m.route.back())});
    }
    // The last few turns before the mission: the ones the driver needs.
    const std::size_t skip = marks.size() > static_cast<std::size_t>(want) ? marks.size() - want : 0;
    for (std::size_t i = skip; i < marks.size(); ++i) {
      b_.Mission("ArrowMObject", At(Snap(marks[i].first)), std::round(marks[i].second));
    }
    (void)index;
  }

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

std::uint64_t SeedOf(std::uint64_t kind, int number) {
  return kind * 1000003ull + static_cast<std::uint64_t>(number) * 7919ull + 0x5EEDull;
}

}  // namespace

// Stages whose first draw the autopilot could not prove playable (a bay it could not reach
// without touching its neighbours): they take the second draw of their seed.
bool TakesSecondDraw(int stage) { return stage == 267 || stage == 285; }

SiteParams StageParams(int stage) {
  SiteParams p;
  stage = std::clamp(stage, 1, 400);
  p.seed = TakesSecondDraw(stage) ? SeedOf(1, stage) ^ 0x5EC0DD7A11ull : SeedOf(1, stage);
  Rng rng(p.seed ^ 0xD1FFull);
  const float d = std::clamp((static_cast<float>(stage) - 5.0f) / 395.0f, 0.0f, 1.0f);
  p.difficulty = d;
  p.streetTiles = 1 + rng.Int(0, std::min(3, 1 + static_cast<int>(d * 3.0f)));
  p.lotColumns = 1 + rng.Int(0, std::min(p.streetTiles - 1, d < 0.2f ? 0 : (d < 0.6f ? 1 : 2)));
  p.lotRows = (d > 0.3f && rng.Chance(0.4f)) ? 2 : 1;
  const int most = std::clamp(1 + static_cast<int>(d * 6.0f + 0.3f), 1, 5);
  p.missions = rng.Int(std::max(1, most - 2), most);
  // Several tasks need room to turn between them: the lot grows with the number of missions.
  const int tiles = p.missions >= 4 ? 3 : (p.missions >= 3 ? 2 : 1);
  while (p.lotColumns * p.lotRows < tiles) {
    if (p.lotRows < 2 && (p.lotColumns >= p.streetTiles || p.lotColumns > p.lotRows)) {
      ++p.lotRows;
    } else if (p.lotColumns < p.streetTiles) {
      ++p.lotColumns;
    } else {
      ++p.streetTiles;
    }
  }
  p.slotScaleX = 1.5f - 0.35f * d;
  p.slotScaleZ = 1.2f - 0.12f * d;
  p.bayPitch = 7.2f - 1.8f * d;
  p.parkedFill = stage < 8 ? 0.0f : std::min(0.85f, 0.15f + 0.7f * d);
  p.directedShare = stage < 6 ? 0.0f : 0.3f + 0.6f * d;
  p.reverseShare = 0.25f + 0.5f * d;
  p.coins = 2 + rng.Int(0, 2 + static_cast<int>(d * 2.0f));
  p.life = stage >= 6 && rng.Chance(0.35f);
  p.arrowsPerMission = rng.Int(1, 3);
  p.bumps = stage >= 15 ? rng.Int(0, 1 + static_cast<int>(d * 2.0f)) : 0;
  p.gate = stage >= 25 && rng.Chance(0.5f);
  p.cart = stage >= 40 && rng.Chance(0.3f + 0.5f * d);
  p.patrolCar = stage >= 100 && rng.Chance(0.35f);
  p.sensorCar = stage >= 180 && rng.Chance(0.35f);
  p.highway = stage >= 10 && rng.Chance(0.5f);
  p.depot = rng.Chance(0.5f);
  p.mirror = rng.Chance(0.5f);
  return p;
}

SiteParams RaceMapParams(int mapNumber) {
  SiteParams p;
  mapNumber = std::clamp(mapNumber, 1, 30);
  p.seed = SeedOf(2, mapNumber);
  Rng rng(p.seed ^ 0xACEull);
  // A race is short: a lot just across the street from the gate and one bay to reach first,
  // so the drive takes well under the 60.9 s of a race even for a careful driver. The maps
  // differ in the bay (far row or side row, either way, nose in or backed in), the parked
  // buses round it, bumps and the gate.
  const float d = 0.15f + 0.35f * static_cast<float>(mapNumber - 1) / 29.0f;
  p.difficulty = d;
  p.streetTiles = 1;
  p.lotColumns = 1;
  p.lotRows = 1;
  p.entranceColumn = 0;
  p.missions = 1;
  p.slotScaleX = 1.45f - 0.3f * d;
  p.slotScaleZ = 1.15f;
  p.bayPitch = 6.8f - 1.5f * d;
  p.parkedFill = 0.2f + 0.5f * d;
  p.directedShare = 0.3f + 0.4f * d;
  p.reverseShare = 0.3f;
  p.coins = 3;
  p.arrowsPerMission = 2;
  p.bumps = rng.Int(0, 1);
  p.gate = rng.Chance(0.4f);
  p.highway = true;
  p.depot = rng.Chance(0.5f);
  p.mirror = rng.Chance(0.5f);
  return p;
}

SiteParams ChallengeParams() {
  SiteParams p;
  p.seed = SeedOf(3, 1);
  p.difficulty = 0.4f;
  p.streetTiles = 2;
  p.lotColumns = 2;
  p.lotRows = 1;
  p.entranceColumn = 1;
  p.missions = 5;
  p.independentMissions = true;
  p.slotScaleX = 1.3f;
  p.slotScaleZ = 1.15f;
  p.bayPitch = 6.0f;
  p.parkedFill = 0.4f;
  p.directedShare = 0.6f;
  p.reverseShare = 0.4f;
  p.coins = 5;
  p.arrowsPerMission = 2;
  p.bumps = 1;
  p.highway = true;
  p.depot = true;
  return p;
}

GeneratedMap GenerateSite(const SiteParams& params) { return SiteBuilder(params).Build(); }

GeneratedMap GenerateStage(int stage) {
  SiteParams p;
  if (stage >= 1 && stage <= 4) {
    p.seed = SeedOf(1, stage);
    p.tutorial = stage;
    p.missions = 1;
    p.slotScaleX = stage == 1 ? 1.6f : 1.5f;
    p.slotScaleZ = 1.25f;
    p.coins = 2 + (stage >= 3 ? 1 : 0);
    p.arrowsPerMission = stage == 1 ? 1 : 2;
    p.bayPitch = 8.0f;
  } else {
    p = StageParams(stage);
  }
  GeneratedMap out = GenerateSite(p);
  out.summary = "stage " + std::to_string(stage) + ": " + out.summary;
  return out;
}

GeneratedMap GenerateRaceMap(int mapNumber) {
  GeneratedMap out = GenerateSite(RaceMapParams(mapNumber));
  out.summary = MapFileStem(game::GameMode::GM_MULTI, mapNumber) + ": " + out.summary;
  return out;
}
GeneratedMap GenerateChallenge() {
  GeneratedMap out = GenerateSite(ChallengeParams());
  out.summary = "challenge: " + out.summary;
  return out;
}

std::string MapFileStem(game::GameMode gm, int number) {
  const std::string path = game::StageMapPath(gm, number);
  return path.substr(path.rfind('/') + 1);
}

}  // namespace dm::stagegen
