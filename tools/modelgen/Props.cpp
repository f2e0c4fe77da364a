// Obstacles and pickups. Every model stands on the ground at its origin (y = 0) unless it is
// a pickup, which is centred on its origin so it can spin and bob in place.
#include <cmath>

#include <glm/trigonometric.hpp>

#include "Palette.h"
#include "Scenery.h"

namespace dm::modelgen {
namespace {

SceneryModel Item(const char* folder, Model model, int maxTriangles, const glm::vec3& lo, const glm::vec3& hi) {
  SceneryModel s{folder, std::move(model)};
  s.maxTriangles = maxTriangles;
  s.boundsMin = lo;
  s.boundsMax = hi;
  return s;
}

// A traffic cone, 0.75 m, orange with two white bands, on a square foot.
SceneryModel Cone() {
  Model m("Cone");
  m.Box({0, 0.02f, 0}, {0.5f, 0.04f, 0.5f}, Darker(pal::Orange, 0.15f));
  const float y0 = 0.04f, y1 = 0.75f, r0 = 0.2f, r1 = 0.035f;
  auto radius = [&](float y) { return r0 + (r1 - r0) * (y - y0) / (y1 - y0); };
  const float cuts[] = {y0, 0.3f, 0.4f, 0.5f, 0.58f, y1};
  for (int i = 0; i < 5; ++i) {
    const bool white = i == 1 || i == 3;
    const float grow = white ? 0.004f : 0.0f;
    Shape band = Frustum(12, radius(cuts[i]) + grow, i == 4 ? 0.0f : radius(cuts[i + 1]) + grow, cuts[i], cuts[i + 1]);
    m.Solid(std::move(band), white ? pal::White : pal::Orange);
  }
  return Item("Models/Props", std::move(m), 300, {-0.25f, 0, -0.25f}, {0.25f, 0.75f, 0.25f});
}

// A striped road barrier: two boards on A-frame legs, 2 m wide.
SceneryModel Barrier() {
  Model m("Barrier");
  for (float x : {-0.85f, 0.85f}) {
    m.Beam({x, 0.03f, -0.27f}, {x, 0.96f, 0.0f}, 0.06f, 0.06f, pal::Grey);
    m.Beam({x, 0.03f, 0.27f}, {x, 0.96f, 0.0f}, 0.06f, 0.06f, pal::Grey);
    for (float z : {-0.27f, 0.27f}) m.Box({x, 0.015f, z}, {0.1f, 0.03f, 0.1f}, pal::Charcoal);
  }
  for (float y : {0.82f, 0.5f}) {
    for (int i = 0; i < 8; ++i) {
      const float x = -0.875f + i * 0.25f;
      m.Box({x, y, -0.05f}, {0.25f, 0.24f, 0.04f}, i % 2 == 0 ? pal::Tomato : pal::White);
    }
  }
  m.Box({-0.85f, 0.96f, -0.02f}, {0.1f, 0.08f, 0.1f}, pal::Indicator);
  return Item("Models/Props", std::move(m), 400, {-1.0f, 0, -0.32f}, {1.0f, 1.0f, 0.32f});
}

// A concrete safety barrier, 2 m long along x.
SceneryModel JerseyBarrier() {
  Model m("Barrier_Jersey");
  m.Solid(SideProfile({{-0.3f, 0.0f}, {-0.3f, 0.1f}, {-0.1f, 0.8f}, {0.1f, 0.8f}, {0.3f, 0.1f}, {0.3f, 0.0f}},
                      0.0f, 1.0f, 0.8f, 1.0f),
          pal::Concrete);
  for (float x : {-0.6f, 0.6f}) {
    m.Box({x, 0.6f, -0.11f}, {0.2f, 0.08f, 0.02f}, pal::Tomato);
    m.Box({x, 0.6f, 0.11f}, {0.2f, 0.08f, 0.02f}, pal::Tomato);
  }
  return Item("Models/Props", std::move(m), 300, {-1.0f, 0, -0.3f}, {1.0f, 0.8f, 0.3f});
}

// The gate's post: a striped housing with a lamp. Its arm ("Gate_Arm") turns about a pivot
// at (0, 0.95, -0.32) in the post's frame.
SceneryModel GatePost() {
  Model m("Gate_Post");
  m.Box({0, 0.55f, 0}, {0.45f, 1.1f, 0.45f}, pal::Sunflower);
  for (int i = 0; i < 3; ++i) m.Box({0, 0.2f + i * 0.3f, 0}, {0.46f, 0.1f, 0.46f}, pal::Black);
  m.Box({0, 1.13f, 0}, {0.5f, 0.06f, 0.5f}, pal::Charcoal);
  m.Cylinder({0, 1.2f, 0}, 0.08f, 0.1f, 'y', 10, pal::Tomato);
  m.Box({0, 0.95f, -0.25f}, {0.2f, 0.2f, 0.06f}, pal::Charcoal);
  return Item("Models/Props", std::move(m), 300, {-0.25f, 0, -0.28f}, {0.25f, 1.25f, 0.25f});
}

// The arm of the gate, at rest level along -x from its pivot (the origin); a roll (local z
// angle) from 0 down to -90 (270) raises it.
SceneryModel GateArm() {
  Model m("Gate_Arm");
  m.Cylinder({0, 0, 0}, 0.12f, 0.16f, 'z', 12, pal::Charcoal);
  for (int i = 0; i < 12; ++i) {
    const float x = -0.35f - i * 0.5f;
    m.Box({x, 0, 0}, {0.5f, 0.12f, 0.08f}, i % 2 == 0 ? pal::Tomato : pal::White);
  }
  m.Box({0.3f, 0, 0}, {0.4f, 0.2f, 0.12f}, pal::DarkGrey);
  m.Box({-6.12f, 0, 0}, {0.04f, 0.14f, 0.1f}, pal::Black);
  return Item("Models/Props", std::move(m), 400, {-6.14f, -0.12f, -0.08f}, {0.5f, 0.12f, 0.08f});
}

// A billboard: a 5 x 2 m picture on two posts. Submesh 0 is the picture (both faces, uvs 0..1
// across each, for the billboard material and its atlas offset); submesh 1 the frame and posts
// (the lit vertex-colour material), so the prefab's renderer lists both materials in that order.
SceneryModel Billboard() {
  Model m("Billboard");
  const float x = 2.5f, y0 = 3.0f, y1 = 5.0f, z = 0.1f;
  Shape front, back;
  front.AddFace({{-x, y0, -z}, {-x, y1, -z}, {x, y1, -z}, {x, y0, -z}}, {0, 0, -1});
  front.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  back.AddFace({{x, y0, z}, {x, y1, z}, {-x, y1, z}, {-x, y0, z}}, {0, 0, 1});
  back.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // AddFace may have reversed a ring; keep each uv with its corner.
  auto fixUv = [](Shape& s, float sign) {
    for (size_t i = 0; i < s.positions.size(); ++i) {
      const glm::vec3& p = s.positions[i];
      s.uvs[i] = {sign * p.x > 0 ? 1.0f : 0.0f, p.y > 4.0f ? 1.0f : 0.0f};
    }
  };
  fixUv(front, 1.0f);
  fixUv(back, -1.0f);
  m.Solid(std::move(front), Colors::White);
  m.Solid(std::move(back), Colors::White);
  m.SetSubmesh(1);
  m.Box({0, (y0 + y1) * 0.5f, 0}, {2 * x - 0.02f, y1 - y0 - 0.02f, 2 * z - 0.02f}, pal::Charcoal);
  m.Box({0, y1 + 0.06f, 0}, {2 * x + 0.2f, 0.12f, 2 * z + 0.1f}, pal::White);
  m.Box({0, y0 - 0.06f, 0}, {2 * x + 0.2f, 0.12f, 2 * z + 0.1f}, pal::White);
  for (float s : {-1.0f, 1.0f}) {
    m.Box({s * (x + 0.06f), (y0 + y1) * 0.5f, 0}, {0.12f, y1 - y0 + 0.24f, 2 * z + 0.1f}, pal::White);
    m.Cylinder({s * 1.6f, y0 * 0.5f, 0}, 0.1f, y0, 'y', 10, pal::Grey);
    m.Box({s * 1.6f, 0.05f, 0}, {0.5f, 0.1f, 0.5f}, pal::Concrete);
  }
  m.SetSubmesh(0);
  return Item("Models/Props", std::move(m), 500, {-2.62f, 0, -0.25f}, {2.62f, 5.12f, 0.25f});
}

// A speed bump ("Object_Bump" objects), 6 m across x, striped yellow and black.
SceneryModel Bump() {
  Model m("Bump");
  for (int i = 0; i < 12; ++i) {
    Shape s = SideProfile({{-0.3f, 0.0f}, {-0.16f, 0.07f}, {0.16f, 0.07f}, {0.3f, 0.0f}}, 0.0f, 0.25f, 0.07f, 0.25f);
    s.Translate({-2.75f + i * 0.5f, 0, 0});
    m.Solid(std::move(s), i % 2 == 0 ? pal::Sunflower : pal::Black);
  }
  return Item("Models/Props", std::move(m), 300, {-3.0f, 0, -0.3f}, {3.0f, 0.07f, 0.3f});
}

// A kerb stone run, 4 m along x, with a bevelled top; plain and striped.
SceneryModel Kerb(const char* name, bool striped) {
  Model m(name);
  const int pieces = striped ? 4 : 1;
  for (int i = 0; i < pieces; ++i) {
    const float len = 4.0f / pieces;
    Shape s = SideProfile({{-0.15f, 0.0f}, {-0.15f, 0.12f}, {-0.1f, 0.15f}, {0.15f, 0.15f}, {0.15f, 0.0f}}, 0.0f,
                          len * 0.5f, 0.15f, len * 0.5f);
    s.Translate({-2.0f + len * (i + 0.5f), 0, 0});
    m.Solid(std::move(s), striped ? (i % 2 == 0 ? pal::Tomato : pal::White) : pal::Kerb);
  }
  return Item("Models/Props", std::move(m), 200, {-2.0f, 0, -0.15f}, {2.0f, 0.15f, 0.15f});
}

// A stop sign on a post, facing -z.
SceneryModel StopSign() {
  Model m("StopSign");
  m.Cylinder({0, 1.1f, 0.04f}, 0.04f, 2.2f, 'y', 8, pal::Grey);
  m.Cylinder({0, 2.2f, 0.0f}, 0.4f, 0.02f, 'z', 8, {0, 0, 22.5f}, pal::White);
  m.Cylinder({0, 2.2f, -0.01f}, 0.36f, 0.02f, 'z', 8, {0, 0, 22.5f}, pal::Tomato);
  m.Box({0, 2.2f, -0.022f}, {0.44f, 0.12f, 0.01f}, pal::White);
  return Item("Models/Props", std::move(m), 200, {-0.37f, 0, -0.027f}, {0.37f, 2.57f, 0.08f});
}

// Pickups: a gold coin standing on edge, a heart, a star, each centred on its origin and
// facing -z and +z.
SceneryModel Coin() {
  Model m("Coin");
  m.Cylinder({0, 0, 0}, 0.5f, 0.12f, 'z', 24, pal::Gold);
  m.Cylinder({0, 0, 0}, 0.4f, 0.14f, 'z', 24, Lighter(pal::Gold, 0.25f));
  std::vector<glm::vec2> star;
  for (int i = 0; i < 10; ++i) {
    const float a = glm::radians(36.0f * i);
    const float r = i % 2 == 0 ? 0.26f : 0.11f;
    star.emplace_back(r * std::sin(a), r * std::cos(a));
  }
  m.Solid(Gem(star, {0, 0}, 0.15f, 0.02f), Darker(pal::Gold, 0.1f));
  return Item("Models/Pickups", std::move(m), 500, {-0.5f, -0.5f, -0.095f}, {0.5f, 0.5f, 0.095f});
}

// The heart's outline, 1 m wide and 0.9 m tall, centred on the origin.
std::vector<glm::vec2> HeartOutline() {
  std::vector<glm::vec2> points;
  constexpr int kSteps = 24;
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (int i = 0; i < kSteps; ++i) {
    const float t = 2.0f * 3.14159265f * static_cast<float>(i) / kSteps;
    const float s = std::sin(t);
    const glm::vec2 p(16.0f * s * s * s, 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t));
    points.push_back(p);
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  for (glm::vec2& p : points) {
    p.x = (p.x - (x0 + x1) * 0.5f) / (x1 - x0);
    p.y = (p.y - (y0 + y1) * 0.5f) / (y1 - y0) * 0.9f;
  }
  return points;
}

SceneryModel Life() {
  Model m("Life");
  m.Solid(Gem(HeartOutline(), {0.0f, 0.05f}, 0.2f, 0.12f), pal::Tomato);
  return Item("Models/Pickups", std::move(m), 300, {-0.5f, -0.45f, -0.22f}, {0.5f, 0.45f, 0.22f});
}

SceneryModel Star() {
  Model m("Star");
  std::vector<glm::vec2> star;
  for (int i = 0; i < 10; ++i) {
    const float a = glm::radians(36.0f * i);
    const float r = i % 2 == 0 ? 0.55f : 0.24f;
    star.emplace_back(r * std::sin(a), r * std::cos(a));
  }
  m.Solid(Gem(star, {0, 0}, 0.18f, 0.12f), pal::Lemon);
  const float x = 0.55f * std::sin(glm::radians(72.0f)), y = -0.55f * std::cos(glm::radians(36.0f));
  return Item("Models/Pickups", std::move(m), 300, {-x, y, -0.21f}, {x, 0.55f, 0.21f});
}

// The shield around the bus while the shield item runs: a see-through capsule of light.
SceneryModel Shield() {
  Model m("Shield_Bus");
  m.Sphere({0, 1.8f, 0}, {3.4f, 4.6f, 12.0f}, 8, 16, Colors::White);
  SceneryModel s = Item("Models/Effects", std::move(m), 500, {-1.7f, -0.5f, -6.0f}, {1.7f, 4.1f, 6.0f});
  s.tolerance = 0.03f;
  return s;
}

}  // namespace

std::vector<SceneryModel> BuildProps() {
  std::vector<SceneryModel> props;
  props.push_back(Cone());
  props.push_back(Barrier());
  props.push_back(JerseyBarrier());
  props.push_back(GatePost());
  props.push_back(GateArm());
  props.push_back(Billboard());
  props.push_back(Bump());
  props.push_back(Kerb("Kerb", false));
  props.push_back(Kerb("Kerb_Striped", true));
  props.push_back(StopSign());
  props.push_back(Coin());
  props.push_back(Life());
  props.push_back(Star());
  props.push_back(Shield());
  return props;
}

}  // namespace dm::modelgen
