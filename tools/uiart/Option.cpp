// Pictures of the option and play-services side panels and of the small popups: the
// panels and their tabs, the switch faces and link tiles (one copy per picture set: "ko",
// "ja", "en"; the captions are drawn by the game), yes / no / more buttons, gold and a gift.
// All are drawn at twice their size on the canvas.
#include <algorithm>
#include <cmath>
#include <string>

#include "Kit.h"
#include "UiArt.h"

namespace uiart {

using namespace dm::paint;

namespace {

// Used by At to turn degrees into radians; the angles handed to Arc stay in degrees.
constexpr float kPi = 3.14159265f;

// Returns the point at distance `r` from `c`. Angle 0 points right and, because y grows downward
// on the canvas, growing angles turn clockwise: 90 is straight down and 270 straight up.
P At(P c, float angleDeg, float r) {
  const float a = angleDeg * kPi / 180.0f;
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// ---- Icons (white glyphs, sized by `s`, centred on `c`) ---------------------------------

Sdf MusicNote(P c, float s) {
  // The second head sits 0.10 s higher than the first, and the stem tops differ by the same 0.10
  // s, so both stems are equally long and the beam slopes in step with the heads.
  const P head1{c.x - 0.28f * s, c.y + 0.30f * s}, head2{c.x + 0.30f * s, c.y + 0.20f * s};
  const float r = 0.17f * s;
  const float stem = 0.05f * s;
  const P top1{head1.x + r * 0.85f, c.y - 0.38f * s}, top2{head2.x + r * 0.85f, c.y - 0.48f * s};
  Sdf note = Union(Circle(head1, r), Circle(head2, r));
  note = Union(note, Capsule({head1.x + r * 0.85f, head1.y}, top1, stem));
  note = Union(note, Capsule({head2.x + r * 0.85f, head2.y}, top2, stem));
  // The beam is 0.18 s tall at both ends and is widened by `stem` on each side, so it covers the
  // full thickness of the two stems.
  note = Union(note, Polygon({{top1.x - stem, top1.y - 0.02f * s}, {top2.x + stem, top2.y - 0.02f * s},
                              {top2.x + stem, top2.y + 0.16f * s}, {top1.x - stem, top1.y + 0.18f * s}}));
  return note;
}

Sdf Speaker(P c, float s) {
  // The left edge is chosen so that x0 + 0.42 s lands exactly on c.x. The wide end of the cone and
  // the centre of both sound waves therefore lie on the middle of the icon, with the waves filling
  // the right half.
  const float x0 = c.x - 0.42f * s;
  Sdf body = Offset(Polygon({{x0, c.y - 0.14f * s}, {x0 + 0.18f * s, c.y - 0.14f * s}, {x0 + 0.42f * s, c.y - 0.38f * s},
                             {x0 + 0.42f * s, c.y + 0.38f * s}, {x0 + 0.18f * s, c.y + 0.14f * s},
                             {x0, c.y + 0.14f * s}}),
                    -0.02f * s);
  const P mouth{x0 + 0.42f * s, c.y};
  body = Union(body, Polyline(Arc(mouth, 0.20f * s, -45, 45, 12), 0.05f * s));
  body = Union(body, Polyline(Arc(mouth, 0.38f * s, -50, 50, 16), 0.05f * s));
  return body;
}

// The stroke runs from upper left to lower right. Callers fill it twice, first grown by a few
// pixels in white and then at its own size in red, so it stands out from the glyph below.
Sdf SlashShape(P c, float s) { return Capsule({c.x - 0.46f * s, c.y - 0.46f * s}, {c.x + 0.46f * s, c.y + 0.46f * s}, 0.07f * s); }

// Eight capsules leave the centre 45 degrees apart and stick out of the disc as teeth. The extra
// 22.5 degrees puts a gap, not a tooth, at the top, bottom and sides.
Sdf Gear(P c, float r) {
  Sdf gear = Circle(c, r * 0.74f);
  for (int i = 0; i < 8; ++i) gear = Union(gear, Capsule(c, At(c, i * 45.0f + 22.5f, r * 0.9f), r * 0.17f));
  // The hole has to be cut last: every tooth starts at the centre and would fill it again.
  return Subtract(gear, Circle(c, r * 0.30f));
}

// The parts overlap from top to bottom so that they merge into one outline, from 0.45 s above `c`
// to 0.50 s below it. Keep the overlaps when changing a size, or the stem or base comes loose from
// the cup.
Sdf Trophy(P c, float s) {
  const float top = c.y - 0.45f * s;
  Sdf cup = Polygon({{c.x - 0.32f * s, top}, {c.x + 0.32f * s, top}, {c.x + 0.26f * s, c.y + 0.02f * s},
                     {c.x - 0.26f * s, c.y + 0.02f * s}});
  // This circle rounds off the bottom of the cup. Its radius equals the half width of the
  // polygon's lower edge, 0.26 s, so the sides run into it without a large step.
  cup = Union(cup, Circle({c.x, c.y - 0.02f * s}, 0.26f * s));
  cup = Union(cup, Ring(Circle({c.x - 0.33f * s, c.y - 0.24f * s}, 0.13f * s), 0.045f * s));
  cup = Union(cup, Ring(Circle({c.x + 0.33f * s, c.y - 0.24f * s}, 0.13f * s), 0.045f * s));
  cup = Union(cup, RoundBox({c.x, c.y + 0.30f * s}, 0.06f * s, 0.10f * s, 0.02f * s));
  cup = Union(cup, RoundBox({c.x, c.y + 0.44f * s}, 0.26f * s, 0.06f * s, 0.03f * s));
  return cup;
}

// All three steps stand on the same floor, 0.46 s below `c`: 0.16 + 0.30, 0.27 + 0.19 and 0.33 +
// 0.13. To make a step taller, raise its half height and move its centre up by the same amount.
Sdf Podium(P c, float s) {
  Sdf p = RoundBox({c.x, c.y + 0.16f * s}, 0.15f * s, 0.30f * s, 0.03f * s);
  p = Union(p, RoundBox({c.x - 0.33f * s, c.y + 0.27f * s}, 0.15f * s, 0.19f * s, 0.03f * s));
  p = Union(p, RoundBox({c.x + 0.33f * s, c.y + 0.33f * s}, 0.15f * s, 0.13f * s, 0.03f * s));
  return Union(p, StarShape({c.x, c.y - 0.33f * s}, 0.17f * s, 0.08f * s));
}

Sdf Person(P c, float s) {
  const Sdf head = Circle({c.x, c.y - 0.2f * s}, 0.18f * s);
  // The shoulders are the upper half of a circle. The box that is cut away begins at 0.62 - 0.20 =
  // 0.42 s, the height of the circle's centre, and is wider than the circle, which leaves a flat
  // lower edge.
  const Sdf body = Subtract(Circle({c.x, c.y + 0.42f * s}, 0.34f * s), RoundBox({c.x, c.y + 0.62f * s}, s, 0.2f * s, 0));
  return Union(head, body);
}

// An arrow pointing right (`dir` 1) or left (-1), from `from` of length `len`.
Sdf Arrow(P from, float len, float dir, float w) {
  // Multiplying each x step by `dir` mirrors the arrow. The shaft stops 1.5 w short of the tip, so
  // its round end does not reach the tip and blunt the point.
  const P tip{from.x + dir * len, from.y};
  Sdf a = Capsule(from, {tip.x - dir * w * 1.5f, tip.y}, w);
  return Union(a, Polygon({tip, {tip.x - dir * w * 3.6f, tip.y - w * 2.8f}, {tip.x - dir * w * 3.6f, tip.y + w * 2.8f}}));
}

Sdf ShareGlyph(P c, float s) {
  const P a{c.x + 0.28f * s, c.y - 0.3f * s}, b{c.x - 0.28f * s, c.y}, d{c.x + 0.28f * s, c.y + 0.3f * s};
  Sdf g = Union(Circle(a, 0.14f * s), Union(Circle(b, 0.14f * s), Circle(d, 0.14f * s)));
  g = Union(g, Capsule(a, b, 0.05f * s));
  return Union(g, Capsule(b, d, 0.05f * s));
}

Sdf QuestionMark(P c, float s) {
  // The arc starts at the left, goes over the top and ends at 405, that is 45 degrees, on the
  // lower right. The point added after it leads the stroke back to the centre line above the dot.
  std::vector<P> hook = Arc({c.x, c.y - 0.16f * s}, 0.2f * s, 180, 405, 20);
  hook.push_back({c.x, c.y + 0.1f * s});
  Sdf q = Polyline(hook, 0.075f * s);
  return Union(q, Circle({c.x, c.y + 0.33f * s}, 0.085f * s));
}

Sdf ShieldShape(P c, float s) {
  return Offset(Polygon({{c.x, c.y - 0.46f * s}, {c.x + 0.38f * s, c.y - 0.3f * s}, {c.x + 0.34f * s, c.y + 0.12f * s},
                         {c.x, c.y + 0.48f * s}, {c.x - 0.34f * s, c.y + 0.12f * s}, {c.x - 0.38f * s, c.y - 0.3f * s}}),
                -0.03f * s);
}

// Box and lid overlap by 0.06 s, so there is no gap between them. GiftTitle repeats these
// proportions for its larger gift; change both together, and GiftRibbon with them.
Sdf GiftShape(P c, float s) {
  Sdf box = RoundBox({c.x, c.y + 0.16f * s}, 0.36f * s, 0.28f * s, 0.05f * s);
  box = Union(box, RoundBox({c.x, c.y - 0.16f * s}, 0.42f * s, 0.1f * s, 0.04f * s));
  box = Union(box, Ring(Circle({c.x - 0.14f * s, c.y - 0.36f * s}, 0.1f * s), 0.04f * s));
  return Union(box, Ring(Circle({c.x + 0.14f * s, c.y - 0.36f * s}, 0.1f * s), 0.04f * s));
}

// Kept apart from GiftShape so that it can be filled in its own colour. It only lines up when
// called with the same `c` and `s` as the gift.
Sdf GiftRibbon(P c, float s) {
  return Union(RoundBox({c.x, c.y + 0.06f * s}, 0.07f * s, 0.4f * s, 0.0f),
               RoundBox({c.x, c.y - 0.16f * s}, 0.42f * s, 0.05f * s, 0.0f));
}

Sdf FacebookF(P c, float s) {
  const float x = c.x - 0.02f * s;
  // The arc's centre lies one radius to the right of `x`, so its left end is straight above the
  // foot of the stem, and its top, at 0.42 s above `c`, is level with the end of the hook.
  std::vector<P> stem = Arc({x + 0.2f * s, c.y - 0.22f * s}, 0.2f * s, 270, 180, 12);
  // Polyline joins the points in their order. The arc comes out from top to left, so it is turned
  // round to run upward; then the foot goes in front and the end of the hook behind.
  std::reverse(stem.begin(), stem.end());
  stem.insert(stem.begin(), {x, c.y + 0.46f * s});
  stem.push_back({x + 0.3f * s, c.y - 0.42f * s});
  return Union(Polyline(stem, 0.09f * s), Capsule({x - 0.16f * s, c.y - 0.05f * s}, {x + 0.24f * s, c.y - 0.05f * s}, 0.07f * s));
}

Sdf GridGlyph(P c, float s) {
  Sdf g = RoundBox({c.x - 0.2f * s, c.y - 0.2f * s}, 0.16f * s, 0.16f * s, 0.05f * s);
  g = Union(g, RoundBox({c.x + 0.2f * s, c.y - 0.2f * s}, 0.16f * s, 0.16f * s, 0.05f * s));
  g = Union(g, RoundBox({c.x - 0.2f * s, c.y + 0.2f * s}, 0.16f * s, 0.16f * s, 0.05f * s));
  return Union(g, Circle({c.x + 0.2f * s, c.y + 0.2f * s}, 0.17f * s));
}

// A white glyph with a soft drop shadow, so it reads on any face colour.
void Glyph(Canvas& c, const Sdf& shape, const Rgba& colour = color::kWhite) {
  // The shadow goes first because the fill has to cover it; only the part that slips out below the
  // shape, or through its holes, stays visible.
  c.Shadow(shape, 0, 3, 4, 0.3f);
  c.Fill(shape, colour);
}

// In these pairs the top colour comes first and the bottom colour second.
ButtonColors Purple() { return {Hex(0xc58bff), Hex(0x7a3fd0)}; }
ButtonColors YoutubeRed() { return {Hex(0xff6b6b), Hex(0xd21f3c)}; }
ButtonColors FacebookBlue() { return {Hex(0x6c8cff), Hex(0x2f4fc8)}; }
ButtonColors Slate() { return {Hex(0x8fa6c4), Hex(0x4f6482)}; }

// ---- Panels and tabs ----------------------------------------------------------------

// The side panel in canvas units `w` x `h` at `scale` pixels per unit: sky body with a
// white rim whose left side tucks off screen, a header strip and cream paper below it.
Canvas SidePanel(float w, float h, float scale) {
  // Fractions of a pixel are cut off here. With 620 x 720 at scale 2 the canvas is 1240 x 1440.
  // Every length below is given in units and passes through `u`, so both panel sizes keep the same
  // rim and corners in units.
  Canvas c(static_cast<int>(w * scale), static_cast<int>(h * scale));
  auto u = [scale](float v) { return v * scale; };
  // The body reaches from x = -40 to w - 8. Most of the 44 unit corners on the left thus fall
  // outside the canvas, while 8 units stay free at the right, top and bottom for the shadow.
  const Sdf body = RoundBox({u((w - 8 - 40) * 0.5f), u(h * 0.5f)}, u((w - 8 + 40) * 0.5f), u(h * 0.5f - 8), u(44));
  c.Shadow(body, u(4), u(4), u(10), 0.4f);
  c.Fill(body, VerticalGradient(u(8), color::kSkyTop, u(h - 8), color::kSkyBottom));
  c.Fill(Ring(Offset(body, -u(3)), u(3)), color::kWhite);
  // Header gloss behind the title.
  c.Fill(RoundBox({u(w * 0.5f), u(58)}, u(w * 0.5f - 40), u(36), u(30)), Hex(0xffffff, 0.14f));
  // The margins are fixed and the paper takes up the rest. At 620 x 720 it spans 40 to 590 across
  // and 118 to 694 down; a panel must be wider than 70 and taller than 144 units to leave any
  // paper.
  const float paperLeft = 40, paperRight = w - 30, paperTop = 118, paperBottom = h - 26;
  const Sdf paper = RoundBox({u((paperLeft + paperRight) * 0.5f), u((paperTop + paperBottom) * 0.5f)},
                             u((paperRight - paperLeft) * 0.5f), u((paperBottom - paperTop) * 0.5f), u(28));
  c.Shadow(paper, 0, u(2), u(4), 0.18f);
  c.Fill(paper, color::kCream);
  c.Fill(Ring(Offset(paper, -u(1)), u(1)), Hex(0x000000, 0.08f));
  return c;
}

// The tab that sticks out of the panel's right edge; clicking it closes the panel.
Canvas Tab(int icon) {
  Canvas c(192, 240);
  // The body runs from x = -24 to 176, so its left rim is cut off by the canvas and the tab looks
  // open on the side of the panel.
  const Sdf body = RoundBox({76, 120}, 100, 108, 40);
  c.Shadow(body, 4, 4, 8, 0.35f);
  c.Fill(body, VerticalGradient(12, color::kSkyTop, 228, color::kSkyBottom));
  c.Fill(Ring(Offset(body, -3), 3), color::kWhite);
  const P centre{104, 120};
  // 0 gives the gear; any other value gives the trophy.
  if (icon == 0) {
    Glyph(c, Gear(centre, 52));
    // The gear's hole has a radius of 0.30 * 52 = 15.6, so this disc of 15 just fits and hides the
    // glyph's shadow inside it.
    c.Fill(Circle(centre, 15), color::kSkyBottom);
  } else {
    Glyph(c, Trophy(centre, 104), color::kYellow);
  }
  return c;
}

// ---- Faces with an icon above the caption line ----------------------------------------

// A button face `w` x `h` units (drawn at 2x) with `draw` placing the icon at `icon`.
template <class DrawIcon>
Canvas Face(float w, float h, const ButtonColors& colors, float radius, P icon, DrawIcon draw) {
  // Only the size and the icon position are doubled. `radius` is passed on as given, and `draw`
  // works in canvas pixels: a 250 x 140 face with its icon at {125, 52} becomes 500 x 280 with `p`
  // at {250, 104}, where a glyph of size 108 covers 54 units.
  Canvas c(static_cast<int>(w * 2), static_cast<int>(h * 2));
  ButtonFace(c, colors, radius);
  draw(c, P{icon.x * 2, icon.y * 2});
  return c;
}

// Switch faces: 250 x 140, icon in the upper part, caption at the bottom.
Canvas SwitchFace(bool music, bool on) {
  // The off state is grey for both switches, so there only the icon tells them apart.
  const ButtonColors colors = on ? (music ? GreenButton() : BlueButton()) : GreyButton();
  return Face(250, 140, colors, 56, {125, 52}, [music, on](Canvas& c, P p) {
    Glyph(c, music ? MusicNote(p, 108) : Speaker({p.x + 4, p.y}, 108));
    if (!on) {
      // The slash comes after the glyph so that it crosses it, and the wider white copy comes
      // before the red one to form its outline.
      const Sdf slash = SlashShape(p, 108);
      c.Fill(Offset(slash, 5), color::kWhite);
      c.Fill(slash, color::kRedDark);
    }
  });
}

// The parking sensor: the back of a bus with the sensor's sound waves behind it.
Sdf SensorGlyph(P c, float s) {
  // The bus is moved left to make room for the waves: it begins 0.40 s left of `c`, and the
  // outermost wave reaches about as far to the right.
  const P rear{c.x - 0.18f * s, c.y};
  Sdf g = RoundBox(rear, 0.22f * s, 0.34f * s, 0.06f * s);
  // The rear window is a hole, so the face colour shows through it.
  g = Subtract(g, RoundBox({rear.x, rear.y - 0.12f * s}, 0.15f * s, 0.12f * s, 0.03f * s));
  for (int i = 0; i < 3; ++i) {
    // The radii are 0.16, 0.29 and 0.42 s. The arcs share a centre just inside the right edge of
    // the bus, and even the smallest one comes out beyond that edge.
    const float r = (0.16f + 0.13f * static_cast<float>(i)) * s;
    g = Union(g, Polyline(Arc({rear.x + 0.16f * s, c.y}, r, -40, 40, 12), 0.045f * s));
  }
  return g;
}

// A game controller with the short strokes of a rumble on each side.
Sdf RumbleGlyph(P c, float s) {
  Sdf pad = Union(Capsule({c.x - 0.22f * s, c.y}, {c.x + 0.22f * s, c.y}, 0.2f * s),
                  Union(Circle({c.x - 0.26f * s, c.y + 0.12f * s}, 0.15f * s), Circle({c.x + 0.26f * s, c.y + 0.12f * s}, 0.15f * s)));
  // This stroke and the next share the centre {-0.26 s, -0.02 s} and together cut a plus sign into
  // the left grip; the circle after them cuts a button into the right one.
  pad = Subtract(pad, Capsule({c.x - 0.34f * s, c.y - 0.02f * s}, {c.x - 0.18f * s, c.y - 0.02f * s}, 0.03f * s));
  pad = Subtract(pad, Capsule({c.x - 0.26f * s, c.y - 0.1f * s}, {c.x - 0.26f * s, c.y + 0.06f * s}, 0.03f * s));
  pad = Subtract(pad, Circle({c.x + 0.26f * s, c.y - 0.02f * s}, 0.045f * s));
  // `side` mirrors the strokes. They start 0.5 s from the centre, clear of the pad, which ends at
  // 0.42 s, and lean outward towards the middle height.
  for (const float side : {-1.0f, 1.0f}) {
    pad = Union(pad, Capsule({c.x + side * 0.5f * s, c.y - 0.22f * s}, {c.x + side * 0.56f * s, c.y - 0.12f * s}, 0.03f * s));
    pad = Union(pad, Capsule({c.x + side * 0.5f * s, c.y + 0.22f * s}, {c.x + side * 0.56f * s, c.y + 0.12f * s}, 0.03f * s));
  }
  return pad;
}

// Switch faces of the pause popup's extra choices, in the look of the sound switches.
Canvas ChoiceFace(bool sensor, bool on) {
  // Apart from colours and icons this follows SwitchFace, including the grey off state and the
  // slash. Change the two together if the switches are to keep one look.
  const ButtonColors colors = on ? (sensor ? YellowButton() : Purple()) : GreyButton();
  return Face(250, 140, colors, 56, {125, 52}, [sensor, on](Canvas& c, P p) {
    Glyph(c, sensor ? SensorGlyph(p, 108) : RumbleGlyph(p, 112));
    if (!on) {
      const Sdf slash = SlashShape(p, 108);
      c.Fill(Offset(slash, 5), color::kWhite);
      c.Fill(slash, color::kRedDark);
    }
  });
}

// The round - and + buttons of the controls' size and opacity.
Canvas StepButton(bool plus) {
  // The sign's centre is 2 units above the middle of the face. The lambda's lengths are pixels on
  // a 128 x 128 canvas, so each bar is 52 long plus its round ends.
  return Face(64, 64, BlueButton(), 32, {32, 30}, [plus](Canvas& c, P p) {
    Sdf sign = Capsule({p.x - 26, p.y}, {p.x + 26, p.y}, 7);
    if (plus) sign = Union(sign, Capsule({p.x, p.y - 26}, {p.x, p.y + 26}, 7));
    Glyph(c, sign);
  });
}

// Link tiles: 160 x 132, icon above the caption.
template <class DrawIcon>
Canvas Tile(const ButtonColors& colors, DrawIcon draw) {
  // The canvas is 320 x 264 and the icon's centre is at {160, 100}, which leaves the lower part
  // free for the caption.
  return Face(160, 132, colors, 48, {80, 50}, draw);
}

// Wide play-services buttons: 480 x 116, icon on the left, caption to its right.
template <class DrawIcon>
Canvas WideButton(const ButtonColors& colors, DrawIcon draw) {
  // The canvas is 960 x 232 and the icon's centre is at {128, 112}.
  return Face(480, 116, colors, 60, {64, 56}, draw);
}

Canvas YoutubeTile() {
  return Tile(YoutubeRed(), [](Canvas& c, P p) {
    const Sdf screen = RoundBox(p, 62, 44, 20);
    Glyph(c, screen);
    c.Fill(PlayTriangle({p.x + 4, p.y}, 52), color::kRedDark);
  });
}

Canvas FacebookTile() {
  return Tile(FacebookBlue(), [](Canvas& c, P p) {
    const Sdf square = RoundBox(p, 50, 50, 16);
    Glyph(c, square);
    c.Fill(FacebookF({p.x + 6, p.y + 4}, 90), color::kBlueDark);
  });
}

Canvas ReviewTile() {
  return Tile(YellowButton(), [](Canvas& c, P p) { Glyph(c, Offset(StarShape(p, 58, 27), -3)); });
}

Canvas HelpTile() {
  return Tile(GreenButton(), [](Canvas& c, P p) {
    Glyph(c, Circle(p, 50));
    c.Fill(QuestionMark(p, 84), color::kGreenDark);
  });
}

Canvas ShareTile() {
  return Tile({color::kOrange, color::kOrangeDark}, [](Canvas& c, P p) { Glyph(c, ShareGlyph(p, 104)); });
}

Canvas RewardButton() {
  // Unlike the other link pictures this one is wide, so it calls Face directly and places the icon
  // on the left at mid height.
  return Face(337, 132, Purple(), 48, {62, 66}, [](Canvas& c, P p) {
    Glyph(c, GiftShape(p, 100));
    c.Fill(GiftRibbon(p, 100), Hex(0xffd23f));
  });
}

Canvas PrivacyButton() {
  return Face(200, 64, Slate(), 30, {36, 31}, [](Canvas& c, P p) {
    const Sdf shield = ShieldShape(p, 70);
    Glyph(c, shield);
    // The tick takes the lower colour of the face, so it looks cut out of the white shield.
    c.Fill(TickShape({p.x, p.y - 2}, 34, 5), Slate().bottom);
  });
}

Canvas AchieveButton() {
  return WideButton({color::kYellow, color::kOrangeDark}, [](Canvas& c, P p) { Glyph(c, Trophy(p, 120)); });
}

Canvas LeaderButton() {
  return WideButton(BlueButton(), [](Canvas& c, P p) { Glyph(c, Podium(p, 120)); });
}

Canvas SignButton(bool signIn) {
  return WideButton(signIn ? GreenButton() : RedButton(), [signIn](Canvas& c, P p) {
    Glyph(c, Person({p.x - 18, p.y}, 110));
    // Both arrows cover the same stretch, from p.x + 4 to p.x + 56. Signing in starts at the left
    // end and points right; signing out starts at the right end and points left.
    if (signIn) Glyph(c, Arrow({p.x + 4, p.y + 18}, 52, 1, 7));
    else Glyph(c, Arrow({p.x + 56, p.y + 18}, 52, -1, 7));
  });
}

// ---- Popup buttons and pictures ------------------------------------------------------

Canvas YesNoButton(bool yes) {
  // The icon is centred across the face, as no room is kept for a caption.
  return Face(220, 92, yes ? GreenButton() : RedButton(), 44, {110, 44}, [yes](Canvas& c, P p) {
    Glyph(c, yes ? TickShape(p, 76, 10) : CrossShape(p, 62, 10));
  });
}

Canvas MoreButton() {
  return Face(196, 92, BlueButton(), 44, {42, 44}, [](Canvas& c, P p) { Glyph(c, GridGlyph(p, 60)); });
}

Canvas GoldPile() {
  Canvas c(340, 272);
  // The coins are listed row by row from the bottom: three, two, one. They are drawn in this
  // order, so an upper coin covers those below it where they overlap.
  const P coins[] = {{96, 196}, {176, 204}, {256, 192}, {136, 142}, {216, 146}, {176, 92}};
  for (const P& p : coins) DrawCoin(c, p, 58);
  // Sparkles.
  for (const P& p : {P{60, 70}, P{290, 80}, P{300, 150}}) c.Fill(StarShape(p, 16, 5), Hex(0xffffff, 0.95f));
  return c;
}

Canvas GiftTitle() {
  Canvas c(600, 460);
  const P centre{300, 250};
  const float s = 380;
  // Same proportions as GiftShape, but box and lid are separate shapes so that each gets its own
  // gradient. With s = 380 the box spans y 204 to 417 and the lid 151 to 227; the lid is filled
  // later and covers the overlap.
  const Sdf box = RoundBox({centre.x, centre.y + 0.16f * s}, 0.36f * s, 0.28f * s, 0.05f * s);
  const Sdf lid = RoundBox({centre.x, centre.y - 0.16f * s}, 0.42f * s, 0.1f * s, 0.04f * s);
  c.Shadow(Union(box, lid), 0, 10, 14, 0.35f);
  c.Fill(box, VerticalGradient(centre.y - 0.1f * s, Hex(0xff7b8a), centre.y + 0.44f * s, color::kRedDark));
  c.Fill(lid, VerticalGradient(centre.y - 0.26f * s, Hex(0xff8f9c), centre.y - 0.06f * s, Hex(0xe03a50)));
  const Sdf bow = Union(Ring(Circle({centre.x - 0.14f * s, centre.y - 0.36f * s}, 0.1f * s), 0.04f * s),
                        Ring(Circle({centre.x + 0.14f * s, centre.y - 0.36f * s}, 0.1f * s), 0.04f * s));
  c.Fill(bow, color::kYellow);
  // Filled after the bow, so the upright band runs over the place where the two loops meet.
  c.Fill(GiftRibbon(centre, s), VerticalGradient(centre.y - 0.3f * s, Hex(0xfff27a), centre.y + 0.45f * s, color::kYellowDark));
  // The rim follows the union of box and lid, so no line appears where they overlap.
  c.Fill(Ring(Offset(Union(box, lid), -3), 3), Hex(0xffffff, 0.7f));
  for (const P& p : {P{80, 110}, P{520, 90}, P{540, 300}, P{64, 330}}) {
    c.Fill(StarShape(p, 30, 10), color::kYellow);
  }
  return c;
}

Canvas TrophyBig() {
  Canvas c(400, 340);
  const P centre{200, 168};
  // With s = 300 the cup spans y 33 to 318 on the 340 high canvas, which leaves little room for a
  // larger size or a deeper shadow.
  const Sdf cup = Trophy(centre, 300);
  c.Shadow(cup, 0, 8, 12, 0.35f);
  c.Fill(cup, VerticalGradient(centre.y - 140, Hex(0xfff27a), centre.y + 150, color::kYellowDark));
  c.Fill(Ring(Offset(cup, -3), 3), Hex(0xffffff, 0.8f));
  c.Fill(StarShape({centre.x, centre.y - 50}, 44, 20), Hex(0xffffff, 0.9f));
  for (const P& p : {P{60, 60}, P{340, 80}, P{350, 250}}) c.Fill(StarShape(p, 20, 7), color::kYellow);
  return c;
}

// Appends 14 pictures for one set. The drawings are the same in every set and only the path
// differs. The lambdas fix the flags, since a picture's draw function takes only the canvas-free
// call with no arguments.
void AddLanguageSet(std::vector<Picture>& out, const std::string& set) {
  const std::string base = "04_language/" + set;
  // The first flag picks the music note over the speaker, the second the on state.
  out.push_back({base + "/option/pause_btn_bgm_on", [] { return SwitchFace(true, true); }});
  out.push_back({base + "/option/pause_btn_bgm_off", [] { return SwitchFace(true, false); }});
  out.push_back({base + "/option/pause_btn_effect_on", [] { return SwitchFace(false, true); }});
  out.push_back({base + "/option/pause_btn_effect_off", [] { return SwitchFace(false, false); }});
  out.push_back({base + "/option/slide_connect_youtube", YoutubeTile});
  out.push_back({base + "/option/slide_connect_facebook", FacebookTile});
  out.push_back({base + "/option/slide_help", HelpTile});
  out.push_back({base + "/option/slide_review", ReviewTile});
  out.push_back({base + "/option/slide_reward", RewardButton});
  out.push_back({base + "/option/slide_share", ShareTile});
  out.push_back({base + "/side/slide_achieve", AchieveButton});
  out.push_back({base + "/side/slide_leader", LeaderButton});
  out.push_back({base + "/side/slide_signin", [] { return SignButton(true); }});
  out.push_back({base + "/side/slide_signout", [] { return SignButton(false); }});
}

std::vector<Picture> MakeOptionPictures() {
  std::vector<Picture> pictures = {
      {"05_option/side_panel_full", [] { return SidePanel(620, 720, 2); }},
      {"05_option/side_panel", [] { return SidePanel(320, 400, 1); }, {70, 80, 80, 150}},
      {"05_option/tab_option", [] { return Tab(0); }},
      {"05_option/tab_center", [] { return Tab(1); }},
      {"05_option/btn_privacy", PrivacyButton},
      {"05_option/btn_yes", [] { return YesNoButton(true); }},
      {"05_option/btn_no", [] { return YesNoButton(false); }},
      {"05_option/btn_more", MoreButton},
      {"05_option/switch_sensor_on", [] { return ChoiceFace(true, true); }},
      {"05_option/switch_sensor_off", [] { return ChoiceFace(true, false); }},
      {"05_option/switch_rumble_on", [] { return ChoiceFace(false, true); }},
      {"05_option/switch_rumble_off", [] { return ChoiceFace(false, false); }},
      {"05_option/btn_step_minus", [] { return StepButton(false); }},
      {"05_option/btn_step_plus", [] { return StepButton(true); }},
      {"05_option/gold_pile", GoldPile},
      {"05_option/gift_title", GiftTitle},
      {"05_option/trophy_big", TrophyBig},
  };
  // Each pass adds 14 entries to the 17 above, so the finished list holds 59.
  for (const char* set : {"ko", "ja", "en"}) AddLanguageSet(pictures, set);
  return pictures;
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the reference stays
// valid and later calls return the same list. Its entries hold functions, so building it draws
// nothing.
const std::vector<Picture>& OptionPictures() {
  static const std::vector<Picture> pictures = MakeOptionPictures();
  return pictures;
}

}  // namespace uiart
