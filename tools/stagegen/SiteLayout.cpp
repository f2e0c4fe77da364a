#include "SiteBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

namespace dm::stagegen {

void SiteBuilder::Shape() {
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
  std::snprintf(line, sizeof line, "%s, street %d, lot %dx%d (way in %d)", SiteKindName(p_.site), L_, W_, R_, c_);
  summary_ = line;
}

void SiteBuilder::Ground() {
  // The first tile is the one the bus starts on: the gate and the highway lie south of it.
  for (int i = 0; i < L_; ++i) b_.Plane("Ground", {kTile * i, 0, 0});
  for (int j = 1; j <= R_; ++j) {
    for (int i = a_; i < L_; ++i) b_.Plane("Ground", {kTile * i, 0, kTile * j});
  }
}

// A kerb wall from a to b along x or z, in pieces of at most 10 m.
void SiteBuilder::WallLine(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = b - a;
  const float length = glm::length(d);
  if (length < 0.5f) return;
  const int pieces = static_cast<int>(std::ceil(length / 10.0f - 1e-4f));
  const float piece = length / static_cast<float>(pieces);
  const bool alongZ = std::fabs(d.y) > std::fabs(d.x);
  for (int k = 0; k < pieces; ++k) {
    const glm::vec2 c = Snap(a + d * ((static_cast<float>(k) + 0.5f) / static_cast<float>(pieces)));
    b_.Plane(KerbTemplate(), At(c), alongZ ? 90.0f : 0.0f, {Snap(piece / 10.0f), 1.0f, 1.0f});
    Solid(Footprint(c, piece, kWallThick, alongZ ? 90.0f : 0.0f));
  }
}

// Walls along x from x0 to x1 at z, leaving the openings [lo, hi].
void SiteBuilder::WallRow(float z, float x0, float x1, std::vector<std::pair<float, float>> gaps) {
  std::sort(gaps.begin(), gaps.end());
  float x = x0;
  for (const auto& [lo, hi] : gaps) {
    if (lo > x) WallLine({x, z}, {std::min(lo, x1), z});
    x = std::max(x, hi);
  }
  if (x < x1) WallLine({x, z}, {x1, z});
}

void SiteBuilder::Street() {
  const float zs = -kRoadHalf - kWallThick * 0.5f, zn = kRoadHalf + kWallThick * 0.5f;
  WallRow(zs, -kHalfTile, xEnd_, {{start_.x - 8.0f, start_.x + 10.0f}});
  WallRow(zn, -kHalfTile, xEnd_, {{ex_ - kRoadHalf, ex_ + kRoadHalf}});
  WallLine({-kHalfTile + kWallInset, -kRoadHalf}, {-kHalfTile + kWallInset, kRoadHalf});
  WallLine({xEnd_ - kWallInset, -kRoadHalf}, {xEnd_ - kWallInset, kRoadHalf});
  // The closed west end.
  const float westX = -kHalfTile + 3.0f;
  for (const float z : {-6.0f, 0.0f, 6.0f}) {
    b_.Object(ClosureTemplate(), {westX, 0, z}, 90.0f);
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

bool SiteBuilder::HasStreetRun() const { return c_ >= 1 && streetTo_ - streetFrom_ >= 10.0f; }

void SiteBuilder::Lot() {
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

void SiteBuilder::AddRow(BayRow row, float outward, glm::vec2 from, glm::vec2 to, float pitch) {
  const float length = glm::length(to - from);
  const int count = static_cast<int>(std::floor(length / pitch));
  if (count <= 0) return;
  const glm::vec2 dir = (to - from) / length;
  const float slack = (length - pitch * static_cast<float>(count)) * 0.5f;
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
}

// Where the bus lines up in front of a bay.
glm::vec2 SiteBuilder::Approach(const Bay& bay) const {
  const float reach = depth_ * 0.5f + 9.0f;
  switch (bay.row) {
    case BayRow::Top: return {bay.centre.x, bay.centre.y - reach};
    case BayRow::East: return {bay.centre.x - reach, bay.centre.y};
    case BayRow::West: return {bay.centre.x + reach, bay.centre.y};
  }
  return bay.centre;
}

// The way from the lot's entrance to the front of a bay: up the entrance lane, then across.
std::vector<glm::vec2> SiteBuilder::LotRoute(glm::vec2 from, const Bay& bay) const {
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
std::vector<glm::vec2> SiteBuilder::EntryRoute() const {
  std::vector<glm::vec2> route{start_, {start_.x, -8.0f}};
  if (c_ >= 1) {
    route.push_back({start_.x + 9.0f, kLaneSouth});
    route.push_back({ex_ - 9.0f, kLaneSouth});
  }
  route.push_back({routeX_, kRoadHalf + 4.0f});
  route.push_back({routeX_, lot_.minZ + 10.0f});
  return route;
}

void SiteBuilder::Decor() {
  // Signs on the south pavement, a billboard over the street where the lot leaves room.
  std::vector<float> signsX;
  if (HasSigns()) {
    for (float x = start_.x + 16.0f; x < xEnd_ - 4.0f; x += 24.0f) {
      b_.Object("Sign", {Snap(x), 0, -15.5f}, 0.0f);
      signsX.push_back(Snap(x));
    }
  }
  if (HasBillboards()) {
    for (int i = 0; i < a_; ++i) b_.Object("Billboard", {kTile * i, 0, 15.5f}, 0.0f);
  }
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
  DressPavements(signsX);
}

}  // namespace dm::stagegen
