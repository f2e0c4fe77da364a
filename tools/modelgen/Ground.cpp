// Ground tiles: 40 x 40 squares centred on their origin at y = 0 (the stage's ground grid),
// asphalt with lot or lane markings, plain asphalt, grass.
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "Palette.h"
#include "Scenery.h"

namespace dm::modelgen {
namespace {

constexpr float kHalf = 20.0f;
constexpr float kPaint = 0.015f;

SceneryModel Tile(Model model, float top) {
  SceneryModel s{"Models/Ground", std::move(model)};
  s.maxTriangles = 500;
  s.boundsMin = {-kHalf, 0.0f, -kHalf};
  s.boundsMax = {kHalf, top, kHalf};
  return s;
}

// A repair patch: an uneven outline of newer (darker) or older (lighter) asphalt inside a
// rim of crack sealant, turned by `yaw`. Corners wander by a fixed pattern, not by chance.
void Patch(Model& m, float cx, float cz, float halfW, float halfD, float yaw, const Color& fill) {
  constexpr int kCorners = 10;
  static const float wobble[kCorners] = {0.03f, -0.03f, 0.04f, -0.02f, 0.03f, -0.04f, 0.01f, 0.03f, -0.03f, 0.02f};
  const float c = std::cos(glm::radians(yaw)), s = std::sin(glm::radians(yaw));
  auto outline = [&](float grow) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < kCorners; ++i) {
      // Clockwise seen from above, like every flat piece of paint.
      const float a = glm::radians(225.0f) - glm::two_pi<float>() * static_cast<float>(i) / kCorners;
      // An oval with its corners nudged in and out (small enough to stay convex).
      const float ux = std::cos(a), uz = std::sin(a);
      const float x = ux * (halfW + grow) * (1.0f + wobble[i]);
      const float z = uz * (halfD + grow) * (1.0f + wobble[(i + 3) % kCorners]);
      points.push_back({cx + x * c + z * s, cz - x * s + z * c});
    }
    return points;
  };
  m.Solid(FlatPolygon(outline(0.08f), 0.003f), Darker(pal::AsphaltDark, 0.1f));
  m.Solid(FlatPolygon(outline(0.0f), 0.0035f), fill);
}

// Asphalt with a seam round the edge and a few repair patches, so tiles side by side read as
// a lot that has been driven on for years.
void Asphalt(Model& m) {
  m.Plane({0, 0, 0}, 2 * kHalf, 2 * kHalf, 0, pal::Asphalt);
  const Color seam = pal::AsphaltDark;
  for (float s : {-1.0f, 1.0f}) {
    m.Plane({s * (kHalf - 0.15f), 0.004f, 0}, 0.3f, 2 * kHalf, 0, seam);
    m.Plane({0, 0.004f, s * (kHalf - 0.15f)}, 2 * kHalf - 0.6f, 0.3f, 0, seam);
  }
  Patch(m, -9.0f, 6.0f, 2.5f, 1.75f, 12.0f, Darker(pal::Asphalt, 0.12f));
  Patch(m, 11.0f, -8.0f, 1.5f, 3.0f, -20.0f, Lighter(pal::Asphalt, 0.07f));
  m.Cylinder({6.0f, 0.004f, 12.0f}, 0.45f, 0.008f, 'y', 12, pal::DarkGrey);
}

SceneryModel AsphaltTile() {
  Model m("Ground_Asphalt");
  Asphalt(m);
  return Tile(std::move(m), 0.008f);
}

// A lot: a row of car stalls along each of two edges, the middle left for buses.
SceneryModel LotTile() {
  Model m("Ground_Lot");
  Asphalt(m);
  for (float side : {-1.0f, 1.0f}) {
    const float z = side * (kHalf - 3.2f);
    m.Plane({0, kPaint, side * (kHalf - 5.8f)}, 36.4f, 0.15f, 0, pal::Paint);
    for (int i = 0; i <= 14; ++i) m.Plane({-18.2f + i * 2.6f, kPaint, z}, 0.12f, 5.2f, 0, pal::Paint);
  }
  // The way through, with arrows of paint.
  for (float x : {-10.0f, 10.0f}) {
    m.Solid(FlatPolygon({{x - 0.25f, -2.0f}, {x - 0.25f, 0.6f}, {x + 0.25f, 0.6f}, {x + 0.25f, -2.0f}}, kPaint), pal::Paint);
    m.Solid(FlatPolygon({{x - 0.8f, 0.6f}, {x, 2.0f}, {x + 0.8f, 0.6f}}, kPaint), pal::Paint);
  }
  return Tile(std::move(m), kPaint);
}

// A road along z: white edges, dashed lane lines, a yellow middle.
SceneryModel LanesTile() {
  Model m("Ground_Lanes");
  Asphalt(m);
  for (float s : {-1.0f, 1.0f}) m.Plane({s * 16.0f, kPaint, 0}, 0.25f, 2 * kHalf, 0, pal::Paint);
  for (int i = 0; i < 5; ++i) {
    const float z = -16.0f + i * 8.0f;
    for (float x : {-8.0f, 8.0f}) m.Plane({x, kPaint, z}, 0.2f, 4.0f, 0, pal::Paint);
  }
  for (float x : {-0.2f, 0.2f}) m.Plane({x, kPaint, 0}, 0.15f, 2 * kHalf, 0, pal::PaintYellow);
  return Tile(std::move(m), kPaint);
}

SceneryModel GrassTile() {
  Model m("Ground_Grass");
  m.Plane({0, 0, 0}, 2 * kHalf, 2 * kHalf, 0, pal::Grass);
  const struct {
    float x, z, w, d, yaw;
    bool dark;
  } patches[] = {{-10, -8, 9, 6, 15, true}, {8, 10, 7, 8, -25, false}, {12, -12, 6, 5, 40, true}, {-12, 12, 5, 7, 5, false}};
  for (const auto& p : patches) {
    m.Plane({p.x, 0.003f, p.z}, p.w, p.d, p.yaw, p.dark ? pal::GrassDark : pal::GrassLight);
  }
  return Tile(std::move(m), 0.003f);
}

}  // namespace

std::vector<SceneryModel> BuildGround() {
  std::vector<SceneryModel> all;
  all.push_back(AsphaltTile());
  all.push_back(LotTile());
  all.push_back(LanesTile());
  all.push_back(GrassTile());
  return all;
}

}  // namespace dm::modelgen
