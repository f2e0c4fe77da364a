/*
 * Paints the house-ad pictures with plain shapes on a fresh Painter per call and turns each into a
 * sprite. The street and the bus are separate helpers, so the poster can join them while the scene
 * and the side view use one each. Shapes are laid from back to front, and later ones cover earlier
 * ones, so the order of the calls is part of the picture.
 */
#include "game/platform/houseads/HouseAdArt.h"

#include "game/platform/houseads/Painter.h"

namespace dm::game::houseads {
namespace {

// (x, y) is the centre of the left puff, and `s` scales everything around it: at scale 1 the cloud
// reaches from x - 18 to x + 66.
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
  // Dashes of 40 with gaps of 30: nine of them, the last from 570 to 610.
  for (int x = 10; x < 640; x += 70) p.Rect(x, 318, x + 40, 324, Hex(0xffffff, 0.9f));
  const float bayX0 = 330;
  const float bayX1 = 600;
  p.Rect(bayX0, 250, bayX0 + 6, 302, Hex(0xffffff));
  p.Rect(bayX1 - 6, 250, bayX1, 302, Hex(0xffffff));
  p.Rect(bayX0, 296, bayX1, 302, Hex(0xffd43b));
  // "P" sign on a post.
  p.Rect(612, 150, 618, 240, Hex(0x8a8f99));
  p.RoundRect(592, 118, 638, 164, 8, Hex(0x1c7ed6));
  // The letter is a white stem and a white bowl, with a small patch in the sign's blue as the
  // hole.
  p.Rect(607, 128, 613, 156, Hex(0xffffff));
  p.RoundRect(607, 128, 628, 144, 7, Hex(0xffffff));
  p.RoundRect(613, 133, 622, 139, 3, Hex(0x1c7ed6));
}

// Coordinates are in the bus's own 256 x 120 box; R and C scale them and then shift them by (ox,
// oy).
void PaintBus(Painter& p, float ox, float oy, float scale) {
  auto R = [&](float x0, float y0, float x1, float y1, float r, const Rgba& c) {
    p.RoundRect(ox + x0 * scale, oy + y0 * scale, ox + x1 * scale, oy + y1 * scale, r * scale, c);
  };
  auto C = [&](float x, float y, float r, const Rgba& c) { p.Circle(ox + x * scale, oy + y * scale, r * scale, c); };
  R(8, 100, 248, 112, 6, Hex(0x000000, 0.18f));   // shadow
  R(6, 10, 250, 98, 16, Hex(0xf59f00));           // body
  R(6, 62, 250, 74, 0, Hex(0xe67700));            // stripe
  // The last window ends at 166, ten short of the door frame at 176; a fifth would run into the
  // door.
  for (int i = 0; i < 4; ++i) R(22 + i * 38, 20, 52 + i * 38, 52, 5, Hex(0x1e3a5f));  // windows
  for (int i = 0; i < 4; ++i) R(25 + i * 38, 23, 37 + i * 38, 33, 3, Hex(0xffffff, 0.35f));
  R(176, 18, 204, 94, 4, Hex(0xd9480f));          // door frame
  R(180, 22, 200, 54, 3, Hex(0x1e3a5f));          // door glass, upper
  R(180, 58, 200, 90, 3, Hex(0x1e3a5f));          // door glass, lower
  R(214, 20, 244, 56, 6, Hex(0x1e3a5f));          // windscreen
  C(244, 84, 5, Hex(0xfff3bf));                   // headlight
  R(4, 78, 12, 90, 2, Hex(0xe03131));             // tail light
  // The wheels come last to cover the body's lower edge; they reach down to 98 + 17 = 115, inside
  // the 120 box.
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
    // Fits the bay PaintStreet draws from 330 to 600: the body spans 344 to 588, and the wheels
    // end at 180 + 115 = 295, just above the yellow line at 296.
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
    // The border equals the corner radius, so stretching affects only the straight parts; change
    // the two together.
    s->SetBorder({20, 20, 20, 20});
    return s;
  }();
}

}  // namespace dm::game::houseads
