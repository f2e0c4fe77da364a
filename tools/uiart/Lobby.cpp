// The lobby's pictures: background, title word mark, stage tiles (locked, next, cleared
// with one to three stars), side-bar icons, flags of the nations a race shows, the intro
// emblem and the rewarded-video button.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Kit.h"
#include "UiArt.h"

namespace uiart {

using namespace dm::paint;

namespace {

constexpr float kPi = 3.14159265f;

// Turns two corners into the centre and half sizes RoundBox takes; x0 must not exceed x1, nor y0
// exceed y1, or the half sizes turn negative.
Sdf Box(float x0, float y0, float x1, float y1) {
  return RoundBox({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f, 0.0f);
}

// Returns steps + 1 points along an open arc, both ends included. With y down, 0 is right, 90 is
// down and -90 is up, so rising angles run clockwise on screen; passing a smaller end angle runs
// the other way.
std::vector<P> Ellipse(P c, float rx, float ry, float fromDeg, float toDeg, int steps = 28) {
  std::vector<P> points;
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180.0f;
    points.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return points;
}

// ---- Title word mark -----------------------------------------------------------------------

// Stroke letters on a 60 x 100 cell (y down); a letter is a few polylines.
using Strokes = std::vector<std::vector<P>>;

// A character without a case gives no strokes, yet Word still leaves a cell's width for it. Any
// new letter in a title needs a case here.
Strokes Letter(char ch) {
  switch (ch) {
    case 'D': return {{{0, 0}, {28, 0}, {48, 10}, {60, 34}, {60, 66}, {48, 90}, {28, 100}, {0, 100}, {0, 0}}};
    case 'R': return {{{0, 100}, {0, 0}, {34, 0}, {52, 8}, {58, 25}, {52, 42}, {34, 50}, {0, 50}}, {{28, 50}, {60, 100}}};
    case 'A': return {{{0, 100}, {30, 0}, {60, 100}}, {{13, 64}, {47, 64}}};
    case 'Y': return {{{0, 0}, {30, 50}, {60, 0}}, {{30, 50}, {30, 100}}};
    case 'M': return {{{0, 100}, {0, 0}, {36, 62}, {72, 0}, {72, 100}}};
    // Starts at the upper right and runs anticlockwise through 264 degrees to the lower right,
    // leaving the 96 degree mouth open on the right.
    case 'C': return {Ellipse({36, 50}, 34, 50, -48, -312)};
    case 'H': return {{{0, 0}, {0, 100}}, {{60, 0}, {60, 100}}, {{0, 50}, {60, 50}}};
    case 'P': {
      std::vector<P> bowl = {{0, 100}, {0, 0}};
      // The arc runs from (30, 0) over the right side to (30, 54). Joining it to the stem's top
      // and closing at (0, 54) makes the whole letter one unbroken stroke.
      for (const P& p : Ellipse({30, 27}, 30, 27, -90, 90, 16)) bowl.push_back(p);
      bowl.push_back({0, 54});
      return {bowl};
    }
    default: return {};
  }
}

// Must agree with the widest x used in Letter: M is drawn to 72, and a width of 60 would push the
// next letter into its gap.
float LetterWidth(char ch) { return ch == 'M' ? 72.0f : 60.0f; }

// The word as one shape, `height` tall, centred on `centre`.
Sdf Word(const std::string& word, P centre, float height, float stroke, float maxWidth = 1e9f) {
  const float gap = 30.0f;
  float width = 0;
  for (char ch : word) width += LetterWidth(ch) + gap;
  // The loop adds a gap after every letter, so the one after the last is taken off again;
  // otherwise the word would sit left of its centre.
  width -= gap;
  // The tighter of the two limits wins. DRAYMARCH measures 8 * 60 + 72 + 8 * 30 = 792 units; on
  // the 880 x 260 title the height allows a scale of 1.3 but the width only 756.8 / 792 = 0.96, so
  // the letters come out about 96 tall instead of 130. The stroke thickness is in pixels and is
  // not scaled.
  const float scale = std::min(height / 100.0f, maxWidth / width);
  height = scale * 100.0f;
  float x = centre.x - width * scale * 0.5f;
  const float top = centre.y - height * 0.5f;
  Sdf shape;
  for (char ch : word) {
    for (const auto& line : Letter(ch)) {
      std::vector<P> points;
      for (const P& p : line) points.push_back({x + p.x * scale, top + p.y * scale});
      Sdf s = Polyline(points, stroke);
      // A default Sdf is empty, so the first stroke is taken as it is and only later ones are
      // joined to it. Joining all the strokes into one shape lets the caller outline the word
      // without seams where letters cross themselves.
      shape = shape ? Union(shape, s) : s;
    }
    x += (LetterWidth(ch) + gap) * scale;
  }
  return shape;
}

// A little bus seen from the side, `w` long, its roof at `top`.
void DrawBus(Canvas& c, P leftTop, float w, const Rgba& body, const Rgba& dark) {
  // The height always follows from the width. This is the hull alone: the wheels are centred on
  // its lower edge and hang a further 0.2 of the height below it, which callers must allow for
  // when placing the bus.
  const float h = w * 0.42f;
  const P mid{leftTop.x + w * 0.5f, leftTop.y + h * 0.5f};
  const Sdf hull = RoundBox(mid, w * 0.5f, h * 0.5f, h * 0.22f);
  c.Shadow(hull, 0, 3, 5, 0.3f);
  c.Fill(hull, VerticalGradient(leftTop.y, body, leftTop.y + h, Mix(body, dark, 0.5f)));
  c.Fill(Ring(Offset(hull, -1.5f), 1.5f), dark);
  // Windows in a row, the last one the windscreen.
  const int windows = 4;
  const float ww = w * 0.17f, wy = leftTop.y + h * 0.14f, wh = h * 0.36f;
  for (int i = 0; i < windows; ++i) {
    // Four windows of 0.17 and three gaps of 0.045, starting at 0.07, end at 0.885 of the length,
    // so they stay on the hull at any size.
    const float x0 = leftTop.x + w * 0.07f + static_cast<float>(i) * (ww + w * 0.045f);
    c.Fill(RoundBox({x0 + ww * 0.5f, wy + wh * 0.5f}, ww * 0.5f, wh * 0.5f, 3), Hex(0xd7f1ff));
  }
  c.Fill(RoundBox({leftTop.x + w * 0.5f, leftTop.y + h * 0.68f}, w * 0.46f, h * 0.035f, 1), Hex(0xffffff, 0.7f));
  // Drawn after the hull so that the tyres cover its lower edge.
  for (float fx : {0.22f, 0.78f}) {
    const P wheel{leftTop.x + w * fx, leftTop.y + h};
    c.Fill(Circle(wheel, h * 0.2f), Hex(0x243042));
    c.Fill(Circle(wheel, h * 0.09f), Hex(0xc9d2dd));
  }
}

void WordMark(Canvas& c, const Rgba& top, const Rgba& bottom, const Rgba& outline) {
  const P centre{c.width() * 0.5f, c.height() * 0.42f};
  const float h = c.height() * 0.5f;
  const Sdf word = Word("DRAYMARCH", centre, h, h * 0.085f, c.width() * 0.86f);
  // The layers go from widest to narrowest, each leaving a band of the one below: on the 260 high
  // title the outline grows the word by 14.3 and the white by 6.5. The shadow uses the widest
  // shape, so it shows around the outline too.
  c.Shadow(Offset(word, h * 0.11f), 0, 8, 10, 0.35f);
  c.Fill(Offset(word, h * 0.11f), outline);
  c.Fill(Offset(word, h * 0.05f), Hex(0xffffff));
  c.Fill(word, VerticalGradient(centre.y - h * 0.5f, top, centre.y + h * 0.5f, bottom));
  // A road with dashes under the word, a bus driving on it.
  const float roadY = c.height() * 0.86f;
  const Sdf road = RoundBox({c.width() * 0.5f, roadY}, c.width() * 0.36f, c.height() * 0.045f, c.height() * 0.045f);
  c.Fill(Offset(road, 4), outline);
  c.Fill(road, Hex(0x4a5568));
  for (int i = 0; i < 9; ++i) {
    const float x = c.width() * (0.2f + 0.075f * static_cast<float>(i));
    c.Fill(RoundBox({x, roadY}, c.width() * 0.018f, 2.5f, 2.5f), Hex(0xffe27a));
  }
  const float busW = c.width() * 0.11f;
  // The bus is lifted by its hull height plus 0.09 of its width. Its wheels hang 0.084 of the
  // width below the hull, so they touch down just above the road's middle line.
  DrawBus(c, {c.width() * 0.70f, roadY - busW * 0.42f - busW * 0.09f}, busW, color::kYellow, color::kOrangeDark);
}

Canvas Title(bool debug) {
  Canvas c(880, 260);
  if (debug) {
    WordMark(c, Hex(0xff9aa5), Hex(0xc9243a), Hex(0x3a1020));
    // A striped tag in the corner marks a build with debug switches on.
    const Sdf tag = RoundBox({800, 40}, 70, 26, 12);
    c.Fill(tag, Hex(0x1b2433));
    for (int i = 0; i < 6; ++i) {
      const float x = 745 + 22.0f * static_cast<float>(i);
      // The slanted stripes run past the tag, the last one ending at x 873 where the tag ends at
      // 870. Clipping them to the tag shrunk by 3 keeps a dark border all round.
      c.Fill(Intersect(Capsule({x, 62}, {x + 18, 18}, 5), Offset(tag, -3)), color::kYellow);
    }
  } else {
    WordMark(c, Hex(0xfff27a), Hex(0xff9a1f), Hex(0x163a72));
  }
  return c;
}

// ---- Stage tiles ---------------------------------------------------------------------------

enum class TileLook { Lock, Unlock, Clear };

// The star count matters only for the Clear look. The colours set first are the grey ones of a
// locked tile, and the other two looks replace all four.
Canvas StageTile(TileLook look, int stars) {
  Canvas c(240, 220);
  const P centre{120, 106};
  const Sdf tile = RoundBox(centre, 108, 96, 34);
  Rgba rimTop = Hex(0xc3cad6), rimBottom = Hex(0x8d96a6), faceTop = Hex(0xf4f6f9), faceBottom = Hex(0xdfe4ec);
  if (look == TileLook::Unlock) {
    rimTop = Hex(0xffc04d);
    rimBottom = Hex(0xff7a2e);
    faceTop = Hex(0xffffff);
    faceBottom = Hex(0xfff1d6);
  } else if (look == TileLook::Clear) {
    rimTop = Hex(0x8fe0a7);
    rimBottom = Hex(0x3ea86a);
    faceTop = Hex(0xffffff);
    faceBottom = Hex(0xe3f7e9);
  }
  c.Shadow(tile, 0, 7, 9, 0.35f);
  c.Fill(tile, VerticalGradient(10, rimTop, 202, rimBottom));
  // The face is 12 smaller on each side but sits 4 higher than the tile, so the rim shows 8 at the
  // top and 16 at the bottom, which gives the tile its thickness.
  const Sdf face = RoundBox({centre.x, centre.y - 4}, 96, 84, 26);
  c.Fill(face, VerticalGradient(22, faceTop, 186, faceBottom));
  c.Fill(RoundBox({centre.x, 52}, 80, 20, 18), Hex(0xffffff, 0.55f));
  // All three looks put their picture around y 160, leaving the upper half of the face empty.
  switch (look) {
    case TileLook::Lock:
      DrawLock(c, {120, 160}, 44, color::kGreyDark);
      break;
    case TileLook::Unlock:
      // A copy grown by 5 goes underneath first and remains visible as a white edge around the
      // coloured triangle.
      c.Fill(Offset(PlayTriangle({124, 160}, 34), 5), Hex(0xffffff));
      c.Fill(PlayTriangle({124, 160}, 34), VerticalGradient(140, color::kYellow, 180, color::kOrangeDark));
      break;
    case TileLook::Clear:
      for (int i = 0; i < 3; ++i) {
        // The stars stand at x 68, 120 and 172, with the middle one larger and 8 higher. They
        // light from the left: with a count of 2 the third stays grey.
        const float x = 120 + 52.0f * static_cast<float>(i - 1);
        const float y = i == 1 ? 156 : 164;
        DrawStar(c, {x, y}, i == 1 ? 27 : 23, i < stars);
      }
      break;
  }
  return c;
}

// ---- Side bars and their icons -------------------------------------------------------------

Canvas SidePanel() {
  Canvas c(200, 200);
  const Sdf body = RoundBox({100, 100}, 92, 92, 44);
  c.Shadow(body, 0, 6, 10, 0.3f);
  c.Fill(body, VerticalGradient(8, Hex(0x3a86e8), 192, Hex(0x1c4fa6)));
  c.Fill(Ring(Offset(body, -3), 3), Hex(0xffffff, 0.75f));
  return c;
}

Sdf GearShape(P c, float r) {
  // The teeth are capsules starting at the centre, so they join the disc without gaps. The hole
  // has to be cut last, because any tooth added afterwards would fill it again.
  Sdf gear = Circle(c, r * 0.72f);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4.0f;
    const P tip{c.x + std::cos(a) * r * 0.86f, c.y + std::sin(a) * r * 0.86f};
    gear = Union(gear, Capsule(c, tip, r * 0.17f));
  }
  return Subtract(gear, Circle(c, r * 0.3f));
}

// Has its own numbering, separate from the function of the same name in the popup pictures; both
// are local to their files, so they do not clash. Numbers outside 0 to 5 draw the power sign.
Canvas RoundIcon(ButtonColors colors, int icon) {
  Canvas c(176, 176);
  RoundButtonFace(c, colors);
  const P m{88, 84};
  const Rgba ink = color::kWhite;
  switch (icon) {
    case 0: {  // play services: a game pad
      c.Fill(RoundBox(m, 50, 28, 26), ink);
      // The pad's controls are painted in the button's own dark colour, so they look like holes
      // cut through the white.
      c.Fill(Capsule({m.x - 28, m.y}, {m.x - 14, m.y}, 4), colors.bottom);
      c.Fill(Capsule({m.x - 21, m.y - 7}, {m.x - 21, m.y + 7}, 4), colors.bottom);
      c.Fill(Circle({m.x + 18, m.y - 6}, 6), colors.bottom);
      c.Fill(Circle({m.x + 30, m.y + 6}, 6), colors.bottom);
      break;
    }
    case 1: {  // achievements: a cup
      c.Fill(Polygon({{m.x - 34, m.y - 38}, {m.x + 34, m.y - 38}, {m.x + 24, m.y + 2}, {m.x - 24, m.y + 2}}), ink);
      // The circle rounds off the bowl's flat bottom and reaches y + 20, while the stem starts at
      // y + 18; the overlap keeps the cup in one piece. The stem runs into the foot in the same
      // way.
      c.Fill(Circle({m.x, m.y - 4}, 24), ink);
      c.Fill(Ring(Circle({m.x - 36, m.y - 20}, 13), 4), ink);
      c.Fill(Ring(Circle({m.x + 36, m.y - 20}, 13), 4), ink);
      c.Fill(Box(m.x - 7, m.y + 18, m.x + 7, m.y + 32), ink);
      c.Fill(RoundBox({m.x, m.y + 38}, 26, 7, 4), ink);
      break;
    }
    case 2: {  // leaderboards: a podium
      // The three blocks have different heights but share a bottom edge: 6 + 36, 16 + 26 and 22 +
      // 20 all give y + 42. Changing a height means moving that block's centre as well.
      c.Fill(RoundBox({m.x, m.y + 6}, 16, 36, 3), ink);
      c.Fill(RoundBox({m.x - 34, m.y + 16}, 16, 26, 3), Hex(0xffffff, 0.9f));
      c.Fill(RoundBox({m.x + 34, m.y + 22}, 16, 20, 3), Hex(0xffffff, 0.9f));
      c.Fill(StarShape({m.x, m.y - 46}, 13, 6), color::kYellow);
      break;
    }
    case 3: {  // more games: four tiles
      for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the half picks the row, so the order is top left, top
        // right, bottom left, bottom right.
        const float x = m.x + (i % 2 == 0 ? -19.0f : 19.0f), y = m.y + (i < 2 ? -19.0f : 19.0f);
        c.Fill(RoundBox({x, y}, 15, 15, 5), ink);
      }
      break;
    }
    case 4: {  // share: three linked dots
      const P a{m.x + 26, m.y - 28}, b{m.x - 26, m.y}, d{m.x + 26, m.y + 28};
      c.Fill(Union(Capsule(a, b, 5), Capsule(b, d, 5)), ink);
      for (const P& p : {a, b, d}) c.Fill(Circle(p, 15), ink);
      break;
    }
    case 5:  // options: a gear
      c.Fill(GearShape(m, 46), ink);
      break;
    default: {  // leave the game: the power sign
      // The arc runs clockwise from the upper right through the bottom and covers 300 degrees. The
      // 60 degrees left open are centred on the top, where the upright stroke passes through.
      c.Fill(Polyline(Ellipse(m, 34, 34, -60, 240), 7), ink);
      c.Fill(Capsule({m.x, m.y - 44}, {m.x, m.y - 4}, 7), ink);
      break;
    }
  }
  return c;
}

Canvas ModeButton(ButtonColors colors, int icon) {
  Canvas c(300, 240);
  ButtonFace(c, colors, 56);
  // The lip raises the face of a 240 high button by 8.4, so its middle is near y 112 rather than
  // 120.
  const P m{150, 112};
  const Rgba ink = color::kWhite;
  switch (icon) {
    case 0: {  // shop: a cart with a coin
      c.Fill(Polyline({{m.x - 70, m.y - 46}, {m.x - 50, m.y - 46}, {m.x - 32, m.y + 22}, {m.x + 46, m.y + 22}}, 8), ink);
      c.Fill(Polygon({{m.x - 44, m.y - 30}, {m.x + 62, m.y - 30}, {m.x + 50, m.y + 8}, {m.x - 34, m.y + 8}}), ink);
      c.Fill(Circle({m.x - 24, m.y + 42}, 12), ink);
      c.Fill(Circle({m.x + 38, m.y + 42}, 12), ink);
      DrawCoin(c, {m.x + 60, m.y - 52}, 24);
      break;
    }
    case 1:  // garage: a bus
      // Half of 168 is 84, so the bus is centred across; with its wheels it reaches from 44 above
      // the middle to about 41 below.
      DrawBus(c, {m.x - 84, m.y - 44}, 168, Hex(0xffffff), Hex(0x1a5fd0));
      break;
    case 2: {  // challenge: a stopwatch
      c.Fill(Ring(Circle({m.x, m.y + 6}, 50), 8), ink);
      c.Fill(Circle({m.x, m.y + 6}, 8), ink);
      c.Fill(Capsule({m.x, m.y + 6}, {m.x + 22, m.y - 22}, 6), ink);
      c.Fill(RoundBox({m.x, m.y - 58}, 16, 8, 4), ink);
      c.Fill(Capsule({m.x + 40, m.y - 40}, {m.x + 50, m.y - 50}, 6), ink);
      break;
    }
    default: {  // race: two buses facing each other
      // Each bus is 96 long and starts 104 left or 8 right of the middle, which leaves 16 between
      // them.
      DrawBus(c, {m.x - 104, m.y - 30}, 96, Hex(0xffffff), color::kGreenDark);
      DrawBus(c, {m.x + 8, m.y - 30}, 96, color::kYellow, color::kOrangeDark);
      break;
    }
  }
  return c;
}

Canvas Background() {
  Canvas c(1280, 720);
  // Everything here is painted from far to near, and each layer hides part of the one before. The
  // sky reaches its palest colour at y 470.
  c.Fill(Box(0, 0, 1280, 720), VerticalGradient(0, Hex(0x6cc8ff), 470, Hex(0xd8f2ff)));
  // Soft sun and clouds.
  c.Fill(Circle({1040, 120}, 70), Hex(0xfff6c2, 0.9f));
  c.Fill(Circle({1040, 120}, 110), Hex(0xfff6c2, 0.25f));
  for (const P& cloud : {P{200, 150}, P{640, 90}, P{900, 220}, P{420, 250}}) {
    // The puffs are joined into one shape before filling. Filled one by one, the translucent white
    // would show brighter patches where they overlap.
    Sdf shape = Union(Union(Circle(cloud, 38), Circle({cloud.x + 46, cloud.y + 8}, 30)),
                      Union(Circle({cloud.x - 44, cloud.y + 10}, 28), RoundBox({cloud.x, cloud.y + 22}, 76, 18, 18)));
    c.Fill(shape, Hex(0xffffff, 0.85f));
  }
  // Rolling hills.
  c.Fill(Union(Circle({180, 900}, 520), Circle({1100, 960}, 600)), Hex(0x9fdc7c));
  c.Fill(Union(Circle({640, 1120}, 700), Circle({-100, 1000}, 500)), Hex(0x78c65a));
  // A parking lot along the bottom: asphalt, white bays, a dashed lane.
  c.Fill(Box(0, 590, 1280, 720), Hex(0x59636f));
  c.Fill(Box(0, 586, 1280, 594), Hex(0xe9eef2));
  for (int i = 0; i < 14; ++i) {
    const float x = 20.0f + 98.0f * static_cast<float>(i);
    c.Fill(Box(x, 596, x + 6, 648), Hex(0xffffff, 0.85f));
  }
  for (int i = 0; i < 20; ++i) {
    const float x = 10.0f + 68.0f * static_cast<float>(i);
    c.Fill(RoundBox({x, 684}, 20, 4, 4), Hex(0xffd23f));
  }
  return c;
}

// ---- Flags ---------------------------------------------------------------------------------

constexpr float kFlagW = 120, kFlagH = 80;

// Leaves a margin of 3 on every side for the shadow. Bands, edge and gloss are all cut to this
// shape.
Sdf FlagShape() { return RoundBox({kFlagW * 0.5f, kFlagH * 0.5f}, kFlagW * 0.5f - 3, kFlagH * 0.5f - 3, 8); }

void Band(Canvas& c, float x0, float y0, float x1, float y1, const Rgba& colour) {
  // Clipping to the flag lets callers give plain canvas coordinates from 0 to 120 and 0 to 80
  // without caring about the margin or the rounded corners.
  c.Fill(Intersect(Box(x0, y0, x1, y1), FlagShape()), colour);
}

// Without weights the stripes are equal. If weights are given there must be at least one per
// colour, since they are read by the colour's index; only their ratio matters.
void Stripes(Canvas& c, const std::vector<Rgba>& colours, bool vertical, const std::vector<float>& weights = {}) {
  float total = 0;
  for (size_t i = 0; i < colours.size(); ++i) total += weights.empty() ? 1.0f : weights[i];
  float at = 0;
  for (size_t i = 0; i < colours.size(); ++i) {
    const float w = (weights.empty() ? 1.0f : weights[i]) / total;
    if (vertical) {
      // Each stripe runs half a pixel into the next, which then paints over it, so no line of
      // background shows at the seam. Weights 1, 2, 1 give 0 to 30.5, 30 to 90.5 and 90 to 120.5.
      Band(c, at * kFlagW, 0, (at + w) * kFlagW + 0.5f, kFlagH, colours[i]);
    } else {
      Band(c, 0, at * kFlagH, kFlagW, (at + w) * kFlagH + 0.5f, colours[i]);
    }
    at += w;
  }
}

// Has to come after the whole design, because the dark edge and the gloss over the top 45% lie on
// top of it.
void FlagFinish(Canvas& c) {
  c.Fill(Ring(Offset(FlagShape(), -1.0f), 1.0f), Hex(0x000000, 0.35f));
  c.Fill(Intersect(Box(0, 0, kFlagW, kFlagH * 0.45f), Offset(FlagShape(), -3)), Hex(0xffffff, 0.12f));
}

Canvas Flag(const std::string& code) {
  Canvas c(static_cast<int>(kFlagW), static_cast<int>(kFlagH));
  const Rgba red = Hex(0xd9262e), white = Hex(0xffffff), blue = Hex(0x1f3f99), green = Hex(0x1e8e3e);
  const Rgba yellow = Hex(0xffcc1a), black = Hex(0x1a1a1a);
  const P mid{kFlagW * 0.5f, kFlagH * 0.5f};
  c.Shadow(FlagShape(), 0, 2, 3, 0.3f);
  // Codes are compared exactly, in lower case; any other string falls through to the grey waiting
  // flag at the end.
  if (code == "kr") {
    Band(c, 0, 0, kFlagW, kFlagH, white);
    c.Fill(Intersect(Circle(mid, 18), Box(0, 0, kFlagW, mid.y)), red);
    c.Fill(Intersect(Circle(mid, 18), Box(0, mid.y, kFlagW, kFlagH)), blue);
    // Two circles of half the radius turn the straight border into an S: red dips into the lower
    // half on the left and blue rises into the upper half on the right. They must follow the two
    // halves they correct.
    c.Fill(Circle({mid.x - 9, mid.y}, 9), red);
    c.Fill(Circle({mid.x + 9, mid.y}, 9), blue);
    for (const P& corner : {P{22, 16}, P{98, 16}, P{22, 64}, P{98, 64}}) {
      // Is 1 for the top left and bottom right corners and -1 for the other two, which mirrors the
      // slant of the bars. The three bars in a corner are spaced 5 down and 3 sideways, roughly
      // square to their own slope.
      const float dir = (corner.x < mid.x) == (corner.y < mid.y) ? 1.0f : -1.0f;
      for (int i = -1; i <= 1; ++i) {
        const float o = static_cast<float>(i) * 5.0f;
        c.Fill(Capsule({corner.x - 8 + o * dir * 0.6f, corner.y + 6 * dir + o}, {corner.x + 8 + o * dir * 0.6f, corner.y - 6 * dir + o}, 1.6f), black);
      }
    }
  } else if (code == "us") {
    for (int i = 0; i < 7; ++i) {
      const float h = kFlagH / 7.0f;
      Band(c, 0, h * static_cast<float>(i), kFlagW, h * static_cast<float>(i + 1) + 0.5f, i % 2 == 0 ? red : white);
    }
    // Four sevenths of the height makes the blue field end exactly on the border between the
    // fourth and fifth stripes.
    Band(c, 0, 0, 52, kFlagH * 4.0f / 7.0f, blue);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) c.Fill(Circle({7.0f + 9.5f * static_cast<float>(x), 6.0f + 10.5f * static_cast<float>(y)}, 2), white);
    }
  } else if (code == "gb") {
    Band(c, 0, 0, kFlagW, kFlagH, blue);
    // The order makes the flag: wide white diagonals, narrow red ones on them, then the white
    // upright cross, then the narrower red cross. Each leaves a white edge around the next.
    const Sdf diag = Union(Capsule({0, 0}, {kFlagW, kFlagH}, 9), Capsule({kFlagW, 0}, {0, kFlagH}, 9));
    c.Fill(Intersect(diag, FlagShape()), white);
    const Sdf thin = Union(Capsule({0, 0}, {kFlagW, kFlagH}, 3), Capsule({kFlagW, 0}, {0, kFlagH}, 3));
    c.Fill(Intersect(thin, FlagShape()), red);
    Band(c, 0, mid.y - 13, kFlagW, mid.y + 13, white);
    Band(c, mid.x - 13, 0, mid.x + 13, kFlagH, white);
    Band(c, 0, mid.y - 7, kFlagW, mid.y + 7, red);
    Band(c, mid.x - 7, 0, mid.x + 7, kFlagH, red);
  } else if (code == "ca") {
    Stripes(c, {red, white, red}, true, {1, 2, 1});
    std::vector<P> leaf;
    for (int i = 0; i < 22; ++i) {
      const float a = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 22.0f;
      // Points alternate between radius 22 and 12. The sine is positive only in the lower half,
      // where it shortens them by up to a quarter: straight up stays at 22, while straight down
      // shrinks from 12 to 9.
      const float r = (i % 2 == 0 ? 22.0f : 12.0f) * (1.0f - 0.25f * std::max(0.0f, std::sin(a)));
      leaf.push_back({mid.x + std::cos(a) * r, mid.y - 2 + std::sin(a) * r});
    }
    c.Fill(Polygon(leaf), red);
    c.Fill(Capsule({mid.x, mid.y + 8}, {mid.x, mid.y + 24}, 2), red);
  } else if (code == "cc") {
    Band(c, 0, 0, kFlagW, kFlagH, green);
    c.Fill(Circle({30, 40}, 16), yellow);
    // The crescent is made by painting the field's green over part of the yellow disc, so this
    // colour must match the band above.
    c.Fill(Circle({36, 36}, 14), green);
    for (const P& s : {P{86, 18}, P{70, 42}, P{100, 44}, P{86, 64}}) c.Fill(StarShape(s, 7, 3), yellow);
  } else if (code == "jp") {
    Band(c, 0, 0, kFlagW, kFlagH, white);
    c.Fill(Circle(mid, 22), Hex(0xbc002d));
  } else if (code == "cn") {
    Band(c, 0, 0, kFlagW, kFlagH, Hex(0xde2910));
    c.Fill(StarShape({24, 22}, 13, 5), yellow);
    for (const P& s : {P{44, 10}, P{52, 20}, P{52, 32}, P{44, 42}}) c.Fill(StarShape(s, 4.5f, 1.8f), yellow);
  } else if (code == "tw") {
    Band(c, 0, 0, kFlagW, kFlagH, Hex(0xfe0000));
    Band(c, 0, 0, 60, 40, Hex(0x000095));
    c.Fill(StarShape({30, 20}, 15, 8), white);
    // A blue disc of 8 under a white one of 6 leaves a blue ring that separates the sun from its
    // rays.
    c.Fill(Circle({30, 20}, 8), Hex(0x000095));
    c.Fill(Circle({30, 20}, 6), white);
  } else if (code == "de") {
    Stripes(c, {black, Hex(0xdd0000), Hex(0xffce00)}, false);
  } else if (code == "it") {
    Stripes(c, {Hex(0x009246), white, Hex(0xce2b37)}, true);
  } else if (code == "es") {
    Stripes(c, {Hex(0xc60b1e), Hex(0xffc400), Hex(0xc60b1e)}, false, {1, 2, 1});
  } else if (code == "fr") {
    Stripes(c, {Hex(0x0055a4), white, Hex(0xef4135)}, true);
  } else if (code == "id") {
    Stripes(c, {red, white}, false);
  } else if (code == "br") {
    Band(c, 0, 0, kFlagW, kFlagH, Hex(0x009c3b));
    c.Fill(Polygon({{mid.x, 8}, {kFlagW - 12, mid.y}, {mid.x, kFlagH - 8}, {12, mid.y}}), Hex(0xffdf00));
    c.Fill(Circle(mid, 16), Hex(0x002776));
    // Only the part of the large ring that crosses the blue disc is kept, which gives a curved
    // band ending at the disc's edge.
    c.Fill(Intersect(Ring(Circle({mid.x - 6, mid.y + 26}, 30), 2.5f), Circle(mid, 16)), white);
  } else if (code == "vn") {
    Band(c, 0, 0, kFlagW, kFlagH, Hex(0xda251d));
    c.Fill(StarShape(mid, 22, 9), yellow);
  } else if (code == "tr") {
    Band(c, 0, 0, kFlagW, kFlagH, Hex(0xe30a17));
    // The second disc is smaller and shifted 6 to the right; cutting it out leaves a crescent open
    // to the right, with the field showing through.
    c.Fill(Subtract(Circle({46, 40}, 20), Circle({52, 40}, 16)), white);
    c.Fill(StarShape({74, 40}, 10, 4.5f), white);
  } else if (code == "th") {
    Stripes(c, {Hex(0xa51931), white, Hex(0x2d2a4a), white, Hex(0xa51931)}, false, {1, 1, 2, 1, 1});
  } else if (code == "ru") {
    Stripes(c, {white, Hex(0x0039a6), Hex(0xd52b1e)}, false);
  } else if (code == "in") {
    Stripes(c, {Hex(0xff9933), white, Hex(0x138808)}, false);
    c.Fill(Ring(Circle(mid, 10), 1.6f), Hex(0x000080));
    for (int i = 0; i < 12; ++i) {
      // Twelve spokes, 30 degrees apart, end at 9, just within the ring at radius 10.
      const float a = static_cast<float>(i) * kPi / 6.0f;
      c.Fill(Capsule(mid, {mid.x + std::cos(a) * 9, mid.y + std::sin(a) * 9}, 0.7f), Hex(0x000080));
    }
  } else {  // "none": an empty flag, waiting for an opponent
    Band(c, 0, 0, kFlagW, kFlagH, Hex(0xdfe4ec));
    // Each stripe leans right by the full flag height of 80, so the row has to start left of the
    // canvas: the first begins at x -66 and reaches 14 at the top. Starting at 0 would leave the
    // upper left corner bare.
    for (int i = -3; i < 8; ++i) {
      const float x = static_cast<float>(i) * 22.0f;
      c.Fill(Intersect(Capsule({x, kFlagH}, {x + kFlagH, 0}, 5), FlagShape()), Hex(0xc8cfda));
    }
    c.Fill(Circle({mid.x - 18, mid.y}, 5), Hex(0x8d96a6));
    c.Fill(Circle(mid, 5), Hex(0x8d96a6));
    c.Fill(Circle({mid.x + 18, mid.y}, 5), Hex(0x8d96a6));
  }
  FlagFinish(c);
  return c;
}

// ---- Intro and the video button ------------------------------------------------------------

Canvas IntroIcon() {
  Canvas c(480, 480);
  const Sdf tile = RoundBox({240, 236}, 200, 200, 70);
  c.Shadow(tile, 0, 12, 18, 0.35f);
  c.Fill(tile, VerticalGradient(36, Hex(0x5cc3ff), 436, Hex(0x1a5fd0)));
  c.Fill(Ring(Offset(tile, -6), 6), Hex(0xffffff, 0.9f));
  // A parking sign: white board with a blue P.
  const Sdf board = RoundBox({240, 170}, 92, 92, 24);
  c.Fill(Offset(board, 6), Hex(0x0f2f66, 0.5f));
  c.Fill(board, Hex(0xffffff));
  // No width limit is passed, so the height of 124 alone sets the scale, and the letter is 124 /
  // 100 * 60 = 74 wide.
  c.Fill(Word("P", {238, 170}, 124, 15), Hex(0x1a5fd0));
  DrawBus(c, {130, 292}, 220, color::kYellow, color::kOrangeDark);
  return c;
}

// The "+" beside the gold counter: the shop sells more.
Canvas Plus() {
  Canvas c(84, 84);
  RoundButtonFace(c, GreenButton());
  // The arms cross at (42, 40), since the button face sits 2 above the middle of the 84 high
  // canvas.
  c.Fill(Union(Capsule({42, 22}, {42, 58}, 6), Capsule({24, 40}, {60, 40}, 6)), color::kWhite);
  return c;
}

Canvas VideoReward() {
  Canvas c(240, 120);
  ButtonFace(c, GreenButton(), 44);
  c.Fill(RoundBox({86, 56}, 42, 30, 10), Hex(0xffffff));
  // The dark green triangle on the white screen echoes the button's own colour; the coin beside it
  // stands for the reward.
  c.Fill(PlayTriangle({90, 56}, 30), color::kGreenDark);
  DrawCoin(c, {170, 56}, 30);
  return c;
}

std::vector<Picture> MakeLobbyPictures() {
  // The digit in the stage_clear names is one less than the stars lit, so stage_clear0 shows one
  // star. The three language titles share one drawing because the word mark is the same in each.
  std::vector<Picture> pictures = {
      {"00_main/bg", Background},
      {"00_main/title_en", [] { return Title(false); }},
      {"00_main/title_ko", [] { return Title(false); }},
      {"00_main/title_ja", [] { return Title(false); }},
      {"00_main/title_debug", [] { return Title(true); }},
      {"00_main/stage_lock", [] { return StageTile(TileLook::Lock, 0); }},
      {"00_main/stage_unlock", [] { return StageTile(TileLook::Unlock, 0); }},
      {"00_main/stage_clear0", [] { return StageTile(TileLook::Clear, 1); }},
      {"00_main/stage_clear1", [] { return StageTile(TileLook::Clear, 2); }},
      {"00_main/stage_clear2", [] { return StageTile(TileLook::Clear, 3); }},
      {"00_main/side_panel", SidePanel, {60, 60, 60, 60}},
      {"00_main/btn_gamecenter", [] { return RoundIcon(BlueButton(), 0); }},
      {"00_main/btn_achieve", [] { return RoundIcon(YellowButton(), 1); }},
      {"00_main/btn_leader", [] { return RoundIcon(GreenButton(), 2); }},
      {"00_main/btn_more", [] { return RoundIcon({color::kOrange, color::kOrangeDark}, 3); }},
      {"00_main/btn_share", [] { return RoundIcon(BlueButton(), 4); }},
      {"00_main/btn_option", [] { return RoundIcon(GreyButton(), 5); }},
      {"00_main/btn_exit", [] { return RoundIcon(RedButton(), 6); }},
      {"00_main/btn_shop", [] { return ModeButton(YellowButton(), 0); }},
      {"00_main/btn_garage", [] { return ModeButton(BlueButton(), 1); }},
      {"00_main/btn_challenge", [] { return ModeButton({color::kOrange, color::kOrangeDark}, 2); }},
      {"00_main/btn_multi", [] { return ModeButton(GreenButton(), 3); }},
      {"00_main/plus", Plus},
      {"01_intro/icon", IntroIcon},
  };
  for (const char* code : {"none", "kr", "us", "gb", "ca", "cc", "jp", "cn", "tw", "de", "it", "es", "fr", "id",
                           "br", "vn", "tr", "th", "ru", "in"}) {
    const std::string c = code;
    // The code is captured by value, because the function runs long after this loop's string is
    // gone; a reference would dangle.
    pictures.push_back({"flag/" + c, [c] { return Flag(c); }});
  }
  // One rewarded-video picture per language suffix (the button shows no words).
  for (const char* suffix : {"ko", "en", "ja", "zh_hans", "zh_hant", "de", "it", "es", "fr", "id", "pt-br", "vi",
                             "tr", "th", "ru", "hi"}) {
    // Every suffix gets an entry of its own pointing to the same drawing function, so a new
    // language needs only its suffix in the list.
    pictures.push_back({std::string("02_common/ad_reward/ad_reward_") + suffix, VideoReward});
  }
  return pictures;
}

}  // namespace

const std::vector<Picture>& LobbyPictures() {
  // Filled on the first call and never changed afterwards, so the returned reference stays valid
  // for the rest of the run.
  static const std::vector<Picture> pictures = MakeLobbyPictures();
  return pictures;
}

}  // namespace uiart
