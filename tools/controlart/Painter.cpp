/*
 * Turns shapes into antialiased pictures by evaluating a distance function at every pixel centre.
 * The shape and fill builders return closures that hold copies of their arguments, so they can be
 * nested freely and outlive the call that made them. Paint and Glow turn distance into coverage
 * and hand it to Blend, which composites over what is already there, so the order of calls is the
 * stacking order. Bytes converts the stored premultiplied, bottom-up pixels to the straight,
 * top-down form that WritePng saves.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <stb/stb_image_write.h>

namespace dm::controlart {

namespace {
constexpr float kPi = 3.14159265f;
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Takes the bytes as red, green, blue from the top: 0xff8a1f gives about 1.0, 0.54 and 0.12.
Rgba Hex(std::uint32_t rgb, float alpha) {
  return Rgba(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
              static_cast<float>(rgb & 0xFF) / 255.0f, alpha);
}

Fill Solid(const Rgba& color) {
  return [color](glm::vec2) { return color; };
}

Fill VerticalGradient(float y0, const Rgba& low, float y1, const Rgba& high) {
  return [=](glm::vec2 p) {
    // Equal heights would divide by zero, so they yield the low colour throughout.
    const float t = y1 == y0 ? 0.0f : Clamp01((p.y - y0) / (y1 - y0));
    return low + (high - low) * t;
  };
}

// The centre need not be that of the painted shape, which allows an off-centre highlight. The
// radius is a divisor and must not be zero.
Fill RadialGradient(glm::vec2 centre, float radius, const Rgba& inner, const Rgba& outer) {
  return [=](glm::vec2 p) { return inner + (outer - inner) * Clamp01(glm::length(p - centre) / radius); };
}

Sdf Circle(glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

// The band reaches halfThickness to both sides of the radius: 128 and 17 cover 111 to 145.
Sdf Ring(glm::vec2 centre, float radius, float halfThickness) {
  return [=](glm::vec2 p) { return std::fabs(glm::length(p - centre) - radius) - halfThickness; };
}

Sdf RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius) {
  return [=](glm::vec2 p) {
    // Measures from an inner box shrunk by the corner radius, which is taken off again at the end
    // to round the corners. For half size 6 x 7, radius 2 and a point at (9, 0), q is (5, -5) and
    // the result 5 - 2 = 3, the gap to the edge at x = 6.
    const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(cornerRadius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
  };
}

Sdf Capsule(glm::vec2 a, glm::vec2 b, float radius) {
  return [=](glm::vec2 p) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    const float len2 = glm::dot(ba, ba);
    // Clamping keeps the nearest point on the segment, which rounds the ends. Coinciding ends give
    // a circle.
    const float h = len2 > 0.0f ? Clamp01(glm::dot(pa, ba) / len2) : 0.0f;
    return glm::length(pa - ba * h) - radius;
  };
}

Sdf Arc(glm::vec2 centre, float radius, float a0, float a1, float halfThickness) {
  const glm::vec2 e0 = centre + radius * glm::vec2(std::cos(a0), std::sin(a0));
  const glm::vec2 e1 = centre + radius * glm::vec2(std::cos(a1), std::sin(a1));
  return [=](glm::vec2 p) {
    const glm::vec2 d = p - centre;
    float angle = std::atan2(d.y, d.x);
    while (angle < a0) angle += 2.0f * kPi;
    // Within the sweep the nearest point lies on the circle; past a1 it is one of the two ends,
    // which gives round caps. This expects a0 to be no greater than a1.
    if (angle <= a1) return std::fabs(glm::length(d) - radius) - halfThickness;
    return std::min(glm::length(p - e0), glm::length(p - e1)) - halfThickness;
  };
}

Sdf ConvexPolygon(std::vector<glm::vec2> points) {
  return [points](glm::vec2 p) {
    // Exact distance outside, largest edge distance inside.
    float inside = -1e9f;
    float outside = 1e9f;
    bool out = false;
    for (size_t i = 0; i < points.size(); ++i) {
      const glm::vec2 a = points[i];
      const glm::vec2 b = points[(i + 1) % points.size()];
      const glm::vec2 edge = b - a;
      // Neighbouring points must differ, since a zero-length edge cannot be normalised. Clockwise
      // points would turn the normals inward and swap inside with outside.
      const glm::vec2 normal = glm::normalize(glm::vec2(edge.y, -edge.x));  // outward for CCW
      const float side = glm::dot(p - a, normal);
      inside = std::max(inside, side);
      if (side > 0.0f) out = true;
      const float h = Clamp01(glm::dot(p - a, edge) / glm::dot(edge, edge));
      outside = std::min(outside, glm::length(p - a - edge * h));
    }
    return out ? outside : inside;
  };
}

Sdf Union(std::vector<Sdf> shapes) {
  return [shapes](glm::vec2 p) {
    // Starts far away, so an empty list paints nothing.
    float d = 1e9f;
    for (const Sdf& s : shapes) d = std::min(d, s(p));
    return d;
  };
}

Sdf Subtract(Sdf shape, Sdf hole) {
  // Negating the hole swaps its inside and outside. With boxes of half width 73 and 70, x = 72
  // gives max(-1, -2) = -1, in the frame, and x = 60 gives max(-13, 10) = 10, in the hole.
  return [=](glm::vec2 p) { return std::max(shape(p), -hole(p)); };
}

Sdf Intersect(Sdf a, Sdf b) {
  return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Sdf Offset(Sdf shape, glm::vec2 by) {
  return [=](glm::vec2 p) { return shape(p - by); };
}

Sdf Glyph(char letter, glm::vec2 c, float height, float s) {
  // For height 30 and stroke 3.2, h is 11.8, so the outer edge of a stroke lands at 15, half the
  // height.
  const float h = height * 0.5f - s;  // stroke centres stay inside the box
  const float w = height * 0.34f - s;
  const glm::vec2 tl = c + glm::vec2(-w, h), bl = c + glm::vec2(-w, -h);
  const glm::vec2 tr = c + glm::vec2(w, h), br = c + glm::vec2(w, -h);
  switch (letter) {
    case 'P':
    case 'R': {
      // Stem and an upper bowl through the middle.
      const float bowlR = h * 0.5f;
      const float bowlX = c.x + w - bowlR;
      // The bowl's diameter equals h, so the arc ends exactly on the top and middle strokes.
      const glm::vec2 bowlC(bowlX, c.y + h - bowlR);
      std::vector<Sdf> parts{Capsule(bl, tl, s), Capsule(tl, {bowlX, tl.y}, s),
                             Capsule({bl.x, c.y}, {bowlX, c.y}, s), Arc(bowlC, bowlR, -kPi / 2.0f, kPi / 2.0f, s)};
      if (letter == 'R') parts.push_back(Capsule({bowlX - bowlR * 0.4f, c.y}, br, s));
      return Union(parts);
    }
    case 'N':
      return Union({Capsule(bl, tl, s), Capsule(tl, br, s), Capsule(br, tr, s)});
    case 'D': {
      const float r = h * 0.62f;
      const float x = c.x + w - r;
      return Union({Capsule(bl, tl, s), Capsule(tl, {x, tl.y}, s), Capsule(bl, {x, bl.y}, s),
                    Capsule({c.x + w, c.y + h - r}, {c.x + w, c.y - h + r}, s),
                    Arc({x, c.y + h - r}, r, 0.0f, kPi / 2.0f, s), Arc({x, c.y - h + r}, r, -kPi / 2.0f, 0.0f, s)});
    }
    case '^':
      return Union({Capsule(c + glm::vec2(-w, -h * 0.2f), c + glm::vec2(0.0f, h * 0.6f), s),
                    Capsule(c + glm::vec2(w, -h * 0.2f), c + glm::vec2(0.0f, h * 0.6f), s)});
    // Other characters become a dot as wide as a stroke.
    default:
      return Circle(c, s);
  }
}

Painter::Painter(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

glm::vec2 Painter::PixelCentre(int x, int y) const {
  // Samples pixel centres: in a picture 300 wide, x runs from -149.5 to 149.5.
  return glm::vec2(static_cast<float>(x) + 0.5f - width_ * 0.5f, static_cast<float>(y) + 0.5f - height_ * 0.5f);
}

void Painter::Blend(int x, int y, const Rgba& color, float coverage) {
  const float a = Clamp01(color.a * coverage);
  if (a <= 0.0f) return;
  Rgba& dst = pixels_[static_cast<size_t>(y) * width_ + x];
  // The incoming colour is straight and is multiplied by its alpha here, as the stored pixels are;
  // the sum below holds only for that form.
  const Rgba src(color.r * a, color.g * a, color.b * a, a);
  dst = src + dst * (1.0f - a);
}

void Painter::Paint(const Sdf& shape, const Fill& fill) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const glm::vec2 p = PixelCentre(x, y);
      // The edge is one pixel wide: distance -0.5 is full coverage, 0 is half and 0.5 is none.
      const float coverage = Clamp01(0.5f - shape(p));
      if (coverage > 0.0f) Blend(x, y, fill(p), coverage);
    }
  }
}

void Painter::Glow(const Sdf& shape, const Rgba& color, float softness) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float d = shape(PixelCentre(x, y));
      const float t = Clamp01(1.0f - d / softness);
      // Full strength inside, then a smooth fall to zero at the softness distance: with softness
      // 9, a point 4.5 away gets 0.5.
      const float coverage = d <= 0.0f ? 1.0f : t * t * (3.0f - 2.0f * t);
      Blend(x, y, color, coverage);
    }
  }
}

std::vector<std::uint8_t> Painter::Bytes() const {
  std::vector<std::uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Rgba& p = pixels_[static_cast<size_t>(height_ - 1 - y) * width_ + x];  // top row first
      const float a = p.a;
      // Dividing by alpha undoes the premultiplication; clear pixels are set to zero to avoid
      // dividing by it.
      const Rgba straight = a > 0.0f ? Rgba(p.r / a, p.g / a, p.b / a, a) : Rgba(0.0f);
      std::uint8_t* o = &out[(static_cast<size_t>(y) * width_ + x) * 4];
      for (int c = 0; c < 4; ++c) o[c] = static_cast<std::uint8_t>(std::lround(Clamp01(straight[c]) * 255.0f));
    }
  }
  return out;
}

bool Painter::WritePng(const std::string& path) const {
  const std::vector<std::uint8_t> bytes = Bytes();
  return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
}

}  // namespace dm::controlart
