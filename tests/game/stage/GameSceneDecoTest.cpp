// The decoration plan round the ground: holes, edge and corner pieces from the tables, and
// the one gate with its highway.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/stage/GameScene.h"

namespace dm::game {
namespace {

std::vector<GroundCell> Cells(std::initializer_list<std::pair<int, int>> xz) {
  std::vector<GroundCell> out;
  for (const auto& [x, z] : xz) out.push_back({x, 0, z});
  return out;
}

const DecoPlacement* At(const DecoPlan& plan, float x, float z) {
  for (const DecoPlacement& p : plan.placements) {
    if (p.position.x == x && p.position.z == z && p.templateName != "deco_highway") return &p;
  }
  return nullptr;
}

int Count(const DecoPlan& plan, const std::string& name) {
  int n = 0;
  for (const DecoPlacement& p : plan.placements) n += p.templateName == name ? 1 : 0;
  return n;
}

int PickFirst() { return 0; }

TEST(GameSceneDecoTest, SingleTileGetsEveryEdgeAndCornerFromTheTables) {
  const DecoPlan plan = PlanGroundDecoration(Cells({{0, 0}}), PickFirst);
  struct Expect {
    float x, z;
    const char* name;
    float yAngle;
  };
  // Sides: ground on -z (mask 1), -x (2), +z (4: the gate), +x (8). Diagonals: mask 1 at
  // (-40, 40) and mask 2 at (40, 40) are corners; mask 4 at (40, -40) stays bare; mask 8 at
  // (-40, -40) is a side piece.
  const Expect expected[] = {
      {0, 40, "deco_a", 180},   {40, 0, "deco_a", 270},       {0, -40, "deco_gate", 180},
      {-40, 0, "deco_a", 90},   {-40, 40, "deco_corner", 90}, {40, 40, "deco_corner", 180},
      {-40, -40, "deco_side2", 0},
  };
  for (const Expect& e : expected) {
    const DecoPlacement* p = At(plan, e.x, e.z);
    ASSERT_NE(p, nullptr) << e.x << "," << e.z;
    EXPECT_EQ(p->templateName, e.name) << e.x << "," << e.z;
    EXPECT_FLOAT_EQ(p->yAngle, e.yAngle) << e.x << "," << e.z;
  }
  EXPECT_EQ(At(plan, 40, -40), nullptr) << "a corner of mask 4 gets nothing";
  EXPECT_TRUE(plan.holes.empty());
}

TEST(GameSceneDecoTest, InnerCornersTakeTheTwoSidedPiece) {
  // An L: the cell (40, 40) has ground on its -z and -x sides (mask 3).
  const DecoPlan plan = PlanGroundDecoration(Cells({{0, 0}, {40, 0}, {0, 40}}), PickFirst);
  const DecoPlacement* inner = At(plan, 40, 40);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->templateName, "deco_2");
  EXPECT_FLOAT_EQ(inner->yAngle, 270.0f);
}

TEST(GameSceneDecoTest, DecoAVariantsAreDrawnForStraightEdges) {
  for (int pick = 0; pick < 3; ++pick) {
    const DecoPlan plan = PlanGroundDecoration(Cells({{0, 0}}), [pick] { return pick; });
    const std::string expected = std::string("deco_") + "abc"[pick];
    EXPECT_EQ(Count(plan, expected), 3) << expected;
  }
}

TEST(GameSceneDecoTest, AnEmptyCellWithGroundOnThreeSidesIsAHole) {
  // Ground left, right and below (0, 0); above it is open.
  const DecoPlan plan = PlanGroundDecoration(Cells({{-40, 0}, {40, 0}, {0, -40}}), PickFirst);
  ASSERT_EQ(plan.holes.size(), 1u);
  EXPECT_EQ(plan.holes[0], (GroundCell{0, 0, 0}));
  const DecoPlacement* hole = At(plan, 0, 0);
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(hole->templateName, "deco_3");
  EXPECT_TRUE(hole->keepTemplateRotation);
  // The hole counts as ground: the cell above it is a straight edge with ground on its -z
  // side, where it would otherwise have been a corner.
  const DecoPlacement* above = At(plan, 0, 40);
  ASSERT_NE(above, nullptr);
  EXPECT_EQ(above->templateName, "deco_a");
  EXPECT_FLOAT_EQ(above->yAngle, 180.0f);
  // Two sides are not a hole.
  EXPECT_TRUE(PlanGroundDecoration(Cells({{-40, 0}, {40, 0}}), PickFirst).holes.empty());
}

TEST(GameSceneDecoTest, OnlyTheFirstGateCellGetsTheGateAndItsNineteenHighwayPieces) {
  // A row of three tiles: all three cells below it have ground only on their +z side.
  const DecoPlan plan = PlanGroundDecoration(Cells({{0, 0}, {40, 0}, {80, 0}}), PickFirst);
  EXPECT_EQ(Count(plan, "deco_gate"), 1);
  ASSERT_EQ(Count(plan, "deco_highway"), kHighwayPieceCount);
  std::vector<float> xs;
  for (const DecoPlacement& p : plan.placements) {
    if (p.templateName != "deco_highway") continue;
    EXPECT_FLOAT_EQ(p.position.z, -40.0f);
    EXPECT_FLOAT_EQ(p.yAngle, 180.0f);
    xs.push_back(p.position.x);
  }
  std::vector<float> expected;
  for (int x = -400; x <= 360; x += 40) {
    if (x != 0) expected.push_back(static_cast<float>(x));
  }
  EXPECT_EQ(xs, expected);
  const DecoPlacement* gate = At(plan, 0, -40);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->templateName, "deco_gate");
  EXPECT_EQ(At(plan, 40, -40), nullptr);
  EXPECT_EQ(At(plan, 80, -40), nullptr);
}

TEST(GameSceneDecoTest, NoGroundNoDecoration) {
  EXPECT_TRUE(PlanGroundDecoration({}, PickFirst).placements.empty());
}

}  // namespace
}  // namespace dm::game
