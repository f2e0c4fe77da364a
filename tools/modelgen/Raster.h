#pragma once
// A tiny 2D painter for the generated textures: filled rectangles, circles and polygons with
// smooth edges (4 x 4 samples a pixel), painted in order over an RGBA picture.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/Color.h"

namespace dm::modelgen {

class Canvas {
 public:
  Canvas(int width, int height, const Color& background);

  int width() const { return width_; }
  int height() const { return height_; }

  // Coordinates are pixels from the top-left corner.
  void Rect(float x0, float y0, float x1, float y1, const Color& color);
  void Circle(float cx, float cy, float radius, const Color& color);
  void Ellipse(float cx, float cy, float rx, float ry, const Color& color);
  // Any simple polygon (even-odd rule).
  void Polygon(const std::vector<glm::vec2>& points, const Color& color);
  // A five-pointed star.
  void Star(float cx, float cy, float outer, float inner, const Color& color);
  // Rows y0..y1 blended from `top` to `bottom`.
  void Gradient(float y0, float y1, const Color& top, const Color& bottom);

  Color Get(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void Set(int x, int y, const Color& c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }

  // RGBA8, top row first.
  std::vector<unsigned char> Bytes() const;

 private:
  template <class Inside>
  void Paint(float x0, float y0, float x1, float y1, const Color& color, Inside inside);

  int width_ = 0;
  int height_ = 0;
  std::vector<Color> pixels_;
};

}  // namespace dm::modelgen
