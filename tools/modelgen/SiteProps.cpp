// What lines the kerbs and stands on the pavements of the different kinds of place: kerb
// fences and walls (10 m pieces along x, scaled by the map to fit), the props that close a
// street's end, trees and lamps, shelters, shop fronts, depot halls, market stalls, crates and
// shipping containers. Every prop stands on the ground at its origin with its front, the side
// that faces the road, toward +z; each stays inside the box given with it, which its prefab's
// collider follows.
#include <cmath>

#include "DecoParts.h"
#include "Palette.h"
#include "Scenery.h"

namespace dm::modelgen {
namespace {

SceneryModel Prop(Model model, const glm::vec3& lo, const glm::vec3& hi, int maxTriangles = 500) {
  SceneryModel s{"Models/Props", std::move(model)};
  s.maxTriangles = maxTriangles;
  s.boundsMin = lo;
  s.boundsMax = hi;
  s.within = true;
  return s;
}

constexpr float kPiece = 10.0f;  // a kerb piece's length

// A green weld-mesh fence on square posts, 1.8 m.
SceneryModel Fence() {
  Model m("Fence");
  const Color green = Darker(pal::Forest, 0.1f);
  for (int i = 0; i <= 4; ++i) m.Box({-5.0f + i * 2.5f, 0.9f, 0}, {0.08f, 1.8f, 0.08f}, green);
  for (const float y : {0.12f, 0.95f, 1.74f}) m.Box({0, y, 0}, {kPiece, 0.05f, 0.04f}, green);
  for (int i = 0; i < 20; ++i) m.Box({-4.75f + i * 0.5f, 0.93f, 0}, {0.02f, 1.62f, 0.02f}, Lighter(pal::Forest, 0.1f));
  m.Box({0, 0.04f, 0}, {kPiece, 0.08f, 0.3f}, pal::Kerb);
  return Prop(std::move(m), {-5.05f, 0, -0.3f}, {5.05f, 1.85f, 0.3f});
}

// A low brick wall with piers and a concrete coping, 1.2 m.
SceneryModel BrickWall() {
  Model m("BrickWall");
  m.Box({0, 0.5f, 0}, {kPiece, 1.0f, 0.45f}, pal::Brick);
  for (const float y : {0.25f, 0.5f, 0.75f}) m.Box({0, y, 0}, {kPiece, 0.025f, 0.47f}, Lighter(pal::Brick, 0.25f));
  for (int i = 0; i <= 4; ++i) m.Box({-4.7f + i * 2.35f, 0.6f, 0}, {0.55f, 1.2f, 0.58f}, Darker(pal::Brick, 0.12f));
  m.Box({0, 1.05f, 0}, {kPiece, 0.1f, 0.56f}, pal::Concrete);
  return Prop(std::move(m), {-5.05f, 0, -0.3f}, {5.05f, 1.25f, 0.3f});
}

// A steel guard rail on posts above a low kerb, with reflectors.
SceneryModel GuardRail() {
  Model m("GuardRail");
  m.Box({0, 0.08f, 0}, {kPiece, 0.16f, 0.5f}, pal::Concrete);
  for (int i = 0; i < 5; ++i) m.Box({-4.0f + i * 2.0f, 0.45f, -0.08f}, {0.12f, 0.7f, 0.12f}, pal::Grey);
  m.Box({0, 0.66f, 0.02f}, {kPiece, 0.3f, 0.06f}, pal::Chrome);
  m.Box({0, 0.66f, 0.055f}, {kPiece, 0.07f, 0.02f}, pal::Silver);
  for (const float x : {-3.0f, 1.0f}) m.Box({x, 0.66f, 0.075f}, {0.12f, 0.08f, 0.02f}, pal::Indicator);
  return Prop(std::move(m), {-5.05f, 0, -0.3f}, {5.05f, 0.85f, 0.3f});
}

// A yard's tall fence of corrugated steel sheets on a concrete footing, 2.4 m.
SceneryModel YardFence() {
  Model m("YardFence");
  m.Box({0, 0.15f, 0}, {kPiece, 0.3f, 0.55f}, pal::Concrete);
  const Color sheet = Hex(0x6E8797), rib = Hex(0x5B7282);
  for (int i = 0; i < 20; ++i) m.Box({-4.75f + i * 0.5f, 1.35f, 0}, {0.5f, 2.1f, i % 2 == 0 ? 0.08f : 0.12f}, i % 2 == 0 ? sheet : rib);
  m.Box({0, 2.43f, 0}, {kPiece, 0.06f, 0.16f}, pal::DarkGrey);
  for (int i = 0; i <= 2; ++i) m.Box({-5.0f + i * 5.0f, 1.2f, -0.12f}, {0.12f, 2.4f, 0.12f}, pal::DarkGrey);
  return Prop(std::move(m), {-5.06f, 0, -0.3f}, {5.06f, 2.47f, 0.3f});
}

// A depot's concrete wall with a hazard band of yellow and black along its top.
SceneryModel DepotWall() {
  Model m("DepotWall");
  m.Box({0, 0.5f, 0}, {kPiece, 1.0f, 0.5f}, pal::Concrete);
  for (int i = 0; i < 10; ++i) {
    m.Box({-4.5f + i * 1.0f, 0.88f, 0}, {1.0f, 0.2f, 0.54f}, i % 2 == 0 ? pal::SchoolYellow : pal::Black);
  }
  m.Box({0, 0.05f, 0}, {kPiece, 0.1f, 0.58f}, pal::DarkGrey);
  return Prop(std::move(m), {-5.05f, 0, -0.3f}, {5.05f, 1.0f, 0.3f});
}

// Three yellow bollards with a chain between them, 2.4 m along x: a depot's closed road end.
SceneryModel Bollards() {
  Model m("Bollards");
  for (const float x : {-1.05f, 0.0f, 1.05f}) {
    m.Cylinder({x, 0.5f, 0}, 0.11f, 1.0f, 'y', 10, pal::SchoolYellow);
    m.Cylinder({x, 0.78f, 0}, 0.115f, 0.12f, 'y', 10, pal::Black);
    m.Cylinder({x, 1.03f, 0}, 0.13f, 0.06f, 'y', 10, pal::DarkGrey);
  }
  for (const float x : {-0.525f, 0.525f}) m.Beam({x - 0.5f, 0.9f, 0}, {x + 0.5f, 0.9f, 0}, 0.03f, 0.03f, pal::Tomato);
  return Prop(std::move(m), {-1.2f, 0, -0.15f}, {1.2f, 1.07f, 0.15f});
}

// A concrete planter with shrubs, 2.4 m long along x: three of them close a car park's road.
SceneryModel Planter() {
  Model m("Planter");
  m.Box({0, 0.35f, 0}, {2.4f, 0.7f, 0.8f}, pal::Concrete);
  m.Box({0, 0.71f, 0}, {2.2f, 0.04f, 0.6f}, pal::Soil);
  const struct {
    float x, r;
    Color leaves;
  } shrubs[] = {{-0.7f, 0.4f, pal::Hedge}, {0.05f, 0.42f, pal::Foliage}, {0.75f, 0.38f, pal::FoliageLight}};
  for (const auto& s : shrubs) m.Solid(Icosahedron({s.x, 0.72f + s.r * 0.55f, 0}, {s.r, s.r * 0.8f, s.r}), s.leaves);
  return Prop(std::move(m), {-1.25f, 0, -0.45f}, {1.25f, 1.6f, 0.45f});
}

SceneryModel RoundTree() {
  Model m("Tree_Round");
  Tree(m, {0, 0, 0}, 6.2f, 1.9f, pal::Foliage);
  return Prop(std::move(m), {-2.2f, 0, -2.2f}, {2.2f, 6.5f, 2.2f});
}

SceneryModel PineTree() {
  Model m("Tree_Pine");
  Pine(m, {0, 0, 0}, 7.5f);
  return Prop(std::move(m), {-2.0f, 0, -2.0f}, {2.0f, 7.6f, 2.0f});
}

SceneryModel StreetLamp() {
  Model m("Lamp");
  Lamp(m, {0, 0, 0}, {0, 1});
  return Prop(std::move(m), {-0.3f, 0, -0.3f}, {0.3f, 5.2f, 1.5f});
}

SceneryModel BusShelter() {
  Model m("Shelter");
  Shelter(m, {0, 0, 0});
  return Prop(std::move(m), {-2.6f, 0, -0.85f}, {2.15f, 3.0f, 0.85f});
}

// A two-storey town house with a shop on the ground floor and an awning over its window.
SceneryModel ShopFront(const char* name, const Color& wall, const Color& awning) {
  Model m(name);
  const float w = 10.0f, d = 4.0f, h = 7.0f;
  m.Box({0, h * 0.5f, 0}, {w, h, d}, wall);
  m.Box({0, h + 0.2f, 0}, {w + 0.2f, 0.4f, d + 0.2f}, Darker(wall, 0.25f));
  m.Box({0, 3.2f, d * 0.5f + 0.05f}, {w, 0.25f, 0.1f}, Darker(wall, 0.2f));
  // The shop: a wide window, a door, a sign band.
  m.Box({-1.2f, 1.55f, d * 0.5f + 0.02f}, {6.0f, 2.2f, 0.06f}, pal::GlassLight);
  m.Box({3.3f, 1.2f, d * 0.5f + 0.02f}, {1.3f, 2.4f, 0.06f}, pal::Wood);
  m.Box({0, 2.85f, d * 0.5f + 0.06f}, {8.6f, 0.4f, 0.08f}, pal::White);
  for (int i = 0; i < 6; ++i) {
    const float x = -3.7f + i * 1.0f;
    m.Box({x, 2.3f, d * 0.5f + 0.45f}, {1.0f, 0.08f, 0.9f}, {-18.0f, 0, 0}, i % 2 == 0 ? awning : pal::White);
  }
  // Upper floor: three windows with sills.
  for (int i = 0; i < 3; ++i) {
    const float x = -3.2f + i * 3.2f;
    m.Box({x, 5.0f, d * 0.5f + 0.02f}, {1.4f, 1.6f, 0.06f}, pal::Glass);
    m.Box({x, 4.15f, d * 0.5f + 0.08f}, {1.6f, 0.1f, 0.16f}, pal::OffWhite);
  }
  return Prop(std::move(m), {-5.15f, 0, -2.15f}, {5.15f, 7.45f, 2.95f});
}

// A bus depot's hall: two tall doors under a sign band, a flat roof with a parapet.
SceneryModel DepotHall() {
  Model m("DepotHall");
  const float w = 18.0f, d = 7.0f, h = 7.5f;
  m.Box({0, h * 0.5f, 0}, {w, h, d}, pal::Concrete);
  m.Box({0, h + 0.25f, 0}, {w + 0.2f, 0.5f, d + 0.2f}, pal::DarkGrey);
  for (const float x : {-4.5f, 4.5f}) {
    m.Box({x, 2.6f, d * 0.5f + 0.03f}, {6.4f, 5.2f, 0.06f}, pal::Silver);
    for (int i = 1; i < 8; ++i) m.Box({x, i * 0.65f, d * 0.5f + 0.07f}, {6.4f, 0.04f, 0.04f}, pal::Grey);
    m.Box({x, 5.3f, d * 0.5f + 0.05f}, {6.8f, 0.2f, 0.1f}, pal::Sunflower);
  }
  m.Box({0, 6.3f, d * 0.5f + 0.05f}, {12.0f, 1.0f, 0.1f}, pal::Electric);
  m.Box({0, 6.3f, d * 0.5f + 0.11f}, {8.0f, 0.3f, 0.02f}, pal::White);
  for (const float x : {-8.4f, 8.4f}) m.Box({x, 3.8f, d * 0.5f + 0.03f}, {0.9f, 1.6f, 0.06f}, pal::GlassLight);
  return Prop(std::move(m), {-9.15f, 0, -3.65f}, {9.15f, 8.05f, 3.65f});
}

// The depot's office: a low block with a window band, a door and a blue sign.
SceneryModel DepotOffice() {
  Model m("DepotOffice");
  const float w = 8.0f, d = 4.0f, h = 3.6f;
  m.Box({0, h * 0.5f, 0}, {w, h, d}, pal::OffWhite);
  m.Box({0, h + 0.1f, 0}, {w + 0.2f, 0.2f, d + 0.2f}, pal::DarkGrey);
  m.Box({-1.0f, 1.8f, d * 0.5f + 0.02f}, {5.0f, 1.1f, 0.06f}, pal::GlassLight);
  m.Box({2.9f, 1.05f, d * 0.5f + 0.02f}, {1.1f, 2.1f, 0.06f}, pal::Electric);
  m.Box({0, 3.05f, d * 0.5f + 0.05f}, {6.0f, 0.6f, 0.1f}, pal::Electric);
  m.Box({0, 3.05f, d * 0.5f + 0.11f}, {3.6f, 0.18f, 0.02f}, pal::White);
  return Prop(std::move(m), {-4.15f, 0, -2.15f}, {4.15f, 3.85f, 2.2f});
}

// A market stall: a counter of produce under a striped awning sloping toward the road.
SceneryModel MarketStall(const char* name, const Color& stripe) {
  Model m(name);
  m.Box({0, 0.45f, 0.1f}, {3.4f, 0.9f, 1.1f}, pal::Wood);
  m.Box({0, 0.92f, 0.1f}, {3.5f, 0.05f, 1.2f}, Lighter(pal::Wood, 0.2f));
  for (const float x : {-1.7f, 1.7f}) {
    for (const float z : {-0.8f, 0.9f}) m.Box({x, 1.2f, z}, {0.07f, 2.4f, 0.07f}, pal::DarkGrey);
  }
  for (int i = 0; i < 8; ++i) {
    m.Box({-1.75f + 0.4375f * (i + 0.5f), 2.4f, 0.05f}, {0.4375f, 0.05f, 2.2f}, {-12.0f, 0, 0},
          i % 2 == 0 ? stripe : pal::White);
  }
  const Color produce[] = {pal::Tomato, pal::Lime, pal::Orange, pal::Lemon, pal::Purple, pal::Leaf};
  for (int i = 0; i < 6; ++i) {
    const float x = -1.35f + i * 0.54f;
    m.Box({x, 1.05f, 0.2f}, {0.46f, 0.22f, 0.6f}, pal::Trunk);
    m.Box({x, 1.18f, 0.2f}, {0.4f, 0.06f, 0.52f}, produce[i]);
  }
  return Prop(std::move(m), {-1.9f, 0, -1.2f}, {1.9f, 2.75f, 1.3f});
}

// Crates on two pallets.
SceneryModel Crates() {
  Model m("Crates");
  for (const float x : {-0.62f, 0.62f}) {
    m.Box({x, 0.07f, 0}, {1.2f, 0.14f, 1.0f}, Darker(pal::Wood, 0.2f));
    m.Box({x, 0.5f, 0}, {1.1f, 0.72f, 0.9f}, pal::Wood);
    m.Box({x, 0.5f, 0.46f}, {1.1f, 0.08f, 0.02f}, Darker(pal::Wood, 0.3f));
  }
  m.Box({-0.3f, 1.2f, 0.05f}, {0.9f, 0.68f, 0.8f}, Lighter(pal::Wood, 0.15f));
  return Prop(std::move(m), {-1.25f, 0, -0.55f}, {1.25f, 1.6f, 0.55f});
}

// A 20-foot shipping container lying along x, ribbed on its long sides, doors at +x.
SceneryModel Container(const char* name, const Color& paint) {
  Model m(name);
  const float l = 6.06f, h = 2.59f, w = 2.44f;
  m.Box({0, h * 0.5f, 0}, {l, h, w - 0.06f}, paint);
  for (int i = 0; i < 11; ++i) {
    const float x = -l * 0.5f + 0.35f + i * 0.54f;
    for (const float z : {-1.0f, 1.0f}) m.Box({x, h * 0.5f, z * (w * 0.5f - 0.03f)}, {0.22f, h - 0.2f, 0.06f}, Darker(paint, 0.12f));
  }
  m.Box({0, h - 0.05f, 0}, {l, 0.1f, w}, Darker(paint, 0.2f));
  m.Box({0, 0.05f, 0}, {l, 0.1f, w}, pal::Charcoal);
  for (const float z : {-0.6f, -0.2f, 0.2f, 0.6f}) m.Box({l * 0.5f + 0.02f, h * 0.5f, z}, {0.04f, h - 0.3f, 0.05f}, pal::Silver);
  return Prop(std::move(m), {-3.06f, 0, -1.25f}, {3.06f, 2.6f, 1.25f});
}

}  // namespace

std::vector<SceneryModel> BuildSiteProps() {
  std::vector<SceneryModel> all;
  all.push_back(Fence());
  all.push_back(DepotWall());
  all.push_back(BrickWall());
  all.push_back(GuardRail());
  all.push_back(YardFence());
  all.push_back(Planter());
  all.push_back(Bollards());
  all.push_back(RoundTree());
  all.push_back(PineTree());
  all.push_back(StreetLamp());
  all.push_back(BusShelter());
  all.push_back(ShopFront("ShopFront_A", pal::Cream, pal::Tomato));
  all.push_back(ShopFront("ShopFront_B", pal::Mint, pal::Navy));
  all.push_back(DepotHall());
  all.push_back(DepotOffice());
  all.push_back(MarketStall("MarketStall_A", pal::Tomato));
  all.push_back(MarketStall("MarketStall_B", pal::Sky));
  all.push_back(Crates());
  all.push_back(Container("Container_A", Hex(0xC8553D)));
  all.push_back(Container("Container_B", Hex(0x2F6DB5)));
  return all;
}

}  // namespace dm::modelgen
