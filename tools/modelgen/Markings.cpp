// Paint on the ground: direction arrows, the crossing, parking-slot lines, lot lines, the stop
// line, and the turntable. Paint lies a little above the ground (y 0.015 to 0.035) facing up.
//
// Parking slot pieces are white: the slot's materials colour them ("Materials/Line_BY" and
// "Line_BG" for the lines and the direction mark, "Line_Y" and "Line_G" for "light_quad").
#include <cmath>

#include <glm/trigonometric.hpp>

#include "Palette.h"
#include "Scenery.h"

namespace dm::modelgen {
namespace {

constexpr float kPaint = 0.015f;

SceneryModel Item(Model model, int maxTriangles, const glm::vec3& lo, const glm::vec3& hi) {
  SceneryModel s{"Models/Markings", std::move(model)};
  s.maxTriangles = maxTriangles;
  s.boundsMin = lo;
  s.boundsMax = hi;
  return s;
}

// An arrow pointing +z as two flat pieces (shaft and head), `grow` wider all round.
void ArrowPaint(Model& m, float shaftHalf, float headHalf, float tail, float neck, float tip, float y, float grow,
                const Color& color) {
  m.Solid(FlatPolygon({{-shaftHalf - grow, tail - grow}, {-shaftHalf - grow, neck}, {shaftHalf + grow, neck},
                       {shaftHalf + grow, tail - grow}},
                      y),
          color);
  m.Solid(FlatPolygon({{-headHalf - grow, neck - grow}, {0.0f, tip + grow * 1.6f}, {headHalf + grow, neck - grow}}, y),
          color);
}

// "ArrowMObject": a direction arrow on the ground, 2.4 m wide, pointing +z.
SceneryModel Arrow() {
  Model m("Arrow");
  ArrowPaint(m, 0.45f, 1.2f, -1.6f, 0.25f, 1.6f, kPaint, 0.1f, pal::White);
  ArrowPaint(m, 0.45f, 1.2f, -1.6f, 0.25f, 1.6f, kPaint + 0.015f, 0.0f, Hex(0x23B5FF));
  return Item(std::move(m), 100, {-1.3f, kPaint, -1.7f}, {1.3f, kPaint + 0.015f, 1.76f});
}

// A zebra crossing across the way (x), with a bollard at each end.
SceneryModel Crossing() {
  Model m("Crossing");
  for (int i = 0; i < 7; ++i) m.Plane({-3.0f + i * 1.0f, kPaint, 0}, 0.5f, 3.0f, 0, pal::Paint);
  for (float z : {-1.6f, 1.6f}) m.Plane({0, kPaint, z}, 7.0f, 0.14f, 0, pal::PaintYellow);
  for (float x : {-4.0f, 4.0f}) {
    m.Cylinder({x, 0.45f, 0}, 0.1f, 0.9f, 'y', 10, pal::Sunflower);
    m.Cylinder({x, 0.7f, 0}, 0.105f, 0.12f, 'y', 10, pal::Black);
    m.Cylinder({x, 0.45f, 0}, 0.105f, 0.12f, 'y', 10, pal::Black);
  }
  return Item(std::move(m), 400, {-4.1f, 0, -1.67f}, {4.1f, 0.9f, 1.67f});
}

// The painted outline of a bus slot, 3.6 x 12.4 inside, with heavier corners.
SceneryModel SlotLines() {
  Model m("Slot_Lines");
  const float x = 1.9f, z = 6.3f, w = 0.2f;
  for (float s : {-1.0f, 1.0f}) {
    m.Plane({s * x, kPaint, 0}, w, 2 * z + w, 0, Colors::White);
    m.Plane({0, kPaint, s * z}, 2 * x - w, w, 0, Colors::White);
    for (float t : {-1.0f, 1.0f}) {
      m.Plane({s * (x - 0.25f), kPaint + 0.002f, t * (z - 0.7f)}, 0.3f, 1.2f, 0, Colors::White);
      m.Plane({s * (x - 0.7f), kPaint + 0.002f, t * (z - 0.25f)}, 1.0f, 0.3f, 0, Colors::White);
    }
  }
  return Item(std::move(m), 100, {-2.0f, kPaint, -6.4f}, {2.0f, kPaint + 0.002f, 6.4f});
}

// "light_quad": the glow inside the slot, strong at its rim and faint in the middle (white,
// with the alpha in the vertex colours for the see-through line material).
SceneryModel SlotLightQuad() {
  Model m("Slot_LightQuad");
  Shape s;
  const float y = kPaint - 0.004f;
  const float ax = 1.8f, az = 6.2f, bx = 1.15f, bz = 5.55f;
  s.positions = {{-bx, y, -bz}, {-bx, y, bz}, {bx, y, bz}, {bx, y, -bz}, {-ax, y, -az}, {-ax, y, az}, {ax, y, az}, {ax, y, -az}};
  const Color faint(1, 1, 1, 0.12f), strong(1, 1, 1, 0.65f);
  s.colors = {faint, faint, faint, faint, strong, strong, strong, strong};
  s.indices = {0, 1, 2, 0, 2, 3, 4, 5, 1, 4, 1, 0, 5, 6, 2, 5, 2, 1, 6, 7, 3, 6, 3, 2, 7, 4, 0, 7, 0, 3};
  m.Solid(std::move(s), Colors::White);
  return Item(std::move(m), 50, {-ax, y, -az}, {ax, y, az});
}

// The slot's direction mark: a white arrow near its front, pointing +z.
SceneryModel SlotArrow() {
  Model m("Slot_Arrow");
  ArrowPaint(m, 0.3f, 0.85f, 2.6f, 4.2f, 5.5f, kPaint + 0.004f, 0.0f, Colors::White);
  return Item(std::move(m), 50, {-0.85f, kPaint + 0.004f, 2.6f}, {0.85f, kPaint + 0.004f, 5.5f});
}

// A turntable: a steel disc 13 m across with a hazard ring and two turning arrows.
SceneryModel Turntable() {
  Model m("Slot_Turntable");
  m.Cylinder({0, 0.025f, 0}, 6.7f, 0.05f, 'y', 40, pal::Charcoal);
  m.Cylinder({0, 0.035f, 0}, 6.4f, 0.07f, 'y', 40, pal::Grey);
  m.Cylinder({0, 0.075f, 0}, 0.6f, 0.02f, 'y', 16, pal::DarkGrey);
  // Hazard ring: alternating yellow and black segments just inside the rim.
  constexpr int kSegments = 32;
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = glm::radians(360.0f * i / kSegments), a1 = glm::radians(360.0f * (i + 1) / kSegments);
    const float r0 = 5.9f, r1 = 6.3f, y = 0.072f;
    m.Solid(FlatPolygon({{r0 * std::sin(a0), r0 * std::cos(a0)},
                         {r1 * std::sin(a0), r1 * std::cos(a0)},
                         {r1 * std::sin(a1), r1 * std::cos(a1)},
                         {r0 * std::sin(a1), r0 * std::cos(a1)}},
                        y),
            i % 2 == 0 ? pal::Sunflower : pal::Black);
  }
  // Two curved arrows (clockwise seen from above, the way the slot turns the bus).
  for (int k = 0; k < 2; ++k) {
    const float start = k * 180.0f + 20.0f;
    constexpr int kSteps = 6;
    const float r0 = 4.3f, r1 = 4.9f, y = 0.074f;
    for (int i = 0; i < kSteps; ++i) {
      const float a0 = glm::radians(start + i * 20.0f), a1 = glm::radians(start + (i + 1) * 20.0f);
      m.Solid(FlatPolygon({{r0 * std::sin(a0), r0 * std::cos(a0)},
                           {r1 * std::sin(a0), r1 * std::cos(a0)},
                           {r1 * std::sin(a1), r1 * std::cos(a1)},
                           {r0 * std::sin(a1), r0 * std::cos(a1)}},
                          y),
              pal::White);
    }
    const float ah = glm::radians(start + kSteps * 20.0f), tip = glm::radians(start + kSteps * 20.0f + 16.0f);
    m.Solid(FlatPolygon({{3.9f * std::sin(ah), 3.9f * std::cos(ah)},
                         {5.3f * std::sin(ah), 5.3f * std::cos(ah)},
                         {4.6f * std::sin(tip), 4.6f * std::cos(tip)}},
                        y),
            pal::White);
  }
  return Item(std::move(m), 500, {-6.7f, 0, -6.7f}, {6.7f, 0.085f, 6.7f});
}

SceneryModel Line(const char* name, float length) {
  Model m(name);
  m.Plane({0, kPaint, 0}, 0.15f, length, 0, pal::Paint);
  return Item(std::move(m), 10, {-0.075f, kPaint, -length * 0.5f}, {0.075f, kPaint, length * 0.5f});
}

// The stop marker on the road: a heavy white line across the lane.
SceneryModel StopLine() {
  Model m("StopLine");
  m.Plane({0, kPaint, 0}, 4.0f, 0.45f, 0, pal::Paint);
  return Item(std::move(m), 10, {-2.0f, kPaint, -0.225f}, {2.0f, kPaint, 0.225f});
}

}  // namespace

std::vector<SceneryModel> BuildMarkings() {
  std::vector<SceneryModel> all;
  all.push_back(Arrow());
  all.push_back(Crossing());
  all.push_back(SlotLines());
  all.push_back(SlotLightQuad());
  all.push_back(SlotArrow());
  all.push_back(Turntable());
  all.push_back(Line("Lot_Line", 5.5f));
  all.push_back(Line("Lot_LineLong", 40.0f));
  all.push_back(StopLine());
  return all;
}

}  // namespace dm::modelgen
