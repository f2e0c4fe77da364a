// The shop's and the garage's pictures: the title ribbon, the shield, the three offer cards
// (one, four and nine shields), the save badge, the garage's bus tiles with their selection
// frame and in-use mark, the in-use badge and the turntable podium. The bus icons on the
// tiles are rendered from the bus models by dm_busicons.
#include <cmath>
#include <vector>

#include "Kit.h"
#include "UiArt.h"

namespace uiart {

using namespace dm::paint;

namespace {

// A shield centred on `c`, `s` = 1 for one 92 pixels wide and 104 tall.
std::vector<P> ShieldOutline(P c, float s) {
  std::vector<P> pts = {{c.x, c.y - 50 * s}, {c.x + 44 * s, c.y - 34 * s}, {c.x + 44 * s, c.y + 2 * s}};
  for (const P& p : Arc({c.x, c.y + 2 * s}, 44 * s, 0, 90, 14)) pts.push_back({p.x, p.y + (p.y - c.y - 2 * s) * 0.22f});
  for (const P& p : Arc({c.x, c.y + 2 * s}, 44 * s, 90, 180, 14)) pts.push_back({p.x, p.y + (p.y - c.y - 2 * s) * 0.22f});
  pts.push_back({c.x - 44 * s, c.y - 34 * s});
  return pts;
}

void DrawShield(Canvas& c, P centre, float s) {
  const Sdf shield = Polygon(ShieldOutline(centre, s));
  c.Shadow(shield, 0, 5 * s, 6 * s, 0.35f);
  c.Fill(Offset(shield, 4.0f * s), color::kWhite);
  c.Fill(shield, VerticalGradient(centre.y - 50 * s, Hex(0x6fc4ff), centre.y + 56 * s, color::kBlueDark));
  // The light falls on the left half.
  const Sdf left = Polygon({{centre.x, centre.y - 50 * s}, {centre.x, centre.y + 56 * s}, {centre.x - 60 * s, centre.y + 40 * s},
                            {centre.x - 60 * s, centre.y - 50 * s}});
  c.Fill(Intersect(shield, left), Hex(0xffffff, 0.16f));
  c.Fill(Ring(Offset(shield, -3.0f * s), 2.5f * s), Hex(0xffffff, 0.9f));
  c.Fill(Capsule({centre.x, centre.y - 24 * s}, {centre.x, centre.y + 26 * s}, 8 * s), color::kWhite);
  c.Fill(Capsule({centre.x - 25 * s, centre.y + 1 * s}, {centre.x + 25 * s, centre.y + 1 * s}, 8 * s), color::kWhite);
}

// A four-pointed twinkle.
void Sparkle(Canvas& c, P centre, float size) {
  const float t = size * 0.22f;
  c.Fill(Polygon({{centre.x, centre.y - size}, {centre.x + t, centre.y - t}, {centre.x + size, centre.y}, {centre.x + t, centre.y + t},
                  {centre.x, centre.y + size}, {centre.x - t, centre.y + t}, {centre.x - size, centre.y}, {centre.x - t, centre.y - t}}),
         Hex(0xffffff, 0.95f));
}

Canvas TitleRibbon() {
  Canvas c(880, 200);
  const Sdf tailL = Polygon({{20, 70}, {180, 70}, {180, 178}, {20, 178}, {70, 124}});
  const Sdf tailR = Polygon({{860, 70}, {700, 70}, {700, 178}, {860, 178}, {810, 124}});
  c.Shadow(Union(tailL, tailR), 0, 6, 8, 0.3f);
  c.Fill(tailL, color::kOrangeDark);
  c.Fill(tailR, color::kOrangeDark);
  const Sdf band = RoundBox({440, 96}, 320, 74, 30);
  c.Shadow(band, 0, 8, 10, 0.35f);
  c.Fill(band, VerticalGradient(22, Hex(0xffc24a), 170, color::kOrange));
  c.Fill(RoundBox({440, 70}, 300, 30, 22), Hex(0xffffff, 0.18f));
  c.Fill(Ring(Offset(band, -5.0f), 4.0f), Hex(0xffffff, 0.9f));
  return c;
}

Canvas Shield() {
  Canvas c(128, 144);
  DrawShield(c, {64, 70}, 1.12f);
  return c;
}

// An offer card: shields over a sky panel, room for the count, a yellow price strip.
Canvas Offer(int count) {
  Canvas c(500, 600);
  const Sdf card = RoundBox({250, 298}, 236, 284, 44);
  c.Shadow(card, 0, 10, 12, 0.4f);
  c.Fill(card, color::kWhite);
  const Sdf sky = RoundBox({250, 214}, 218, 186, 32);
  c.Fill(sky, VerticalGradient(28, Hex(0xbfe8ff), 400, Hex(0x7cc8ff)));
  // Sun rays behind the shields.
  for (int i = 0; i < 12; ++i) {
    const float a0 = (static_cast<float>(i) * 30.0f) * 3.14159265f / 180.0f, a1 = a0 + 0.2f;
    const P o{250, 214};
    const Sdf ray = Polygon({o, {o.x + 320 * std::cos(a0), o.y + 320 * std::sin(a0)}, {o.x + 320 * std::cos(a1), o.y + 320 * std::sin(a1)}});
    c.Fill(Intersect(ray, sky), Hex(0xffffff, 0.22f));
  }
  if (count == 1) {
    DrawShield(c, {250, 212}, 2.1f);
  } else if (count == 4) {
    const P at[4] = {{180, 170}, {320, 170}, {180, 290}, {320, 290}};
    for (const P& p : at) DrawShield(c, {p.x, p.y - 20}, 1.2f);
  } else {
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        DrawShield(c, {145.0f + col * 105.0f, 110.0f + row * 104.0f}, 0.9f);
      }
    }
  }
  Sparkle(c, {82, 74}, 22);
  Sparkle(c, {420, 330}, 16);
  if (count >= 4) Sparkle(c, {430, 80}, 18);
  // Price strip at the bottom.
  const Sdf strip = RoundBox({250, 512}, 218, 54, 30);
  c.Fill(Offset(strip, 3), color::kYellowDark);
  c.Fill(strip, VerticalGradient(458, color::kYellow, 566, Hex(0xffb62a)));
  c.Fill(RoundBox({250, 488}, 200, 18, 14), Hex(0xffffff, 0.25f));
  c.Fill(Ring(Offset(card, -3.0f), 3.0f), Hex(0x2f86e6, 0.35f));
  return c;
}

// The red "save" tag pinned to the bigger packs.
Canvas Badge() {
  Canvas c(240, 96);
  const Sdf tag = RoundBox({120, 46}, 108, 36, 36);
  c.Shadow(tag, 0, 4, 6, 0.35f);
  c.Fill(tag, VerticalGradient(10, color::kRed, 84, color::kRedDark));
  c.Fill(Ring(Offset(tag, -3.0f), 3.0f), color::kWhite);
  return c;
}

// A garage tile for one bus: a pale rounded card.
Canvas CarSlot() {
  Canvas c(240, 180);
  const Sdf tile = RoundBox({120, 88}, 110, 80, 26);
  c.Shadow(tile, 0, 5, 6, 0.3f);
  c.Fill(tile, VerticalGradient(8, Hex(0xffffff), 168, Hex(0xdcefff)));
  c.Fill(Ring(Offset(tile, -2.0f), 2.0f), Hex(0x2f86e6, 0.35f));
  return c;
}

// The frame around the selected tile.
Canvas CarSlotOn() {
  Canvas c(240, 180);
  const Sdf tile = RoundBox({120, 88}, 110, 80, 26);
  c.Fill(Ring(Offset(tile, -3.0f), 6.0f), color::kYellow);
  c.Fill(Ring(Offset(tile, -9.5f), 1.5f), color::kOrangeDark);
  return c;
}

// The small green tick on the tile of the bus in use.
Canvas InUseMark() {
  Canvas c(80, 80);
  const Sdf disc = Circle({40, 40}, 34);
  c.Shadow(disc, 0, 3, 4, 0.35f);
  c.Fill(disc, VerticalGradient(6, color::kGreen, 74, color::kGreenDark));
  c.Fill(Ring(Offset(disc, -2.5f), 2.5f), color::kWhite);
  c.Fill(TickShape({40, 41}, 38, 6), color::kWhite);
  return c;
}

// The "in use" badge under the turntable: a green plate with a tick.
Canvas InUse() {
  Canvas c(560, 150);
  const Sdf plate = RoundBox({280, 72}, 266, 60, 56);
  c.Shadow(plate, 0, 6, 8, 0.35f);
  c.Fill(plate, VerticalGradient(12, color::kGreen, 132, color::kGreenDark));
  c.Fill(RoundBox({280, 50}, 240, 22, 20), Hex(0xffffff, 0.2f));
  c.Fill(Ring(Offset(plate, -4.0f), 3.5f), color::kWhite);
  c.Fill(Circle({90, 72}, 40), Hex(0xffffff, 0.95f));
  c.Fill(TickShape({90, 74}, 46, 7), color::kGreenDark);
  return c;
}

// The podium the bus turns on, seen from a little above.
Canvas Turntable() {
  Canvas c(1200, 360);
  const P o{600, 170};
  auto ellipse = [](P centre, float rx, float ry) {
    return Sdf([centre, rx, ry](P p) {
      const float dx = (p.x - centre.x) / rx, dy = (p.y - centre.y) / ry;
      return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
    });
  };
  const Sdf side = Union(ellipse({o.x, o.y + 40}, 560, 130), RoundBox({o.x, o.y + 20}, 560, 20, 0));
  c.Shadow(side, 0, 14, 18, 0.35f);
  c.Fill(side, VerticalGradient(o.y - 10, Hex(0x3a5f96), o.y + 170, Hex(0x22395e)));
  const Sdf top = ellipse(o, 560, 130);
  c.Fill(top, VerticalGradient(o.y - 130, Hex(0xe9f1fb), o.y + 130, Hex(0xaec4de)));
  c.Fill(Ring(ellipse(o, 470, 108), 5), Hex(0xffffff, 0.85f));
  c.Fill(Ring(ellipse(o, 330, 76), 4), Hex(0x2f86e6, 0.35f));
  c.Fill(Ring(Offset(top, -4.0f), 4.0f), Hex(0xffffff, 0.9f));
  return c;
}

}  // namespace

const std::vector<Picture>& ShopPictures() {
  static const std::vector<Picture> pictures = {
      {"00_main/shop/title_ribbon", TitleRibbon},
      {"00_main/shop/shield", Shield},
      {"00_main/shop/offer_1", [] { return Offer(1); }},
      {"00_main/shop/offer_4", [] { return Offer(4); }},
      {"00_main/shop/offer_9", [] { return Offer(9); }},
      {"00_main/shop/badge", Badge},
      {"00_main/shop/car_slot", CarSlot},
      {"00_main/shop/car_slot_on", CarSlotOn},
      {"00_main/shop/in_use_mark", InUseMark},
      {"00_main/shop/in_use", InUse},
      {"00_main/shop/turntable", Turntable},
  };
  return pictures;
}

}  // namespace uiart
