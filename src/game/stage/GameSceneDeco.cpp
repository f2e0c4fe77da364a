// The decoration round the edge of the ground: holes in the ground are filled, every empty
// cell beside the ground gets a kerb piece matching where the ground lies, the first cell
// with ground only on its +z side gets the entrance gate with a highway running past it,
// and the cells at outer corners get corner pieces.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "game/stage/GameScene.h"

namespace dm::game {

const std::array<DecoRow, 16> kEdgeTable = {{
    {"deco_3", 0.0f},      // 0
    {"deco_a", 180.0f},    // 1: ground on -z
    {"deco_a", 270.0f},    // 2: ground on -x
    {"deco_2", 270.0f},    // 3
    {"deco_gate", 180.0f}, // 4: ground on +z
    {"deco_3", 0.0f},      // 5
    {"deco_2", 0.0f},      // 6
    {"deco_3", 0.0f},      // 7
    {"deco_a", 90.0f},     // 8: ground on +x
    {"deco_2", 180.0f},    // 9
    {"deco_3", 0.0f},      // 10
    {"deco_3", 0.0f},      // 11
    {"deco_2", 90.0f},     // 12
    {"deco_3", 0.0f},      // 13
    {"deco_3", 0.0f},      // 14
    {"deco_3", 0.0f},      // 15
}};

const std::array<DecoRow, 16> kCornerTable = {{
    {"deco_side2", 0.0f},   // 0
    {"deco_corner", 90.0f}, // 1
    {"deco_corner", 180.0f},// 2
    {"deco_side2", 0.0f},   // 3
    {"", 180.0f},           // 4
    {"deco_side2", 0.0f},   // 5
    {"deco_side2", 0.0f},   // 6
    {"deco_side2", 0.0f},   // 7
    {"deco_side2", 0.0f},   // 8
    {"", 180.0f},           // 9
    {"deco_side2", 0.0f},   // 10
    {"deco_side2", 0.0f},   // 11
    {"deco_side2", 0.0f},   // 12
    {"deco_side2", 0.0f},   // 13
    {"deco_side2", 0.0f},   // 14
    {"deco_side2", 0.0f},   // 15
}};

std::array<float, kHighwayPieceCount> HighwayOffsets() {
  std::array<float, kHighwayPieceCount> offsets{};
  int n = 0;
  for (int x = -400; x <= 360; x += kGroundGrid) {
    if (x != 0) offsets[static_cast<std::size_t>(n++)] = static_cast<float>(x);
  }
  return offsets;
}

namespace {

using CellKey = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
CellKey Key(const GroundCell& c) { return {c.x, c.y, c.z}; }
GroundCell Add(const GroundCell& a, const GroundCell& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// Bit masks per cell, remembering the order in which cells first got a bit.
struct MaskList {
  std::vector<std::pair<GroundCell, int>> cells;
  std::map<CellKey, std::size_t> index;
  bool Has(const GroundCell& c) const { return index.count(Key(c)) > 0; }
  void SetBit(const GroundCell& c, int bit) {
    auto [it, added] = index.try_emplace(Key(c), cells.size());
    if (added) cells.push_back({c, 0});
    cells[it->second].second |= 1 << bit;
  }
};

}  // namespace

DecoPlan PlanGroundDecoration(std::vector<GroundCell> ground, const std::function<int()>& pickDecoA) {
  DecoPlan plan;
  std::set<CellKey> inGround;
  for (const GroundCell& g : ground) inGround.insert(Key(g));

  // Holes: empty cells with ground on three or four sides count as ground.
  std::vector<GroundCell> candidates;
  std::map<CellKey, int> count;
  for (const GroundCell& g : ground) {
    for (const GroundCell& offset : kSideOffsets) {
      const GroundCell c = Add(g, offset);
      if (inGround.count(Key(c)) > 0) continue;
      if (count[Key(c)]++ == 0) candidates.push_back(c);
    }
  }
  std::set<CellKey> holes;
  for (const GroundCell& c : candidates) {
    if (count[Key(c)] >= 3) {
      holes.insert(Key(c));
      plan.holes.push_back(c);
      ground.push_back(c);
      inGround.insert(Key(c));
    }
  }

  MaskList edges;
  for (const GroundCell& g : ground) {
    for (int i = 0; i < 4; ++i) {
      const GroundCell c = Add(g, kSideOffsets[static_cast<std::size_t>(i)]);
      if (inGround.count(Key(c)) == 0 && holes.count(Key(c)) == 0) edges.SetBit(c, i);
    }
  }
  MaskList corners;
  for (const GroundCell& g : ground) {
    for (int i = 0; i < 4; ++i) {
      const GroundCell c = Add(g, kDiagonalOffsets[static_cast<std::size_t>(i)]);
      if (inGround.count(Key(c)) == 0 && holes.count(Key(c)) == 0 && !edges.Has(c)) corners.SetBit(c, i);
    }
  }

  for (const GroundCell& h : plan.holes) plan.placements.push_back({"deco_3", h.position(), 0.0f, true});

  static constexpr const char* kDecoA[] = {"deco_a", "deco_b", "deco_c"};
  bool gatePlaced = false;
  for (const auto& [cell, mask] : edges.cells) {
    const DecoRow& row = kEdgeTable[static_cast<std::size_t>(mask)];
    const std::string name = row.templateName;
    if (name == "deco_a") {
      const int pick = pickDecoA ? std::clamp(pickDecoA(), 0, 2) : 0;
      plan.placements.push_back({kDecoA[pick], cell.position(), row.yAngle, false});
    } else if (name == "deco_gate") {
      // One way in: the first such cell gets the gate and the highway past it.
      if (gatePlaced) continue;
      gatePlaced = true;
      for (const float offset : HighwayOffsets()) {
        plan.placements.push_back({"deco_highway", cell.position() + glm::vec3(offset, 0.0f, 0.0f), row.yAngle, false});
      }
      plan.placements.push_back({"deco_gate", cell.position(), row.yAngle, false});
    } else {
      plan.placements.push_back({name, cell.position(), row.yAngle, false});
    }
  }
  for (const auto& [cell, mask] : corners.cells) {
    const DecoRow& row = kCornerTable[static_cast<std::size_t>(mask)];
    if (row.templateName[0] == '\0') continue;
    plan.placements.push_back({row.templateName, cell.position(), row.yAngle, false});
  }
  return plan;
}

}  // namespace dm::game
