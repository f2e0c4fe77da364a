/*
 * Builds pictures from signed distance functions and writes them as PNG. The shape helpers return
 * closures holding copies of their inputs, and Union, Subtract, Ring and Offset wrap such closures
 * into new ones, so nothing is drawn until a canvas samples them. Fill and Shadow walk the pixels,
 * turn the distance at each centre into coverage and pass the colour to Blend, which lays it over
 * what earlier calls left, so call order is layer order. Pixels stay premultiplied until WritePng
 * divides the alpha back out.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

namespace hudgen {

Rgba Hex(std::uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {
float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Projects the point onto the segment and clamps to its ends, which gives strokes their round
// caps. From (0, 0) to (10, 0), the point (13, 4) gets h = 1.3, clamped to 1, and distance 5.
float SegmentDistance(P a, P b, float x, float y) {
  const float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
  const float len2 = bx * bx + by * by;
  // A segment without length would divide by zero; h = 0 makes it the distance to `a`.
  const float h = len2 > 0.0f ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
  return Length(px - bx * h, py - by * h);
}
}  // namespace

Sdf Circle(P c, float r) {
  return [=](float x, float y) { return Length(x - c.x, y - c.y) - r; };
}

Sdf RoundBox(P c, float halfW, float halfH, float radius) {
  return [=](float x, float y) {
    // The box is shrunk by the radius and grown back at the end, so halfW and halfH include the
    // rounded corners.
    const float qx = std::fabs(x - c.x) - (halfW - radius);
    const float qy = std::fabs(y - c.y) - (halfH - radius);
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Sdf Capsule(P a, P b, float r) {
  return [=](float x, float y) { return SegmentDistance(a, b, x, y) - r; };
}

Sdf Polyline(const std::vector<P>& points, float r) {
  return [=](float x, float y) {
    float d = 1e9f;
    for (size_t i = 1; i < points.size(); ++i) d = std::min(d, SegmentDistance(points[i - 1], points[i], x, y));
    if (points.size() == 1) d = Length(x - points[0].x, y - points[0].y);
    return d - r;
  };
}

Sdf Polygon(const std::vector<P>& points) {
  return [=](float x, float y) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const P& a = points[i];
      const P& b = points[j];
      d = std::min(d, SegmentDistance(a, b, x, y));
      // Even-odd crossing test. Its first half holds only when the two heights differ, so the
      // division is never by zero.
      if (((a.y > y) != (b.y > y)) && (x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)) inside = !inside;
    }
    return inside ? -d : d;
  };
}

std::vector<P> Arc(P c, float r, float fromDeg, float toDeg, int steps) {
  std::vector<P> out;
  // Both ends are included: 12 steps give 13 points. `steps` must be above zero.
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) *
                    3.14159265f / 180.0f;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return out;
}

Sdf Union(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Ring(Sdf shape, float halfWidth) {
  return [=](float x, float y) { return std::fabs(shape(x, y)) - halfWidth; };
}
Sdf Offset(Sdf shape, float by) {
  return [=](float x, float y) { return shape(x, y) - by; };
}

Paint Solid(const Rgba& c) {
  return [=](float, float) { return c; };
}
Paint VerticalGradient(float y0, const Rgba& top, float y1, const Rgba& bottom) {
  // y0 and y1 must differ; rows beyond them keep the end colours.
  return [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Canvas::Canvas(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height, {0, 0, 0, 0}) {}

void Canvas::Blend(int x, int y, const Rgba& c, float coverage) {
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  // No bounds check: callers must pass a pixel inside the canvas. `c` is not premultiplied, the
  // stored pixel is.
  Rgba& d = pixels_[size_t(y) * width_ + x];
  d.r = c.r * a + d.r * (1.0f - a);
  d.g = c.g * a + d.g * (1.0f - a);
  d.b = c.b * a + d.b * (1.0f - a);
  d.a = a + d.a * (1.0f - a);
}

void Canvas::Fill(const Sdf& shape, const Paint& paint) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // A centre on the edge gives 0.5 and one half a pixel inside gives 1, which smooths the edge
      // over one pixel.
      const float coverage = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
      if (coverage > 0.0f) Blend(x, y, paint(px, py), coverage);
    }
  }
}

void Canvas::Shadow(const Sdf& shape, float dx, float dy, float softness, float alpha) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float d = shape(x + 0.5f - dx, y + 0.5f - dy);
      // The fade is `softness` pixels wide and centred on the edge, so softness must be above
      // zero. Squaring lowers the edge value from 0.5 to 0.25.
      const float coverage = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
      if (coverage > 0.0f) Blend(x, y, {0, 0, 0, alpha}, coverage * coverage);
    }
  }
}

bool Canvas::WritePng(const std::string& path) const {
  std::vector<unsigned char> rgba(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Rgba& p = pixels_[i];
    const float a = p.a;
    const float inv = a > 0.0f ? 1.0f / a : 0.0f;  // back from premultiplied
    rgba[i * 4 + 0] = static_cast<unsigned char>(std::lround(std::clamp(p.r * inv, 0.0f, 1.0f) * 255.0f));
    rgba[i * 4 + 1] = static_cast<unsigned char>(std::lround(std::clamp(p.g * inv, 0.0f, 1.0f) * 255.0f));
    rgba[i * 4 + 2] = static_cast<unsigned char>(std::lround(std::clamp(p.b * inv, 0.0f, 1.0f) * 255.0f));
    rgba[i * 4 + 3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
  }
  return stbi_write_png(path.c_str(), width_, height_, 4, rgba.data(), width_ * 4) != 0;
}

}  // namespace hudgen

namespace hudgen {

// The rectangle is clipped to the canvas first, so an empty or outlying one counts as clear.
bool Canvas::ClearInside(int x0, int y0, int x1, int y1) const {
  for (int y = std::max(0, y0); y < std::min(height_, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) {
      if (pixels_[static_cast<size_t>(y) * width_ + x].a > 0.0f) return false;
    }
  }
  return true;
}

}  // namespace hudgen
