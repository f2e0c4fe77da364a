#pragma once
// A small vector painter for the control pictures: shapes given as signed distance
// functions (negative inside, in pixels), filled with smooth one-pixel edges and composited
// in order over a transparent RGBA picture. Coordinates are pixels from the centre of the
// picture, y up, so the numbers read like the UI's.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace dm::controlart {

using Rgba = glm::vec4;  // straight alpha, 0..1
using Sdf = std::function<float(glm::vec2)>;
// Colour of a point inside a shape (for gradients).
using Fill = std::function<Rgba(glm::vec2)>;

Rgba Hex(std::uint32_t rgb, float alpha = 1.0f);
Fill Solid(const Rgba& color);
// From `low` at y0 to `high` at y1 (clamped outside).
Fill VerticalGradient(float y0, const Rgba& low, float y1, const Rgba& high);
// From `inner` at the centre to `outer` at `radius`.
Fill RadialGradient(glm::vec2 centre, float radius, const Rgba& inner, const Rgba& outer);

// Shapes.
Sdf Circle(glm::vec2 centre, float radius);
Sdf Ring(glm::vec2 centre, float radius, float halfThickness);
Sdf RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius);
// A segment with round ends: a stroke of half width `radius`.
Sdf Capsule(glm::vec2 a, glm::vec2 b, float radius);
// A stroke along the arc of `radius` around `centre` from angle a0 to a1 (radians, CCW).
Sdf Arc(glm::vec2 centre, float radius, float a0, float a1, float halfThickness);
// A convex polygon, points counter-clockwise.
Sdf ConvexPolygon(std::vector<glm::vec2> points);
Sdf Union(std::vector<Sdf> shapes);
Sdf Subtract(Sdf shape, Sdf hole);
Sdf Intersect(Sdf a, Sdf b);
Sdf Offset(Sdf shape, glm::vec2 by);
// A letter drawn with strokes of half width `halfStroke` in a box `height` tall centred on
// `centre`: "P", "R", "N", "D" and the arrow "^" (what the controls need).
Sdf Glyph(char letter, glm::vec2 centre, float height, float halfStroke);

class Painter {
 public:
  Painter(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  void Paint(const Sdf& shape, const Fill& fill);
  void Paint(const Sdf& shape, const Rgba& color) { Paint(shape, Solid(color)); }
  // A soft blurred copy of the shape (drop shadows, glows): coverage falls off over `softness`.
  void Glow(const Sdf& shape, const Rgba& color, float softness);
  // RGBA8, top row first.
  std::vector<std::uint8_t> Bytes() const;
  bool WritePng(const std::string& path) const;

 private:
  void Blend(int x, int y, const Rgba& color, float coverage);
  glm::vec2 PixelCentre(int x, int y) const;

  int width_ = 0;
  int height_ = 0;
  std::vector<Rgba> pixels_;  // premultiplied, bottom row first
};

}  // namespace dm::controlart
