#pragma once
// A small anti-aliased painter for the in-game screen's pictures: shapes are signed
// distance functions in pixels (negative inside), filled or stroked with a colour or a
// vertical gradient and blended over what is already there.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hudgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};
Rgba Hex(std::uint32_t rgb, float alpha = 1.0f);
Rgba Mix(const Rgba& a, const Rgba& b, float t);

struct P {
  float x = 0, y = 0;
};

// Signed distance in pixels at a point; y grows downwards (picture rows).
using Sdf = std::function<float(float x, float y)>;
// Colour at a point (for gradients).
using Paint = std::function<Rgba(float x, float y)>;

Sdf Circle(P c, float r);
Sdf RoundBox(P c, float halfW, float halfH, float radius);
Sdf Capsule(P a, P b, float r);
// A stroke of round width `r` through the points.
Sdf Polyline(const std::vector<P>& points, float r);
// A closed polygon (any winding).
Sdf Polygon(const std::vector<P>& points);
// Points along a circular arc, angles in degrees (0 = +x, clockwise on screen as y grows down).
std::vector<P> Arc(P c, float r, float fromDeg, float toDeg, int steps = 24);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Ring(Sdf shape, float halfWidth);
Sdf Offset(Sdf shape, float by);

Paint Solid(const Rgba& c);
Paint VerticalGradient(float y0, const Rgba& top, float y1, const Rgba& bottom);

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  void Fill(const Sdf& shape, const Paint& paint);
  void Fill(const Sdf& shape, const Rgba& color) { Fill(shape, Solid(color)); }
  // A soft dark shadow of the shape, moved by (dx, dy) and blurred over `softness` pixels.
  void Shadow(const Sdf& shape, float dx, float dy, float softness, float alpha);
  bool WritePng(const std::string& path) const;
  // Whether every pixel of the rectangle (x, y from the top left, inclusive-exclusive) is
  // fully transparent.
  bool ClearInside(int x0, int y0, int x1, int y1) const;

 private:
  void Blend(int x, int y, const Rgba& c, float coverage);
  int width_;
  int height_;
  std::vector<Rgba> pixels_;  // premultiplied
};

}  // namespace hudgen
