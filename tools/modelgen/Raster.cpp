/*
 * Paints shapes into a picture held in memory and turns it into bytes. Rect, Ellipse and Polygon
 * each hand Paint a bounding box and an inside test, while Circle goes through Ellipse and Star
 * through Polygon. Paint blends by coverage over what is already there, so later calls cover
 * earlier ones and the order of calls matters. Gradient skips Paint and overwrites whole rows, so
 * it belongs before the shapes that should stay visible on it.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace dm::modelgen {

Canvas::Canvas(int width, int height, const Color& background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, background) {}

// Tests 16 points per pixel and blends by the share that falls inside. A rectangle starting at x =
// 2.5 catches two of the four sample columns of pixel 2 (2.625 and 2.875), so 8 of 16 hits give
// half the colour's alpha as cover.
template <class Inside>
void Canvas::Paint(float x0, float y0, float x1, float y1, const Color& color, Inside inside) {
  constexpr int kSamples = 4;
  // Clamping to the canvas keeps the unchecked pixel index in range, so shapes may hang over an
  // edge or lie wholly outside. Rounding outward can add a row or column with no hits, which is
  // skipped below.
  const int px0 = std::max(0, static_cast<int>(std::floor(x0))), px1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1)));
  const int py0 = std::max(0, static_cast<int>(std::floor(y0))), py1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1)));
  for (int py = py0; py <= py1; ++py) {
    for (int px = px0; px <= px1; ++px) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples;
          const float y = static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples;
          if (inside(x, y)) ++hits;
        }
      }
      if (hits == 0) continue;
      const float cover = color.a * static_cast<float>(hits) / (kSamples * kSamples);
      Color& dst = pixels_[static_cast<size_t>(py) * width_ + px];
      // A painted pixel ends up opaque whatever the colour's alpha, which only weighs the blend.
      dst = Color(dst.r + (color.r - dst.r) * cover, dst.g + (color.g - dst.g) * cover,
                  dst.b + (color.b - dst.b) * cover, 1.0f);
    }
  }
}

void Canvas::Rect(float x0, float y0, float x1, float y1, const Color& color) {
  Paint(x0, y0, x1, y1, color, [&](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

void Canvas::Circle(float cx, float cy, float radius, const Color& color) { Ellipse(cx, cy, radius, radius, color); }

// A zero radius draws nothing: the division gives infinity or NaN, and neither passes the
// comparison.
void Canvas::Ellipse(float cx, float cy, float rx, float ry, const Color& color) {
  Paint(cx - rx, cy - ry, cx + rx, cy + ry, color, [&](float x, float y) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
  });
}

void Canvas::Polygon(const std::vector<glm::vec2>& points, const Color& color) {
  if (points.size() < 3) return;
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (const glm::vec2& p : points) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  Paint(x0, y0, x1, y1, color, [&](float x, float y) {
    bool in = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const glm::vec2& a = points[i];
      const glm::vec2& b = points[j];
      // Each edge crossed to the right of the sample flips the answer. The first test passes only
      // when the ends lie on different sides of the row, so horizontal edges drop out before the
      // division by b.y - a.y.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  });
}

void Canvas::Star(float cx, float cy, float outer, float inner, const Color& color) {
  std::vector<glm::vec2> points;
  for (int i = 0; i < 10; ++i) {
    // Steps of 36 degrees alternate outer and inner points. The first is at (cx, cy - outer),
    // straight up because y grows downward.
    const float a = 3.14159265f * static_cast<float>(i) / 5.0f;
    const float r = (i % 2 == 0) ? outer : inner;
    points.emplace_back(cx + r * std::sin(a), cy - r * std::cos(a));
  }
  Polygon(points, color);
}

void Canvas::Gradient(float y0, float y1, const Color& top, const Color& bottom) {
  for (int y = std::max(0, static_cast<int>(y0)); y < std::min(height_, static_cast<int>(y1)); ++y) {
    // The blend is taken at the row's middle: over rows 0 to 4 it runs 0.125, 0.375, 0.625, 0.875,
    // so neither end colour is met exactly. The lower limit of 1 avoids dividing by zero on an
    // empty span.
    const float t = (static_cast<float>(y) + 0.5f - y0) / std::max(y1 - y0, 1.0f);
    const Color c = top + (bottom - top) * t;
    for (int x = 0; x < width_; ++x) Set(x, y, c);
  }
}

std::vector<unsigned char> Canvas::Bytes() const {
  std::vector<unsigned char> out(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Color& c = pixels_[i];
    for (int k = 0; k < 4; ++k) {
      // Clamping comes first because a value outside 0..1 would not fit a byte; 0.5 becomes 127.5
      // and rounds to 128.
      out[i * 4 + k] = static_cast<unsigned char>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
    }
  }
  return out;
}

}  // namespace dm::modelgen
