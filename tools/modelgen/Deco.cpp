// The decoration round the ground and the distant terrain.
//
// Each piece fills one 40 x 40 cell of the ground grid, centred on its origin, and is placed by
// the stage builder at an empty cell beside the ground, turned so that its "ground side" faces
// the ground. In each piece's own frame (before that turn):
//   deco_a, deco_b, deco_c  ground along +z: kerb, a hedge / wall / fence line, trees behind
//   deco_2                  ground along +z and -x (an inside corner): the same, L-shaped
//   deco_3                  ground on three or four sides (a hole in the ground): a kerbed
//                           garden island with a fountain; never turned
//   deco_side2              a free corner or odd cell, never turned: a copse kept to z > 4,
//                           since beside the highway (ground diagonally at +x +z) the highway's
//                           verge passes at z < 4; the hedge turns its +x +z corner
//   deco_corner             the outer corner away from the highway, the ground lying
//                           diagonally at +x +z: the hedge turns the corner, a copse fills it
//   deco_highway            ground along -z: kerb, hedge, verge and guard rail, then the highway
//                           from z -4 to 50: carriageways of four 5.4 m lanes centred at z 0,
//                           5.4, 10.8, 16.2 and 29.4, 34.8, 40.2, 45.6 (the lanes of the traffic
//                           spawner placed at the gate's origin), a median between them
//   deco_gate               the same highway with the way in: a gap in the hedge, two pillars
//                           under an overhead sign 5.6 m up, a closed boom across the entrance
// The pieces share the hedge line 2.5 m from the ground edge, so neighbours join up.
// "Terrain" is centred on the stage's origin: a grass plain 1 km in radius and a ring of low
// hills from 450 m out.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "DecoParts.h"
#include "Palette.h"
#include "Scenery.h"

namespace dm::modelgen {
namespace {

constexpr float kHalf = 20.0f;
constexpr float kHedgeLine = 17.5f;
constexpr float kKerbLine = 19.85f;

// A small deterministic generator for the variety of trees and rocks.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1013904223u) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }

 private:
  std::uint32_t state_;
};

void Grass(Model& m, float x0, float x1, float z0, float z1) {
  m.Plane({(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f}, x1 - x0, z1 - z0, 0, pal::Grass);
}

// A kerb run along x (at z) or along z (at x), 0.3 wide and 0.15 high.
void KerbX(Model& m, float x0, float x1, float z) { m.Box({(x0 + x1) * 0.5f, 0.075f, z}, {x1 - x0, 0.15f, 0.3f}, pal::Kerb); }
void KerbZ(Model& m, float z0, float z1, float x) { m.Box({x, 0.075f, (z0 + z1) * 0.5f}, {0.3f, 0.15f, z1 - z0}, pal::Kerb); }

void HedgeX(Model& m, float x0, float x1, float z) {
  m.Box({(x0 + x1) * 0.5f, 0.55f, z}, {x1 - x0, 1.1f, 1.0f}, pal::Hedge);
  m.Box({(x0 + x1) * 0.5f, 1.13f, z}, {x1 - x0 - 0.1f, 0.1f, 0.86f}, Lighter(pal::Hedge, 0.15f));
}
void HedgeZ(Model& m, float z0, float z1, float x) {
  m.Box({x, 0.55f, (z0 + z1) * 0.5f}, {1.0f, 1.1f, z1 - z0}, pal::Hedge);
  m.Box({x, 1.13f, (z0 + z1) * 0.5f}, {0.86f, 0.1f, z1 - z0 - 0.1f}, Lighter(pal::Hedge, 0.15f));
}

}  // namespace

// Trees, bushes, lamps, benches and shelters are shared with the props of the pavements
// (DecoParts.h).
void Tree(Model& m, const glm::vec3& at, float height, float crown, const Color& leaves) {
  m.Cylinder({at.x, height * 0.3f, at.z}, crown * 0.13f, height * 0.6f, 'y', 6, pal::Trunk);
  m.Solid(Icosahedron({at.x, height - crown, at.z}, {crown, crown * 0.9f, crown}), leaves);
  m.Solid(Icosahedron({at.x + crown * 0.45f, height - crown * 1.5f, at.z - crown * 0.3f}, glm::vec3(crown * 0.65f)),
          Lighter(leaves, 0.12f));
}

void Pine(Model& m, const glm::vec3& at, float height) {
  m.Cylinder({at.x, height * 0.12f, at.z}, height * 0.04f, height * 0.24f, 'y', 6, pal::Trunk);
  const float r = height * 0.24f;
  for (int i = 0; i < 3; ++i) {
    const float y0 = height * (0.18f + 0.24f * i), y1 = y0 + height * (0.42f - 0.04f * i);
    Shape cone = Frustum(7, r * (1.0f - 0.22f * i), 0.0f, y0, std::min(y1, height), 13.0f * i);
    cone.Translate({at.x, 0, at.z});
    m.Solid(std::move(cone), i == 1 ? Lighter(pal::Pine, 0.1f) : pal::Pine);
  }
}

void Bush(Model& m, const glm::vec3& at, float r, const Color& c) {
  m.Solid(Icosahedron({at.x, r * 0.6f, at.z}, {r, r * 0.75f, r}), c);
}

void Rock(Model& m, const glm::vec3& at, float r) {
  m.Solid(Icosahedron({at.x, r * 0.3f, at.z}, {r, r * 0.6f, r * 0.8f}), pal::Rock);
}

// A street lamp whose arm reaches toward `toward` (a unit direction in the ground plane).
void Lamp(Model& m, const glm::vec3& at, const glm::vec2& toward) {
  m.Cylinder({at.x, 2.5f, at.z}, 0.09f, 5.0f, 'y', 8, pal::DarkGrey);
  m.Cylinder({at.x, 0.2f, at.z}, 0.16f, 0.4f, 'y', 8, pal::Charcoal);
  const glm::vec3 tip(at.x + toward.x * 1.2f, 5.05f, at.z + toward.y * 1.2f);
  m.Beam({at.x, 4.95f, at.z}, tip, 0.08f, 0.08f, pal::DarkGrey);
  m.Box(tip + glm::vec3(0, -0.08f, 0), {0.5f, 0.14f, 0.5f}, pal::Charcoal);
  m.Box(tip + glm::vec3(0, -0.16f, 0), {0.38f, 0.03f, 0.38f}, pal::Headlight);
}

// A park bench facing `yaw` (0: facing +z).
void Bench(Model& m, const glm::vec3& at, float yaw) {
  const float c = std::cos(glm::radians(yaw)), s = std::sin(glm::radians(yaw));
  auto local = [&](float x, float y, float z) { return glm::vec3(at.x + x * c + z * s, y, at.z - x * s + z * c); };
  m.Box(local(0, 0.45f, 0), {1.8f, 0.08f, 0.5f}, {0, yaw, 0}, pal::Wood);
  m.Box(local(0, 0.78f, -0.24f), {1.8f, 0.4f, 0.06f}, {0, yaw, 0}, pal::Wood);
  for (float x : {-0.75f, 0.75f}) m.Box(local(x, 0.22f, -0.05f), {0.08f, 0.44f, 0.5f}, {0, yaw, 0}, pal::Charcoal);
}

// A bus stop shelter facing +z, at the edge of the ground.
void Shelter(Model& m, const glm::vec3& at) {
  for (float x : {-1.9f, 1.9f}) m.Box({at.x + x, 1.25f, at.z - 0.5f}, {0.1f, 2.5f, 0.1f}, pal::DarkGrey);
  m.Box({at.x, 2.55f, at.z}, {4.2f, 0.1f, 1.6f}, pal::Electric);
  m.Box({at.x, 1.35f, at.z - 0.55f}, {3.7f, 1.9f, 0.04f}, pal::GlassLight);
  m.Box({at.x + 2.02f, 1.35f, at.z - 0.1f}, {0.04f, 1.9f, 0.9f}, pal::GlassLight);
  Bench(m, {at.x, 0, at.z - 0.1f}, 0.0f);
  m.Box({at.x - 2.3f, 1.4f, at.z + 0.3f}, {0.08f, 2.8f, 0.08f}, pal::Grey);
  m.Box({at.x - 2.3f, 2.7f, at.z + 0.3f}, {0.5f, 0.5f, 0.06f}, pal::Sunflower);
}

namespace {

void FlowerBed(Model& m, const glm::vec3& at, Dice& dice) {
  m.Box({at.x, 0.15f, at.z}, {3.0f, 0.3f, 1.4f}, pal::Brick);
  m.Box({at.x, 0.31f, at.z}, {2.7f, 0.04f, 1.1f}, pal::Soil);
  const Color colours[] = {pal::Tomato, pal::Lemon, pal::Lilac, pal::White, pal::Peach};
  for (int i = 0; i < 6; ++i) {
    const float x = at.x - 1.1f + i * 0.44f, z = at.z + dice.Range(-0.3f, 0.3f);
    m.Solid(Icosahedron({x, 0.45f, z}, glm::vec3(0.2f)), colours[i % 5]);
  }
}

// Trees along a line at z from x0 to x1, mixing round trees and pines.
void TreeRow(Model& m, Dice& dice, float x0, float x1, float z, int count, bool pines) {
  for (int i = 0; i < count; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const glm::vec3 at(x0 + (x1 - x0) * t + dice.Range(-1.2f, 1.2f), 0, z + dice.Range(-1.5f, 1.5f));
    if (pines || (i % 3 == 2)) {
      Pine(m, at, dice.Range(6.0f, 8.5f));
    } else {
      Tree(m, at, dice.Range(5.0f, 7.0f), dice.Range(1.6f, 2.2f), i % 2 == 0 ? pal::Foliage : pal::FoliageLight);
    }
  }
}

// A piece stays inside its cell (lamp arms may reach half a metre over the ground beside it,
// rocks and bushes sit a little into the ground), below 9 m.
SceneryModel Piece(Model model, float zMax = kHalf + 0.5f) {
  SceneryModel s{"Models/Deco", std::move(model)};
  s.maxTriangles = 3000;
  s.boundsMin = {-kHalf - 0.5f, -0.3f, -kHalf - 0.5f};
  s.boundsMax = {kHalf + 0.5f, 9.0f, zMax};
  s.within = true;
  return s;
}

SceneryModel DecoA() {
  Model m("deco_a");
  Dice dice(1);
  Grass(m, -kHalf, kHalf, -kHalf, kHalf);
  KerbX(m, -kHalf, kHalf, kKerbLine);
  HedgeX(m, -kHalf, kHalf, kHedgeLine);
  for (float x : {-10.0f, 10.0f}) Lamp(m, {x, 0, 18.85f}, {0, 1});
  TreeRow(m, dice, -kHalf, kHalf, 11.5f, 4, false);
  for (float x : {-16.0f, -6.0f, 3.0f, 13.0f}) Bush(m, {x, 0, 15.3f}, dice.Range(0.7f, 1.1f), pal::Hedge);
  Rock(m, {-8.0f, 0, 3.0f}, 0.9f);
  Rock(m, {12.0f, 0, -6.0f}, 0.7f);
  TreeRow(m, dice, -kHalf, kHalf, -4.0f, 3, true);
  return Piece(std::move(m));
}

SceneryModel DecoB() {
  Model m("deco_b");
  Dice dice(2);
  Grass(m, -kHalf, kHalf, -kHalf, kHalf);
  KerbX(m, -kHalf, kHalf, kKerbLine);
  // A low stone wall with a cap on the hedge line.
  m.Box({0, 0.45f, kHedgeLine}, {2 * kHalf, 0.9f, 0.45f}, pal::Stone);
  m.Box({0, 0.94f, kHedgeLine}, {2 * kHalf, 0.08f, 0.6f}, Lighter(pal::Stone, 0.2f));
  for (int i = 0; i < 5; ++i) m.Box({-16.0f + i * 8.0f, 0.55f, kHedgeLine}, {0.7f, 1.1f, 0.7f}, Lighter(pal::Stone, 0.1f));
  for (float x : {-13.0f, 13.0f}) Lamp(m, {x, 0, 18.9f}, {0, 1});
  TreeRow(m, dice, -kHalf, kHalf, 12.0f, 5, true);
  for (float x : {-9.0f, 9.0f}) Bench(m, {x, 0, 15.6f}, 180.0f);
  TreeRow(m, dice, -kHalf, kHalf, 0.0f, 3, false);
  Rock(m, {2.0f, 0, -10.0f}, 1.0f);
  return Piece(std::move(m));
}

SceneryModel DecoC() {
  Model m("deco_c");
  Dice dice(3);
  Grass(m, -kHalf, kHalf, -kHalf, kHalf);
  KerbX(m, -kHalf, kHalf, kKerbLine);
  // A white fence with a gap for the bus stop.
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = side > 0 ? 3.5f : -kHalf, x1 = side > 0 ? kHalf : -3.5f;
    for (float y : {0.4f, 0.8f}) m.Box({(x0 + x1) * 0.5f, y, kHedgeLine}, {x1 - x0, 0.08f, 0.06f}, pal::White);
    for (float x = x0 + 0.1f; x < x1; x += 2.0f) m.Box({x, 0.5f, kHedgeLine}, {0.1f, 1.0f, 0.1f}, pal::White);
  }
  Shelter(m, {0, 0, 18.0f});
  for (float x : {-12.0f, 12.0f}) FlowerBed(m, {x, 0, 14.8f}, dice);
  TreeRow(m, dice, -kHalf, kHalf, 8.0f, 4, false);
  Lamp(m, {-6.0f, 0, 18.9f}, {0, 1});
  for (float x : {-14.0f, 0.0f, 14.0f}) Bush(m, {x, 0, -2.0f}, dice.Range(0.8f, 1.3f), pal::Foliage);
  TreeRow(m, dice, -kHalf, kHalf, -12.0f, 3, true);
  return Piece(std::move(m));
}

SceneryModel Deco2() {
  Model m("deco_2");
  Dice dice(4);
  Grass(m, -kHalf, kHalf, -kHalf, kHalf);
  KerbX(m, -kHalf + 0.3f, kHalf, kKerbLine);
  KerbZ(m, -kHalf, kHalf, -kKerbLine);
  HedgeX(m, -kHedgeLine - 0.5f, kHalf, kHedgeLine);
  HedgeZ(m, -kHalf, kHedgeLine - 0.5f, -kHedgeLine);
  Lamp(m, {-18.85f, 0, 18.85f}, {-0.7071f, 0.7071f});
  Lamp(m, {5.0f, 0, 18.85f}, {0, 1});
  Lamp(m, {-18.85f, 0, -5.0f}, {-1, 0});
  const glm::vec3 trees[] = {{-8, 0, 8}, {6, 0, 6}, {-6, 0, -8}, {10, 0, -10}, {-12, 0, -14}};
  for (int i = 0; i < 5; ++i) {
    if (i % 2 == 0) Tree(m, trees[i], dice.Range(5.0f, 7.0f), dice.Range(1.6f, 2.2f), pal::Foliage);
    else Pine(m, trees[i], dice.Range(6.0f, 8.5f));
  }
  Bush(m, {-14.5f, 0, 14.5f}, 1.2f, pal::Hedge);
  Rock(m, {14.0f, 0, 2.0f}, 0.8f);
  return Piece(std::move(m));
}

SceneryModel Deco3() {
  Model m("deco_3");
  Dice dice(5);
  Grass(m, -kHalf, kHalf, -kHalf, kHalf);
  KerbX(m, -kHalf, kHalf, kKerbLine);
  KerbX(m, -kHalf, kHalf, -kKerbLine);
  KerbZ(m, -kHalf + 0.3f, kHalf - 0.3f, kKerbLine);
  KerbZ(m, -kHalf + 0.3f, kHalf - 0.3f, -kKerbLine);
  // The fountain.
  m.Cylinder({0, 0.25f, 0}, 4.2f, 0.5f, 'y', 20, pal::Stone);
  m.Cylinder({0, 0.48f, 0}, 3.8f, 0.06f, 'y', 20, pal::Water);
  m.Cylinder({0, 1.2f, 0}, 0.45f, 1.5f, 'y', 10, Lighter(pal::Stone, 0.15f));
  m.Cylinder({0, 1.95f, 0}, 1.3f, 0.25f, 'y', 14, pal::Stone);
  m.Cylinder({0, 2.09f, 0}, 1.1f, 0.04f, 'y', 14, pal::Water);
  m.Solid(Icosahedron({0, 2.5f, 0}, {0.35f, 0.6f, 0.35f}), Lighter(pal::Water, 0.4f));
  for (float x : {-12.0f, 12.0f}) {
    for (float z : {-12.0f, 12.0f}) Tree(m, {x, 0, z}, dice.Range(5.5f, 7.0f), dice.Range(1.8f, 2.3f), pal::Foliage);
  }
  Bench(m, {0, 0, 7.0f}, 180.0f);
  Bench(m, {0, 0, -7.0f}, 0.0f);
  Bench(m, {7.0f, 0, 0}, 270.0f);
  Bench(m, {-7.0f, 0, 0}, 90.0f);
  for (float x : {-16.0f, 16.0f}) Bush(m, {x, 0, 0}, 1.0f, pal::Hedge);
  return Piece(std::move(m));
}

// The hedge and kerb corner where two edge strips meet round an outer corner of the ground,
// which lies diagonally at +x +z.
void OuterCorner(Model& m) {
  HedgeX(m, kHedgeLine - 0.5f, kHalf, kHedgeLine);
  HedgeZ(m, kHedgeLine + 0.5f, kHalf, kHedgeLine);
  m.Box({kKerbLine, 0.075f, kKerbLine}, {0.3f, 0.15f, 0.3f}, pal::Kerb);
}

// A free corner or odd cell. Beside the highway it is the corner where the ground lies
// diagonally at +x +z and the highway's verge passes at z < 4, so the copse keeps to z > 4.
SceneryModel DecoSide2() {
  Model m("deco_side2");
  Dice dice(6);
  Grass(m, -kHalf, kHalf, 4.0f, kHalf);
  OuterCorner(m);
  const glm::vec3 pines[] = {{-14, 0, 8}, {-3, 0, 12}, {9, 0, 7}};
  for (const glm::vec3& p : pines) Pine(m, p, dice.Range(6.5f, 8.5f));
  const glm::vec3 trees[] = {{-8, 0, 13}, {3, 0, 7.5f}, {13, 0, 11}};
  for (const glm::vec3& t : trees) Tree(m, t, dice.Range(5.0f, 6.5f), dice.Range(1.7f, 2.1f), pal::FoliageLight);
  for (float x : {-17.0f, -10.0f, 6.0f, 15.5f}) Bush(m, {x, 0, dice.Range(6.0f, 14.0f)}, dice.Range(0.7f, 1.1f), pal::Hedge);
  Rock(m, {-1.0f, 0, 16.0f}, 0.9f);
  SceneryModel piece = Piece(std::move(m));
  piece.boundsMin.z = 4.0f - 0.5f;
  return piece;
}

// The outer corner away from the highway, the ground lying diagonally at +x +z: the hedge
// turns the corner there, and a copse with a lamp fills the cell.
SceneryModel DecoCorner() {
  Model m("deco_corner");
  Dice dice(7);
  Grass(m, -kHalf, kHalf, -kHalf, kHalf);
  OuterCorner(m);
  Lamp(m, {18.85f, 0, 18.85f}, {0.7071f, 0.7071f});
  Tree(m, {9.0f, 0, 9.0f}, 6.5f, 2.1f, pal::Foliage);
  Pine(m, {-4.0f, 0, 6.0f}, 7.5f);
  Pine(m, {6.0f, 0, -5.0f}, 8.0f);
  Tree(m, {-10.0f, 0, -9.0f}, 6.0f, 1.9f, pal::FoliageLight);
  for (const glm::vec3& b : {glm::vec3(13, 0, 3), glm::vec3(3, 0, 13), glm::vec3(-14, 0, 4), glm::vec3(2, 0, -14)}) {
    Bush(m, b, dice.Range(0.8f, 1.2f), pal::Hedge);
  }
  Rock(m, {-3.0f, 0, -3.0f}, 1.1f);
  return Piece(std::move(m));
}

// The highway, its verge and the hedge on the ground side. `gate` leaves the way in.
void Highway(Model& m, bool gate) {
  const float road0 = -4.0f, road1 = 50.0f;
  const float gap = gate ? 6.0f : 0.0f;
  // Verge on the ground side.
  if (gate) {
    Grass(m, -kHalf, -gap, -kHalf, road0);
    Grass(m, gap, kHalf, -kHalf, road0);
    m.Plane({0, 0, (-kHalf + road0) * 0.5f}, 2 * gap, road0 + kHalf, 0, pal::Asphalt);
    for (float s : {-1.0f, 1.0f}) {
      KerbX(m, s > 0 ? gap + 0.15f : -kHalf, s > 0 ? kHalf : -gap - 0.15f, -kKerbLine);
      KerbZ(m, -kHalf, road0, s * (gap + 0.15f));
      HedgeX(m, s > 0 ? gap + 2.5f : -kHalf, s > 0 ? kHalf : -gap - 2.5f, -kHedgeLine);
      m.Plane({s * (gap - 0.3f), 0.015f, (-kHalf + road0) * 0.5f}, 0.2f, road0 + kHalf, 0, pal::Paint);
    }
  } else {
    Grass(m, -kHalf, kHalf, -kHalf, road0);
    KerbX(m, -kHalf, kHalf, -kKerbLine);
    HedgeX(m, -kHalf, kHalf, -kHedgeLine);
  }
  // Guard rail at the road's edge.
  for (float s : {-1.0f, 1.0f}) {
    const float x0 = s > 0 ? gap : -kHalf, x1 = s > 0 ? kHalf : -gap;
    if (x1 - x0 < 1.0f) continue;
    m.Box({(x0 + x1) * 0.5f, 0.62f, road0 + 0.35f}, {x1 - x0, 0.3f, 0.06f}, pal::Silver);
    for (float x = x0 + 1.0f; x < x1; x += 4.0f) m.Box({x, 0.35f, road0 + 0.42f}, {0.1f, 0.7f, 0.1f}, pal::Grey);
  }
  // The road and its paint.
  m.Plane({0, 0, (road0 + road1) * 0.5f}, 2 * kHalf, road1 - road0, 0, pal::AsphaltDark);
  for (float z : {-2.4f, 18.6f, 27.0f, 48.0f}) m.Plane({0, 0.015f, z}, 2 * kHalf, 0.2f, 0, pal::Paint);
  for (float z : {2.7f, 8.1f, 13.5f, 32.1f, 37.5f, 42.9f}) {
    for (int i = 0; i < 5; ++i) m.Plane({-16.0f + i * 8.0f, 0.015f, z}, 4.0f, 0.16f, 0, pal::Paint);
  }
  // The median: kerbed grass with a concrete barrier and a light mast.
  m.Box({0, 0.1f, 22.8f}, {2 * kHalf, 0.2f, 7.2f}, pal::Kerb);
  m.Plane({0, 0.205f, 22.8f}, 2 * kHalf, 6.6f, 0, pal::GrassDark);
  m.Solid(SideProfile({{22.5f, 0.2f}, {22.5f, 0.3f}, {22.7f, 1.0f}, {22.9f, 1.0f}, {23.1f, 0.3f}, {23.1f, 0.2f}},
                      0.2f, kHalf, 1.0f, kHalf),
          pal::Concrete);
  m.Cylinder({0, 4.2f, 21.6f}, 0.14f, 8.0f, 'y', 8, pal::Grey);
  for (float dz : {-1.0f, 1.0f}) {
    const glm::vec3 tip(0, 8.1f, 21.6f + dz * 2.2f);
    m.Beam({0, 8.0f, 21.6f}, tip, 0.1f, 0.1f, pal::Grey);
    m.Box(tip + glm::vec3(0, -0.1f, 0), {0.4f, 0.16f, 0.7f}, pal::Charcoal);
    m.Box(tip + glm::vec3(0, -0.19f, 0), {0.3f, 0.03f, 0.56f}, pal::Headlight);
  }
}

SceneryModel DecoHighway() {
  Model m("deco_highway");
  Highway(m, false);
  return Piece(std::move(m), 50.0f);
}

SceneryModel DecoGate() {
  Model m("deco_gate");
  Highway(m, true);
  // Pillars either side of the way in, an overhead sign, a closed boom and a booth.
  for (float s : {-1.0f, 1.0f}) {
    m.Box({s * 7.4f, 1.6f, -kHedgeLine}, {1.4f, 3.2f, 1.4f}, pal::Brick);
    m.Box({s * 7.4f, 3.3f, -kHedgeLine}, {1.6f, 0.2f, 1.6f}, pal::Stone);
    m.Box({s * 7.4f, 4.6f, -kHedgeLine}, {0.35f, 2.4f, 0.35f}, pal::DarkGrey);
  }
  m.Box({0, 5.85f, -kHedgeLine}, {15.2f, 0.5f, 0.4f}, pal::DarkGrey);
  m.Box({0, 6.6f, -kHedgeLine}, {6.0f, 1.4f, 0.2f}, pal::Leaf);
  for (float side : {-1.0f, 1.0f}) {
    // A little bus on each face of the sign.
    const float z = -kHedgeLine + side * 0.11f;
    m.Box({0, 6.6f, z}, {5.6f, 1.1f, 0.02f}, pal::White);
    m.Box({0, 6.66f, z + side * 0.02f}, {2.6f, 0.6f, 0.02f}, pal::Sunflower);
    for (float x : {-0.8f, 0.8f}) m.Box({x, 6.32f, z + side * 0.03f}, {0.36f, 0.3f, 0.02f}, pal::Black);
  }
  m.Box({6.7f, 0.55f, -10.0f}, {0.4f, 1.1f, 0.4f}, pal::Sunflower);
  for (int i = 0; i < 12; ++i) {
    m.Box({6.5f - 1.0f * i - 0.5f, 0.95f, -10.0f}, {1.0f, 0.12f, 0.08f}, i % 2 == 0 ? pal::Tomato : pal::White);
  }
  m.Box({9.8f, 1.3f, -11.0f}, {2.4f, 2.6f, 2.4f}, pal::White);
  m.Box({9.8f, 2.7f, -11.0f}, {2.8f, 0.2f, 2.8f}, pal::Tomato);
  m.Box({8.59f, 1.5f, -11.0f}, {0.02f, 1.0f, 1.6f}, pal::GlassLight);
  return Piece(std::move(m), 50.0f);
}

// The plain and the hills: a polar grid of flat-shaded triangles coloured by height.
SceneryModel Terrain() {
  Model m("Terrain");
  constexpr int kSegments = 48;
  constexpr float kPlain = 1000.0f;
  std::vector<glm::vec2> disc;
  for (int i = 0; i < kSegments; ++i) {
    const float a = glm::radians(360.0f * i / kSegments);
    disc.emplace_back(kPlain * std::sin(a), kPlain * std::cos(a));
  }
  m.Solid(FlatPolygon(disc, -0.06f), pal::GrassDark);
  const float radii[] = {450.0f, 520.0f, 600.0f, 690.0f, 780.0f, 870.0f, 960.0f};
  constexpr int kRings = 7;
  auto height = [&](int ring, int seg) {
    if (ring == 0 || ring == kRings - 1) return 0.0f;
    const float a = 2.0f * 3.14159265f * static_cast<float>(seg) / kSegments;
    const float wave = 0.55f + 0.25f * std::sin(3.0f * a + 0.7f) + 0.2f * std::sin(7.0f * a + ring * 1.3f) +
                       0.12f * std::sin(13.0f * a + ring * 2.1f);
    const float profile = ring == 1 ? 0.35f : ring == 2 ? 0.8f : ring == 3 ? 1.0f : ring == 4 ? 0.85f : 0.4f;
    return std::max(0.0f, 70.0f * wave * profile);
  };
  std::vector<glm::vec3> points;
  for (int r = 0; r < kRings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const float a = glm::radians(360.0f * s / kSegments + (r % 2) * 3.75f);
      points.emplace_back(radii[r] * std::sin(a), height(r, s) - 0.05f, radii[r] * std::cos(a));
    }
  }
  Shape hills;
  auto at = [&](int r, int s) { return points[r * kSegments + (s % kSegments)]; };
  auto colour = [](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const float y = (a.y + b.y + c.y) / 3.0f;
    if (y > 62.0f) return pal::Snow;
    if (y > 44.0f || n.y < 0.8f) return pal::Rock;
    if (y > 22.0f) return pal::Forest;
    return y > 6.0f ? pal::GrassDark : pal::Grass;
  };
  for (int r = 0; r + 1 < kRings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const glm::vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
      for (const auto& tri : {std::array<glm::vec3, 3>{a, d, c}, std::array<glm::vec3, 3>{a, c, b}}) {
        Shape t;
        t.AddTriangle(tri[0], tri[1], tri[2], {0, 1, 0});
        t.FillColor(colour(t.positions[0], t.positions[1], t.positions[2]));
        hills.Append(t);
      }
    }
  }
  m.Solid(std::move(hills), Colors::White);
  SceneryModel s{"Models/Deco", std::move(m)};
  s.maxTriangles = 4000;
  s.boundsMin = {-kPlain, -0.06f, -kPlain};
  s.boundsMax = {kPlain, 80.0f, kPlain};
  s.within = true;
  return s;
}

}  // namespace

std::vector<SceneryModel> BuildDeco() {
  std::vector<SceneryModel> all;
  all.push_back(DecoA());
  all.push_back(DecoB());
  all.push_back(DecoC());
  all.push_back(Deco2());
  all.push_back(Deco3());
  all.push_back(DecoSide2());
  all.push_back(DecoCorner());
  all.push_back(DecoHighway());
  all.push_back(DecoGate());
  all.push_back(Terrain());
  return all;
}

}  // namespace dm::modelgen
