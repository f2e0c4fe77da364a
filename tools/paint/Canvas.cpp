#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <stb_image_write.h>

namespace dm::paint {

namespace {
constexpr float kPi = 3.14159265f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float SegmentDistance(P a, P b, P p) {
  const P pa = p - a, ba = b - a;
  const float len2 = glm::dot(ba, ba);
  const float h = len2 > 0.0f ? Clamp01(glm::dot(pa, ba) / len2) : 0.0f;
  return glm::length(pa - ba * h);
}
}  // namespace

Rgba Hex(std::uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) { return a + (b - a) * t; }

Sdf Circle(P c, float r) {
  return [=](P p) { return glm::length(p - c) - r; };
}

Sdf RoundBox(P c, float halfW, float halfH, float radius) {
  return [=](P p) {
    const float qx = std::fabs(p.x - c.x) - (halfW - radius);
    const float qy = std::fabs(p.y - c.y) - (halfH - radius);
    return glm::length(P(std::max(qx, 0.0f), std::max(qy, 0.0f))) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Sdf Capsule(P a, P b, float r) {
  return [=](P p) { return SegmentDistance(a, b, p) - r; };
}

Sdf Polyline(const std::vector<P>& points, float r) {
  return [=](P p) {
    float d = 1e9f;
    for (size_t i = 1; i < points.size(); ++i) d = std::min(d, SegmentDistance(points[i - 1], points[i], p));
    if (points.size() == 1) d = glm::length(p - points[0]);
    return d - r;
  };
}

Sdf Polygon(const std::vector<P>& points) {
  return [=](P p) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const P& a = points[i];
      const P& b = points[j];
      d = std::min(d, SegmentDistance(a, b, p));
      if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)) inside = !inside;
    }
    return inside ? -d : d;
  };
}

std::vector<P> Arc(P c, float r, float fromDeg, float toDeg, int steps) {
  std::vector<P> out;
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180.0f;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return out;
}

Sdf ArcStroke(P c, float r, float a0, float a1, float halfWidth) {
  const P e0 = c + r * P(std::cos(a0), std::sin(a0));
  const P e1 = c + r * P(std::cos(a1), std::sin(a1));
  return [=](P p) {
    const P d = p - c;
    float angle = std::atan2(d.y, d.x);
    while (angle < a0) angle += 2.0f * kPi;
    if (angle <= a1) return std::fabs(glm::length(d) - r) - halfWidth;
    return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
  };
}

Sdf Union(Sdf a, Sdf b) {
  return [=](P p) { return std::min(a(p), b(p)); };
}
Sdf Union(std::vector<Sdf> shapes) {
  return [shapes = std::move(shapes)](P p) {
    float d = 1e9f;
    for (const Sdf& s : shapes) d = std::min(d, s(p));
    return d;
  };
}
Sdf Subtract(Sdf a, Sdf b) {
  return [=](P p) { return std::max(a(p), -b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
  return [=](P p) { return std::max(a(p), b(p)); };
}
Sdf Ring(Sdf shape, float halfWidth) {
  return [=](P p) { return std::fabs(shape(p)) - halfWidth; };
}
Sdf Offset(Sdf shape, float by) {
  return [=](P p) { return shape(p) - by; };
}
Sdf Move(Sdf shape, P by) {
  return [=](P p) { return shape(p - by); };
}

Paint Solid(const Rgba& c) {
  return [=](P) { return c; };
}
Paint VerticalGradient(float y0, const Rgba& from, float y1, const Rgba& to) {
  return [=](P p) { return Mix(from, to, y1 == y0 ? 0.0f : Clamp01((p.y - y0) / (y1 - y0))); };
}
Paint RadialGradient(P centre, float radius, const Rgba& inner, const Rgba& outer) {
  return [=](P p) { return Mix(inner, outer, Clamp01(glm::length(p - centre) / radius)); };
}

Canvas::Canvas(int width, int height, Frame frame)
    : width_(width), height_(height), frame_(frame), pixels_(static_cast<size_t>(width) * height, Rgba(0.0f)) {}

P Canvas::PixelCentre(int x, int y) const {
  const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
  if (frame_ == Frame::TopLeftYDown) return {px, py};
  return {px - static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f - py};
}

void Canvas::Blend(int x, int y, const Rgba& c, float coverage) {
  const float a = Clamp01(c.a * coverage);
  if (a <= 0.0f) return;
  Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
  d = Rgba(c.r * a, c.g * a, c.b * a, a) + d * (1.0f - a);
}

void Canvas::Fill(const Sdf& shape, const Paint& paint) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const P p = PixelCentre(x, y);
      const float coverage = Clamp01(0.5f - shape(p));
      if (coverage > 0.0f) Blend(x, y, paint(p), coverage);
    }
  }
}

void Canvas::Shadow(const Sdf& shape, float dx, float dy, float softness, float alpha) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float d = shape(PixelCentre(x, y) - P(dx, dy));
      const float coverage = Clamp01(0.5f - d / softness);
      if (coverage > 0.0f) Blend(x, y, {0.0f, 0.0f, 0.0f, alpha}, coverage * coverage);
    }
  }
}

void Canvas::Glow(const Sdf& shape, const Rgba& color, float softness) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float d = shape(PixelCentre(x, y));
      const float t = Clamp01(1.0f - d / softness);
      Blend(x, y, color, d <= 0.0f ? 1.0f : t * t * (3.0f - 2.0f * t));
    }
  }
}

std::vector<std::uint8_t> Canvas::Bytes() const {
  std::vector<std::uint8_t> out(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Rgba& p = pixels_[i];
    const float inv = p.a > 0.0f ? 1.0f / p.a : 0.0f;  // back from premultiplied
    const Rgba straight(p.r * inv, p.g * inv, p.b * inv, p.a);
    for (int c = 0; c < 4; ++c) out[i * 4 + c] = static_cast<std::uint8_t>(std::lround(Clamp01(straight[c]) * 255.0f));
  }
  return out;
}

bool Canvas::WritePng(const std::string& path) const {
  const std::vector<std::uint8_t> bytes = Bytes();
  return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
}

}  // namespace dm::paint
