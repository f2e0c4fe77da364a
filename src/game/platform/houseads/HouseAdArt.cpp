#include "game/platform/houseads/HouseAdArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace dm::game::houseads {
namespace {

using Rgba = glm::vec4;  // 0..1

// A small painter over an RGBA8 buffer (top row first), blending with coverage so that
// round shapes get soft edges.
class Painter {
 public:
  Painter(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4, 0) {}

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

  void Rect(float x0, float y0, float x1, float y1, const Rgba& c) {
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
      for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) Blend(x, y, c);
    }
  }

  void VerticalGradient(float y0, float y1, const Rgba& top, const Rgba& bottom) {
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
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
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
        Blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
      }
    }
  }

  // Ground below a sine curve (rolling hills).
  void Hills(float base, float amplitude, float wavelength, float phase, const Rgba& c) {
    for (int x = 0; x < w_; ++x) {
      const float top = base - amplitude * std::sin((x / wavelength) * 6.2831853f + phase);
      for (int y = static_cast<int>(top); y < h_; ++y) Blend(x, y, c, y == static_cast<int>(top) ? 0.6f : 1.0f);
    }
  }

  std::shared_ptr<Sprite> ToSprite() { return Sprite::Create(Texture::FromPixels(w_, h_, std::move(px_))); }

 private:
  int w_;
  int h_;
  std::vector<std::uint8_t> px_;
};

Rgba Hex(std::uint32_t rgb, float a = 1.0f) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

void Cloud(Painter& p, float x, float y, float s) {
  const Rgba white = Hex(0xffffff, 0.95f);
  p.Circle(x, y, 18 * s, white);
  p.Circle(x + 22 * s, y - 8 * s, 24 * s, white);
  p.Circle(x + 48 * s, y, 18 * s, white);
  p.RoundRect(x - 4 * s, y, x + 52 * s, y + 16 * s, 8 * s, white);
}

void PaintStreet(Painter& p) {
  p.VerticalGradient(0, 250, Hex(0x4fb3ff), Hex(0xc8ecff));
  p.Circle(540, 70, 38, Hex(0xffe066));
  p.Circle(540, 70, 52, Hex(0xffe066, 0.25f));
  Cloud(p, 70, 60, 1.0f);
  Cloud(p, 300, 40, 0.8f);
  Cloud(p, 430, 110, 0.6f);
  p.Hills(205, 18, 260, 0.5f, Hex(0x7ccf6a));
  p.Hills(225, 12, 170, 2.0f, Hex(0x5cb85c));
  // Road with a kerb, lane dashes and a parking bay on the far side.
  p.Rect(0, 232, 640, 244, Hex(0xd9d9d9));
  p.Rect(0, 244, 640, 360, Hex(0x4a4f57));
  for (int x = 10; x < 640; x += 70) p.Rect(x, 318, x + 40, 324, Hex(0xffffff, 0.9f));
  const float bayX0 = 330;
  const float bayX1 = 600;
  p.Rect(bayX0, 250, bayX0 + 6, 302, Hex(0xffffff));
  p.Rect(bayX1 - 6, 250, bayX1, 302, Hex(0xffffff));
  p.Rect(bayX0, 296, bayX1, 302, Hex(0xffd43b));
  // "P" sign on a post.
  p.Rect(612, 150, 618, 240, Hex(0x8a8f99));
  p.RoundRect(592, 118, 638, 164, 8, Hex(0x1c7ed6));
  p.Rect(607, 128, 613, 156, Hex(0xffffff));
  p.RoundRect(607, 128, 628, 144, 7, Hex(0xffffff));
  p.RoundRect(613, 133, 622, 139, 3, Hex(0x1c7ed6));
}

void PaintBus(Painter& p, float ox, float oy, float scale) {
  auto R = [&](float x0, float y0, float x1, float y1, float r, const Rgba& c) {
    p.RoundRect(ox + x0 * scale, oy + y0 * scale, ox + x1 * scale, oy + y1 * scale, r * scale, c);
  };
  auto C = [&](float x, float y, float r, const Rgba& c) { p.Circle(ox + x * scale, oy + y * scale, r * scale, c); };
  R(8, 100, 248, 112, 6, Hex(0x000000, 0.18f));   // shadow
  R(6, 10, 250, 98, 16, Hex(0xf59f00));           // body
  R(6, 62, 250, 74, 0, Hex(0xe67700));            // stripe
  for (int i = 0; i < 4; ++i) R(22 + i * 38, 20, 52 + i * 38, 52, 5, Hex(0x1e3a5f));  // windows
  for (int i = 0; i < 4; ++i) R(25 + i * 38, 23, 37 + i * 38, 33, 3, Hex(0xffffff, 0.35f));
  R(176, 18, 204, 94, 4, Hex(0xd9480f));          // door frame
  R(180, 22, 200, 54, 3, Hex(0x1e3a5f));          // door glass, upper
  R(180, 58, 200, 90, 3, Hex(0x1e3a5f));          // door glass, lower
  R(214, 20, 244, 56, 6, Hex(0x1e3a5f));          // windscreen
  C(244, 84, 5, Hex(0xfff3bf));                   // headlight
  R(4, 78, 12, 90, 2, Hex(0xe03131));             // tail light
  for (float wx : {56.0f, 196.0f}) {
    C(wx, 98, 17, Hex(0x212529));
    C(wx, 98, 8, Hex(0xadb5bd));
    C(wx, 98, 3, Hex(0x495057));
  }
}

}  // namespace

std::shared_ptr<Sprite> StreetScene() {
  return [] {
    Painter p(640, 360);
    PaintStreet(p);
    return p.ToSprite();
  }();
}

std::shared_ptr<Sprite> Poster() {
  return [] {
    Painter p(640, 360);
    PaintStreet(p);
    PaintBus(p, 338, 180, 1.0f);
    return p.ToSprite();
  }();
}

std::shared_ptr<Sprite> BusSide() {
  return [] {
    Painter p(256, 120);
    PaintBus(p, 0, 0, 1.0f);
    return p.ToSprite();
  }();
}

std::shared_ptr<Sprite> Coin() {
  return [] {
    Painter p(96, 96);
    p.Circle(48, 48, 44, Hex(0xe8a800));
    p.Circle(48, 48, 36, Hex(0xffd43b));
    p.Circle(40, 38, 12, Hex(0xfff3bf, 0.7f));
    p.RoundRect(42, 28, 54, 68, 4, Hex(0xe8a800));
    return p.ToSprite();
  }();
}

std::shared_ptr<Sprite> White() {
  return [] {
    Painter p(4, 4);
    p.Rect(0, 0, 4, 4, Hex(0xffffff));
    return p.ToSprite();
  }();
}

std::shared_ptr<Sprite> RoundedPanel() {
  return [] {
    Painter p(64, 64);
    p.RoundRect(0, 0, 64, 64, 20, Hex(0xffffff));
    std::shared_ptr<Sprite> s = p.ToSprite();
    s->SetBorder({20, 20, 20, 20});
    return s;
  }();
}

}  // namespace dm::game::houseads
