/*
 * Paints pictures pixel by pixel on the CPU. The shape methods work out how much of each pixel
 * they cover and pass that to Blend, which does the clipping and writes the buffer. Later shapes
 * go over earlier ones, so pictures are painted from back to front. Coordinates are pixels with y
 * growing downwards, and shapes may stick out of the picture. ToSprite gives the buffer away and
 * has to be the last call.
 */
#pragma once
// A small painter over an RGBA8 buffer (top row first) for pictures the game draws at run
// time (house ads, the consent and play-services screens): rectangles, gradients, rounded
// boxes and circles, blended with coverage so round shapes get soft edges.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace dm::game::houseads {

using Rgba = glm::vec4;  // 0..1

class Painter {
 public:
  // All zeros means fully transparent. The cast comes first so the product is computed in size_t
  // rather than int.
  Painter(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4, 0) {}

  // Source-over blending with colour not premultiplied by alpha. Half coverage of an opaque colour
  // on an empty pixel gives alpha 0.5 and the full colour; on an opaque pixel it gives alpha 1 and
  // the average of both.
  void Blend(int x, int y, const Rgba& c, float coverage = 1.0f) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    const float da = p[3] / 255.0f;
    const float outA = a + da * (1.0f - a);
    for (int i = 0; i < 3; ++i) {
      const float src = c[i];
      const float dst = p[i] / 255.0f;
      const float out = outA > 0.0f ? (src * a + dst * da * (1.0f - a)) / outA : 0.0f;
      p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255.0f));
    }
    p[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
  }

  // Paints whole pixels without soft edges: a span from 1.2 to 3.5 fills pixels 1, 2 and 3
  // completely.
  void Rect(float x0, float y0, float x1, float y1, const Rgba& c) {
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
      for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) Blend(x, y, c);
    }
  }

  void VerticalGradient(float y0, float y1, const Rgba& top, const Rgba& bottom) {
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
      // The bottom colour is approached but not reached: over rows 0 to 100 the last row, 99, has
      // t = 0.99. The lower bound of 1 keeps a flat span from dividing by zero.
      const float t = (static_cast<float>(y) - y0) / std::max(1.0f, y1 - y0);
      for (int x = 0; x < w_; ++x) Blend(x, y, top + (bottom - top) * t);
    }
  }

  // A rounded rectangle; radius 0 gives sharp corners.
  void RoundRect(float x0, float y0, float x1, float y1, float r, const Rgba& c) {
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
      for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
        const float px = x + 0.5f;
        const float py = y + 0.5f;
        // How far the pixel centre lies outside the box shrunk by r, zero when within it. With r =
        // 8 at the corner, pixel (0, 0) gets 7.5 both ways, so d = 10.6 - 8 = 2.6 and nothing is
        // painted.
        const float qx = std::max({x0 + r - px, px - (x1 - r), 0.0f});
        const float qy = std::max({y0 + r - py, py - (y1 - r), 0.0f});
        const float d = std::sqrt(qx * qx + qy * qy) - r;
        Blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
      }
    }
  }

  void Circle(float cx, float cy, float r, const Rgba& c) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y) {
      for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
        // Signed distance from the pixel centre to the rim. Coverage falls from 1 to 0 across one
        // pixel: a centre 0.2 outside gets 0.3.
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
        Blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
      }
    }
  }

  // Ground below a sine curve (rolling hills).
  void Hills(float base, float amplitude, float wavelength, float phase, const Rgba& c) {
    for (int x = 0; x < w_; ++x) {
      // Subtracted because y grows downwards, so a positive sine raises the hill. Base 200 with
      // amplitude 20 runs between rows 180 and 220.
      const float top = base - amplitude * std::sin((x / wavelength) * 6.2831853f + phase);
      for (int y = static_cast<int>(top); y < h_; ++y) Blend(x, y, c, y == static_cast<int>(top) ? 0.6f : 1.0f);
    }
  }

  // A filled polygon (even-odd rule), 4 x 4 samples a pixel for soft edges.
  void Polygon(const std::vector<glm::vec2>& points, const Rgba& c) {
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
    for (const glm::vec2& p : points) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
      for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy) {
          // Samples sit at 0.125, 0.375, 0.625 and 0.875 in each direction; 4 hits of 16 give a
          // coverage of 0.25.
          for (int sx = 0; sx < 4; ++sx) inside += Inside(points, x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f);
        }
        if (inside > 0) Blend(x, y, c, inside / 16.0f);
      }
    }
  }

  std::shared_ptr<Sprite> ToSprite() { return Sprite::Create(Texture::FromPixels(w_, h_, std::move(px_))); }

 private:
  static int Inside(const std::vector<glm::vec2>& poly, float x, float y) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      const glm::vec2& a = poly[i];
      const glm::vec2& b = poly[j];
      // Each edge crossed to the right of the point flips the result. The strict comparisons count
      // a shared corner once and skip level edges, which also keeps the division from having a
      // zero divisor.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in ? 1 : 0;
  }

  int w_;
  int h_;
  std::vector<std::uint8_t> px_;
};

// Each channel is masked to 8 bits, so anything above the low 24 bits is ignored.
inline Rgba Hex(std::uint32_t rgb, float a = 1.0f) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

}  // namespace dm::game::houseads
