#pragma once
// The software painter of the picture tools (the driving controls, the in-game screen, the
// lobby and the popups). Shapes are signed distance functions in pixels (negative inside),
// filled with a colour or a gradient with one-pixel soft edges and blended in order over a
// transparent RGBA picture.
//
// Coordinates are pixels from the top-left corner with y growing downwards (picture rows),
// or, for a canvas made with Frame::CentreYUp, pixels from the centre with y up, so the
// numbers read like the UI's.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace dm::paint {

using Rgba = glm::vec4;  // straight alpha, 0..1
using P = glm::vec2;     // a point in the canvas's frame

Rgba Hex(std::uint32_t rgb, float alpha = 1.0f);
Rgba Mix(const Rgba& a, const Rgba& b, float t);

// Signed distance in pixels at a point.
using Sdf = std::function<float(P)>;
// Colour at a point (for gradients).
using Paint = std::function<Rgba(P)>;

Sdf Circle(P c, float r);
Sdf RoundBox(P c, float halfW, float halfH, float radius);
Sdf Capsule(P a, P b, float r);
// A stroke of round width `r` through the points.
Sdf Polyline(const std::vector<P>& points, float r);
// A closed polygon (any winding).
Sdf Polygon(const std::vector<P>& points);
// Points along a circular arc, angles in degrees from +x towards +y.
std::vector<P> Arc(P c, float r, float fromDeg, float toDeg, int steps = 24);
// A stroke along the arc of `r` around `c` from angle a0 to a1 (radians, from +x towards +y).
Sdf ArcStroke(P c, float r, float a0, float a1, float halfWidth);
Sdf Union(Sdf a, Sdf b);
Sdf Union(std::vector<Sdf> shapes);
Sdf Subtract(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
// The band of half width `halfWidth` along the shape's outline.
Sdf Ring(Sdf shape, float halfWidth);
// The shape grown outwards by `by` pixels (shrunk when negative).
Sdf Offset(Sdf shape, float by);
// The shape moved by `by`.
Sdf Move(Sdf shape, P by);

Paint Solid(const Rgba& c);
// From `from` at y0 to `to` at y1, clamped outside.
Paint VerticalGradient(float y0, const Rgba& from, float y1, const Rgba& to);
// From `inner` at the centre to `outer` at `radius`.
Paint RadialGradient(P centre, float radius, const Rgba& inner, const Rgba& outer);

class Canvas {
 public:
  enum class Frame { TopLeftYDown, CentreYUp };
  Canvas(int width, int height, Frame frame = Frame::TopLeftYDown);
  int width() const { return width_; }
  int height() const { return height_; }
  void Fill(const Sdf& shape, const Paint& paint);
  void Fill(const Sdf& shape, const Rgba& color) { Fill(shape, Solid(color)); }
  // A soft dark shadow of the shape, moved by (dx, dy) and blurred over `softness` pixels.
  void Shadow(const Sdf& shape, float dx, float dy, float softness, float alpha);
  // A soft glow round the shape (solid inside), fading out over `softness` pixels.
  void Glow(const Sdf& shape, const Rgba& color, float softness);
  // RGBA8, straight alpha, top row first.
  std::vector<std::uint8_t> Bytes() const;
  bool WritePng(const std::string& path) const;

 private:
  P PixelCentre(int x, int y) const;
  void Blend(int x, int y, const Rgba& c, float coverage);

  int width_;
  int height_;
  Frame frame_;
  std::vector<Rgba> pixels_;  // premultiplied, top row first
};

}  // namespace dm::paint
