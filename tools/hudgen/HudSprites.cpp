// The in-game screen's pictures. Coordinates are pixels of each picture, y downwards.
#include "HudSprites.h"

#include <cmath>

namespace hudgen {

using namespace dm::paint;

namespace {

// The HUD's look: dark navy glass with white rims, school-bus yellow for highlights.
const Rgba kNavyTop = Hex(0x2a3f66, 0.88f);
const Rgba kNavyBottom = Hex(0x142035, 0.88f);
const Rgba kRim = Hex(0xffffff, 0.92f);
const Rgba kWhite = Hex(0xffffff);
const Rgba kInk = Hex(0x10151f);
const Rgba kYellow = Hex(0xffc93c);
const Rgba kYellowDark = Hex(0xe09b12);
const Rgba kBlue = Hex(0x3d9bff);
const Rgba kBlueDark = Hex(0x1456c4);
const Rgba kRed = Hex(0xff4d5e);
const Rgba kRedDark = Hex(0xc81e34);
// The rim of a heart or star that is off.
const Rgba kGrey = Hex(0x8d96a8, 0.55f);

// A rounded glass button face: shadow, gradient, rim.
void ButtonFace(Canvas& c, float inset, float radius) {
  // Half the picture's size serves both as the centre and, less the inset, as the half size of the
  // face. The inset is the margin that the shadow falls into.
  const float w = c.width() * 0.5f, h = c.height() * 0.5f;
  const Sdf face = RoundBox({w, h}, w - inset, h - inset, radius);
  c.Shadow(face, 0, 6, 10, 0.45f);
  c.Fill(face, VerticalGradient(inset, kNavyTop, c.height() - inset, kNavyBottom));
  // The outline is pulled in by 3.5 and stroked 3.5 to each side, so the 7 pixel rim ends at the
  // face's own edge and does not spread into the margin. The other pictures use the same pairing
  // of Offset and Ring.
  c.Fill(Ring(Offset(face, -3.5f), 3.5f), kRim);
}

// The bars stand 20 pixels to each side of the centre at 92. With radius 11 each is 22 wide, which
// leaves a gap of 18.
Canvas Pause() {
  Canvas c(184, 184);
  ButtonFace(c, 12, 34);
  c.Fill(Capsule({72, 62}, {72, 122}, 11), kWhite);
  c.Fill(Capsule({112, 62}, {112, 122}, 11), kWhite);
  return c;
}

// Runs from the top tip down the right side, round the bottom and up the left; the polygon closes
// itself back to the tip. `s` scales everything about `c`.
std::vector<P> ShieldOutline(P c, float s) {
  std::vector<P> pts = {{c.x, c.y - 46 * s}, {c.x + 40 * s, c.y - 32 * s}, {c.x + 40 * s, c.y + 2 * s}};
  // Stretches the arc downwards by a quarter to make the bottom longer. With c.y = 92 and s = 1
  // the lowest arc point goes from 134 to 144, just inside the gradient that ends at 146.
  for (const P& p : Arc({c.x, c.y + 2 * s}, 40 * s, 0, 90, 12)) pts.push_back({p.x, p.y + (p.y - c.y - 2 * s) * 0.25f});
  std::vector<P> left = Arc({c.x, c.y + 2 * s}, 40 * s, 90, 180, 12);
  for (const P& p : left) pts.push_back({p.x, p.y + (p.y - c.y - 2 * s) * 0.25f});
  pts.push_back({c.x - 40 * s, c.y - 32 * s});
  return pts;
}

Canvas Item() {
  Canvas c(184, 184);
  ButtonFace(c, 12, 34);
  const Sdf shield = Polygon(ShieldOutline({92, 92}, 1.0f));
  c.Fill(shield, VerticalGradient(46, kBlue, 146, kBlueDark));
  c.Fill(Ring(Offset(shield, -2.5f), 2.5f), kWhite);
  // The two strokes cross at (92, 91) with arms of equal length, 21 pixels plus the round end, and
  // make a plus sign.
  c.Fill(Capsule({92, 70}, {92, 112}, 6), kWhite);
  c.Fill(Capsule({71, 91}, {113, 91}, 6), kWhite);
  return c;
}

Canvas CameraButton() {
  Canvas c(184, 184);
  ButtonFace(c, 12, 34);
  // Body and viewfinder overlap by 6 rows and are joined before filling, so no seam shows between
  // them.
  const Sdf body = Union(RoundBox({92, 100}, 48, 32, 9), RoundBox({78, 66}, 16, 8, 4));
  c.Fill(body, kWhite);
  // The lens is built from the largest circle to the smallest, each covering the middle of the one
  // before; the order matters.
  c.Fill(Circle({92, 100}, 21), kNavyBottom);
  c.Fill(Circle({92, 100}, 13), kBlue);
  c.Fill(Circle({87, 95}, 4), Hex(0xffffff, 0.8f));
  c.Fill(Circle({126, 80}, 4), kYellow);
  return c;
}

Canvas Badge() {
  Canvas c(76, 76);
  // The disc spans 5 to 71, the same rows as the gradient, and leaves 5 pixels around it for the
  // shadow.
  const Sdf disc = Circle({38, 38}, 33);
  c.Shadow(disc, 0, 3, 5, 0.4f);
  c.Fill(disc, VerticalGradient(5, kRed, 71, kRedDark));
  c.Fill(Ring(Offset(disc, -2.5f), 2.5f), kWhite);
  return c;
}

Canvas GaugeFill() {
  Canvas c(68, 68);
  c.Fill(RoundBox({34, 34}, 30, 30, 10), VerticalGradient(4, kBlue, 64, kBlueDark));
  return c;
}

// Same picture size and centre as GaugeFill, so the two line up when placed together. The rim
// covers 3 to 7 pixels from the picture's edge and hides the outer part of the fill, which starts
// at 4; the middle stays transparent.
Canvas GaugeFrame() {
  Canvas c(68, 68);
  const Sdf box = RoundBox({34, 34}, 31, 31, 11);
  c.Fill(Ring(Offset(box, -2.0f), 2.0f), kRim);
  return c;
}

Canvas Panel() {
  Canvas c(720, 168);
  const Sdf box = RoundBox({360, 84}, 352, 76, 40);
  c.Shadow(box, 0, 6, 12, 0.45f);
  c.Fill(box, VerticalGradient(8, kNavyTop, 160, kNavyBottom));
  c.Fill(Ring(Offset(box, -2.5f), 2.5f), Hex(0xffffff, 0.75f));
  return c;
}

Canvas IconParking() {
  Canvas c(128, 128);
  const Sdf sign = RoundBox({64, 64}, 56, 56, 18);
  c.Fill(sign, VerticalGradient(8, kBlue, 120, kBlueDark));
  c.Fill(Ring(Offset(sign, -3.0f), 3.0f), kWhite);
  // One stroke draws the whole letter: up the stem from 96 to 34, right to x = 66, round the bowl
  // and back to the stem at y = 70. Since y grows downwards, -90 degrees is the top of the arc.
  std::vector<P> p = {{50, 96}, {50, 34}, {66, 34}};
  for (const P& q : Arc({66, 52}, 18, -90, 90, 16)) p.push_back(q);
  p.push_back({50, 70});
  c.Fill(Polyline(p, 8.5f), kWhite);
  return c;
}

Canvas IconCoin() {
  Canvas c(128, 128);
  const Sdf coin = Circle({64, 64}, 54);
  c.Fill(coin, VerticalGradient(10, kYellow, 118, kYellowDark));
  c.Fill(Ring(Circle({64, 64}, 40), 3.5f), Hex(0xfff1c1));
  c.Fill(Capsule({64, 44}, {64, 84}, 8), Hex(0xfff1c1));
  return c;
}

Canvas IconRace() {
  Canvas c(128, 128);
  c.Fill(Capsule({30, 20}, {30, 112}, 5), kWhite);
  const float x0 = 36, y0 = 22, cell = 15;
  // A white plate 2 pixels larger than the 5 by 4 board on each side. It supplies both the board's
  // border and its light squares.
  c.Fill(RoundBox({x0 + 2.5f * cell, y0 + 2.0f * cell}, 2.5f * cell + 2, 2.0f * cell + 2, 3), kWhite);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 5; ++col) {
      // Squares with an even sum are left to the white plate, so the top left one is white and 10
      // of the 20 are inked.
      if ((row + col) % 2 == 0) continue;
      c.Fill(RoundBox({x0 + (col + 0.5f) * cell, y0 + (row + 0.5f) * cell}, cell * 0.5f, cell * 0.5f, 0.5f), kInk);
    }
  }
  return c;
}

Sdf HeartShape(float cx, float cy, float s) {
  const Sdf lobes = Union(Circle({cx - 17 * s, cy - 8 * s}, 19 * s), Circle({cx + 17 * s, cy - 8 * s}, 19 * s));
  return Union(lobes, Polygon({{cx - 34 * s, cy + 1.3f * s}, {cx + 34 * s, cy + 1.3f * s}, {cx, cy + 36 * s}}));
}

// Both versions use the same outline in the same place, so swapping one for the other does not
// make the heart jump.
Canvas Life(bool on) {
  Canvas c(92, 92);
  const Sdf heart = Offset(HeartShape(46, 44, 1.0f), 1.0f);
  if (on) {
    c.Shadow(heart, 0, 3, 5, 0.4f);
    c.Fill(heart, VerticalGradient(18, kRed, 82, kRedDark));
    c.Fill(Circle({31, 31}, 6), Hex(0xffffff, 0.55f));
  } else {
    c.Fill(heart, Hex(0x000000, 0.35f));
    // The outline is not pulled in here, so half of the grey rim lies outside the heart.
    c.Fill(Ring(heart, 2.0f), kGrey);
  }
  return c;
}

// Ten corners 36 degrees apart, alternately at the outer and inner radius. The first is an outer
// one at -90 degrees, so the star stands on two points.
Sdf StarShape(P c, float outer, float inner) {
  std::vector<P> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = (-90.0f + 36.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(pts);
}

Canvas Star(bool on) {
  Canvas c(92, 92);
  // The centre sits 3 pixels below the middle of the picture because a star reaches 40 up but only
  // about 32 down.
  const Sdf star = Offset(StarShape({46, 49}, 40, 17), 1.5f);
  if (on) {
    c.Shadow(star, 0, 3, 5, 0.4f);
    c.Fill(star, VerticalGradient(8, Hex(0xffe066), 88, kYellowDark));
    c.Fill(Ring(star, 1.5f), Hex(0xfff6d0));
  } else {
    c.Fill(star, Hex(0x000000, 0.35f));
    c.Fill(Ring(star, 2.0f), kGrey);
  }
  return c;
}

Canvas MirrorFrame() {
  Canvas c(340, 192);
  const Sdf box = RoundBox({170, 96}, 166, 92, 30);
  c.Shadow(box, 0, 5, 10, 0.5f);
  // The plate is opaque right through its middle, not a hollow frame, so whatever the mirror shows
  // has to be drawn over it.
  c.Fill(box, VerticalGradient(4, Hex(0x3a3f49), 188, Hex(0x16181d)));
  c.Fill(Ring(Offset(box, -2.0f), 2.0f), Hex(0x9aa3b2));
  return c;
}

// The driver's view: windscreen pillars at the sides, a sun visor band and the dashboard.
// The middle stays clear; the driving controls are drawn over it.
Canvas CockpitFront() {
  // Nothing here may reach columns 136 to 1143 or rows 62 to 525, shadows included. The entry in
  // HudSprites declares that middle hollow, and the generator reports a failure if a pixel there
  // is not transparent.
  Canvas c(1280, 720);
  const Rgba dashTop = Hex(0x2b2f38), dashBottom = Hex(0x0d0f13);
  const Sdf dash = Polygon({{0, 720}, {0, 590}, {260, 560}, {640, 548}, {1020, 560}, {1280, 590}, {1280, 720}});
  // The shadow is moved up, onto the windscreen, because the rest of the dashboard's edge lies on
  // the picture's border.
  c.Shadow(dash, 0, -8, 14, 0.5f);
  c.Fill(dash, VerticalGradient(548, dashTop, 720, dashBottom));
  c.Fill(Polyline({{0, 591}, {260, 561}, {640, 549}, {1020, 561}, {1280, 591}}, 2.0f), Hex(0x5a6272));
  // The pillars reach down to row 600, past the dashboard's edge at the sides, so no gap opens
  // where they meet.
  const Sdf leftPillar = Polygon({{0, 0}, {120, 0}, {46, 600}, {0, 600}});
  const Sdf rightPillar = Polygon({{1280, 0}, {1160, 0}, {1234, 600}, {1280, 600}});
  for (const Sdf& pillar : {leftPillar, rightPillar}) {
    c.Shadow(pillar, 0, 0, 16, 0.5f);
    c.Fill(pillar, VerticalGradient(0, Hex(0x262a31), 600, Hex(0x121418)));
  }
  // Painted last so that it covers the tops of the pillars.
  const Sdf visor = Polygon({{0, 0}, {1280, 0}, {1280, 34}, {640, 46}, {0, 34}});
  c.Fill(visor, VerticalGradient(0, Hex(0x1c1f25), 46, Hex(0x2e333c)));
  return c;
}

// The glow of a crash along one edge of the screen: strongest at the edge and at the middle
// of it, gone a picture's width in. Drawn white; the screen tints it red. `inward` is the
// direction from the edge into the screen.
Canvas HitEdge(P inward) {
  constexpr int kSize = 128;
  Canvas c(kSize, kSize);
  const Sdf all = Polygon({{0, 0}, {kSize, 0}, {kSize, kSize}, {0, kSize}});
  c.Fill(all, [inward](P p) {
    const P u = p / static_cast<float>(kSize);
    // Depth is 0 at the glowing edge and 1 at the opposite side. Only one component of `inward`
    // should be set; x wins if both are.
    const float depth = inward.x > 0 ? u.x : inward.x < 0 ? 1.0f - u.x : inward.y > 0 ? u.y : 1.0f - u.y;
    const float along = inward.x != 0 ? u.y : u.x;
    const float fade = (1.0f - depth) * (1.0f - depth);
    // Runs from 0.4 at the ends of the edge to 1 at its middle. For the left edge, a point a
    // quarter of the way in and halfway down gets 0.75 squared times 1, an alpha of about 0.56.
    const float middle = 0.4f + 0.6f * std::sin(3.14159265f * along);
    return Hex(0xffffff, fade * middle);
  });
  return c;
}

Canvas TimerBg() {
  Canvas c(340, 140);
  const Sdf box = RoundBox({170, 70}, 164, 62, 30);
  c.Shadow(box, 0, 5, 10, 0.45f);
  c.Fill(box, VerticalGradient(8, kNavyTop, 132, kNavyBottom));
  c.Fill(Ring(Offset(box, -3.0f), 3.0f), kYellow);
  return c;
}

Canvas Direction() {
  Canvas c(180, 180);
  // Points up and is centred within a pixel of the picture's middle, so it can be turned about
  // that middle with hardly any wobble.
  const Sdf arrow = Offset(Polygon({{90, 18}, {156, 92}, {114, 92}, {114, 160}, {66, 160}, {66, 92}, {24, 92}}), 2.0f);
  c.Shadow(arrow, 0, 5, 8, 0.45f);
  c.Fill(arrow, VerticalGradient(18, Hex(0xffe066), 160, kYellowDark));
  c.Fill(Ring(arrow, 2.5f), kInk);
  return c;
}

Canvas TutorialRing() {
  Canvas c(220, 220);
  c.Fill(Ring(Circle({110, 110}, 96), 8), kWhite);
  return c;
}

// A pointing hand, fingertip at the top.
Canvas TutorialHand() {
  Canvas c(180, 220);
  // The fingertip is at (54, 6) in the picture, not at its middle; anything that places the hand
  // on a target depends on that spot.
  const Sdf finger = Capsule({54, 26}, {54, 118}, 20);
  const Sdf palm = RoundBox({92, 156}, 58, 48, 26);
  const Sdf knuckles = Union(Capsule({96, 108}, {96, 124}, 18), Capsule({132, 116}, {132, 128}, 16));
  const Sdf thumb = Capsule({40, 150}, {18, 120}, 16);
  // All parts are joined before painting, so the dark outline runs round the whole hand and not
  // between the fingers.
  const Sdf hand = Union(Union(finger, palm), Union(knuckles, thumb));
  c.Shadow(hand, 4, 6, 10, 0.45f);
  // The grown shape goes first; the hand painted over it leaves a 5 pixel outline.
  c.Fill(Offset(hand, 5.0f), kInk);
  c.Fill(hand, VerticalGradient(10, kWhite, 210, Hex(0xdfe6f2)));
  return c;
}

Canvas LoadingTire() {
  Canvas c(184, 184);
  const P m{92, 92};
  c.Fill(Circle(m, 88), Hex(0x1d1f24));
  c.Fill(Ring(Circle(m, 80), 3), Hex(0x3b3f48));
  c.Fill(Circle(m, 50), VerticalGradient(40, Hex(0xdfe3ea), 144, Hex(0x8a919e)));
  for (int i = 0; i < 5; ++i) {
    // Five spokes 72 degrees apart, the first pointing up. They end at 45 pixels, inside the rim's
    // 50.
    const float a = (-90.0f + 72.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
    c.Fill(Capsule(m, {m.x + 38 * std::cos(a), m.y + 38 * std::sin(a)}, 7), Hex(0x5b616d));
  }
  c.Fill(Circle(m, 14), kYellow);
  return c;
}

// A bus seen from the side, without wheels (the turning tyres sit in its arches).
Canvas LoadingBus() {
  Canvas c(440, 192);
  // These circles are cut out of the body, which leaves the wheel arches transparent.
  const Sdf arches = Union(Circle({120, 184}, 52), Circle({320, 184}, 52));
  const Sdf body = Subtract(RoundBox({220, 100}, 212, 78, 26), arches);
  c.Shadow(body, 0, 5, 10, 0.4f);
  c.Fill(body, VerticalGradient(22, kYellow, 178, kYellowDark));
  for (int i = 0; i < 5; ++i) {
    c.Fill(RoundBox({46 + 62.0f * i, 74}, 24, 24, 6), VerticalGradient(50, Hex(0xbfe3ff), 98, Hex(0x5b9bd8)));
  }
  c.Fill(RoundBox({394, 82}, 26, 36, 8), VerticalGradient(46, Hex(0xbfe3ff), 118, Hex(0x5b9bd8)));
  // The stripe's lower edge is at row 132, exactly where the arches begin, so it does not paint
  // into them.
  c.Fill(Capsule({14, 128}, {420, 128}, 4), kInk);
  // The lamp sticks out 4 pixels past the body's right end: the bus faces right.
  c.Fill(Circle({428, 150}, 8), Hex(0xfff6d0));
  return c;
}

// The race countdown's digits: yellow strokes with a dark rim.
Canvas Count(const std::vector<std::vector<P>>& strokes) {
  Canvas c(440, 440);
  // The strokes start without width, and Offset widens them later: 44 for the rim and 32 for the
  // face, a rim of 12 pixels. Joining them first keeps rim lines out of the crossings. `strokes`
  // must hold at least one entry.
  Sdf all = Polyline(strokes[0], 0);
  for (size_t i = 1; i < strokes.size(); ++i) all = Union(all, Polyline(strokes[i], 0));
  c.Shadow(Offset(all, 44), 0, 10, 18, 0.5f);
  c.Fill(Offset(all, 44), kInk);
  c.Fill(Offset(all, 32), VerticalGradient(60, Hex(0xffe066), 380, kYellowDark));
  return c;
}

Canvas CountThree() {
  // Angles past 360 let the arc run on over the top to the bottom of the bowl at (216, 216). The
  // lower arc starts at (216, 210), so the two overlap at the waist.
  std::vector<P> upper = Arc({216, 146}, 70, 200, 450, 32);
  std::vector<P> lower = Arc({216, 290}, 80, 270, 520, 32);
  return Count({upper, lower});
}

Canvas CountTwo() {
  std::vector<P> s = Arc({220, 156}, 78, 195, 380, 32);
  // From the end of the hook at about (293, 183) one diagonal leads down to the foot.
  s.push_back({142, 360});
  s.push_back({304, 360});
  return Count({s});
}

Canvas CountOne() { return Count({{{160, 126}, {226, 78}, {226, 362}}, {{164, 362}, {290, 362}}}); }

}  // namespace

// The list is built on the first call and then kept, so the reference stays valid. It holds only
// functions: no picture is painted until `draw` is called. Names become file names and must be
// unique.
const std::vector<SpriteRecipe>& HudSprites() {
  static const std::vector<SpriteRecipe> recipes = {
      {"btn_pause", Pause},
      {"btn_item", Item},
      {"btn_camera", CameraButton},
      {"badge", Badge},
      {"gauge_fill", GaugeFill},
      {"gauge_frame", GaugeFrame},
      {"panel_info", Panel},
      {"icon_parking", IconParking},
      {"icon_coin", IconCoin},
      {"icon_race", IconRace},
      {"life_on", [] { return Life(true); }},
      {"life_off", [] { return Life(false); }},
      {"star_on", [] { return Star(true); }},
      {"star_off", [] { return Star(false); }},
      {"mirror_frame", MirrorFrame},
      // The window of the cockpit frame is not drawn at all: half the screen of blending saved.
      {"cockpit_front", CockpitFront, {136, 194, 136, 62}, true},
      {"hit_left", [] { return HitEdge({1, 0}); }},
      {"hit_right", [] { return HitEdge({-1, 0}); }},
      {"hit_top", [] { return HitEdge({0, 1}); }},
      {"hit_bottom", [] { return HitEdge({0, -1}); }},
      {"timer_bg", TimerBg},
      {"direction", Direction},
      {"tuto_ring", TutorialRing},
      {"tuto_hand", TutorialHand},
      {"loading_tire", LoadingTire},
      {"loading_bus", LoadingBus},
      {"count_3", CountThree},
      {"count_2", CountTwo},
      {"count_1", CountOne},
  };
  return recipes;
}

}  // namespace hudgen
