// The wheel models and the soft shadows under the vehicles.
//
// A wheel is centred on its axle, which runs along x, and is the same seen from either side:
// the bus controller copies a wheel collider's pose onto the wheel object, so a wheel cannot be
// turned round for the other side of the vehicle; lug nuts on both faces show it rolling.
#include <cmath>

#include <glm/trigonometric.hpp>

#include "Palette.h"
#include "Vehicles.h"

namespace dm::modelgen {
namespace {

Model Wheel(const char* name, float radius, float width, int segments, const Color& rim, int spokes) {
  Model m(name);
  m.Cylinder({0, 0, 0}, radius, width, 'x', segments, pal::Rubber);
  m.Cylinder({0, 0, 0}, radius * 0.68f, width + 0.012f, 'x', segments - 4, rim);
  m.Cylinder({0, 0, 0}, radius * 0.26f, width + 0.03f, 'x', 10, pal::DarkGrey);
  for (float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < spokes; ++i) {
      const float a = 360.0f * static_cast<float>(i) / static_cast<float>(spokes);
      const float r = radius * 0.44f;
      const float rad = glm::radians(a);
      const glm::vec3 at(side * (width * 0.5f + 0.012f), r * std::sin(rad), r * std::cos(rad));
      // Positive pitch tips +z toward -y: -a lays the box's long side along the spoke.
      m.Box(at, {0.02f, radius * 0.1f, radius * 0.22f}, {-a, 0, 0}, pal::Charcoal);
    }
  }
  return m;
}

// A flat soft-edged rectangle lying just above the ground: opaque inside, fading to clear at
// the rim (the shadow material multiplies by the vertex alpha).
Model Shadow(const char* name, float halfWidth, float halfLength, float feather) {
  Model m(name);
  Shape s;
  const float y = 0.02f;
  const float a = halfWidth, b = halfLength, fa = halfWidth + feather, fb = halfLength + feather;
  s.positions = {{-a, y, -b}, {-a, y, b}, {a, y, b}, {a, y, -b}, {-fa, y, -fb}, {-fa, y, fb}, {fa, y, fb}, {fa, y, -fb}};
  const Color solid(0, 0, 0, 1), clear(0, 0, 0, 0);
  s.colors = {solid, solid, solid, solid, clear, clear, clear, clear};
  // Clockwise seen from above (cross product pointing up), the engine's front side.
  s.indices = {0, 1, 2, 0, 2, 3, 4, 5, 1, 4, 1, 0, 5, 6, 2, 5, 2, 1, 6, 7, 3, 6, 3, 2, 7, 4, 0, 7, 0, 3};
  m.Solid(std::move(s), Colors::White);
  return m;
}

}  // namespace

std::vector<Model> BuildWheels() {
  std::vector<Model> wheels;
  wheels.push_back(Wheel("Wheel_Bus", 0.5f, 0.36f, 20, pal::Chrome, 8));
  wheels.push_back(Wheel("Wheel_Car", 0.34f, 0.24f, 18, pal::Silver, 5));
  wheels.push_back(Wheel("Wheel_CarLarge", 0.4f, 0.28f, 18, pal::Grey, 6));
  Model cart("Wheel_Cart");
  cart.Cylinder({0, 0, 0}, 0.07f, 0.04f, 'x', 12, pal::Charcoal);
  cart.Cylinder({0, 0, 0}, 0.03f, 0.05f, 'x', 8, pal::Silver);
  wheels.push_back(std::move(cart));
  return wheels;
}

std::vector<Model> BuildShadows() {
  std::vector<Model> shadows;
  shadows.push_back(Shadow("Shadow_Bus", 1.25f, 5.1f, 0.55f));
  shadows.push_back(Shadow("Shadow_Car", 0.85f, 2.2f, 0.4f));
  shadows.push_back(Shadow("Shadow_Cart", 0.25f, 0.4f, 0.15f));
  // The ground darkening at the foot of a wall ("Wall", 10 x 0.6 m): the sky light it hides.
  shadows.push_back(Shadow("Shadow_Wall", 5.0f, 0.3f, 0.9f));
  return shadows;
}

}  // namespace dm::modelgen
