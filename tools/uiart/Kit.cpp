/*
 * Draws the shapes that the picture tables combine into finished images, using signed-distance
 * shapes filled in layers on a canvas. The faces take their size from the canvas, while stars,
 * coins, locks and icon strokes scale from a centre and a size given by the caller. Later fills
 * cover earlier ones, so each drawing goes from shadow to body to highlights and rim, and
 * reordering the calls changes the picture. Y grows downwards throughout. The shape functions only
 * return a shape; the caller picks the paint.
 */
#include "Kit.h"

#include <cmath>

namespace uiart {

using namespace dm::paint;

namespace color {
const Rgba kSkyTop = Hex(0x5cc3ff), kSkyBottom = Hex(0x2f86e6);
const Rgba kNavyTop = Hex(0x2a3f66, 0.92f), kNavyBottom = Hex(0x142035, 0.92f);
const Rgba kCream = Hex(0xfff7e6);
const Rgba kWhite = Hex(0xffffff), kInk = Hex(0x1b2433), kShade = Hex(0x000000, 0.18f);
const Rgba kYellow = Hex(0xffd23f), kYellowDark = Hex(0xe8960c);
const Rgba kGreen = Hex(0x6ee05a), kGreenDark = Hex(0x2f9f2c);
const Rgba kRed = Hex(0xff6470), kRedDark = Hex(0xc9243a);
const Rgba kBlue = Hex(0x53a8ff), kBlueDark = Hex(0x1a5fd0);
const Rgba kGrey = Hex(0xb8c0cc), kGreyDark = Hex(0x6f7889);
const Rgba kOrange = Hex(0xffa53d), kOrangeDark = Hex(0xd9620f);
}  // namespace color

// These read the palette when called, so a caller does not copy a colour before this file's
// globals are set.
ButtonColors YellowButton() { return {color::kYellow, color::kYellowDark}; }
ButtonColors GreenButton() { return {color::kGreen, color::kGreenDark}; }
ButtonColors RedButton() { return {color::kRed, color::kRedDark}; }
ButtonColors BlueButton() { return {color::kBlue, color::kBlueDark}; }
ButtonColors GreyButton() { return {color::kGrey, color::kGreyDark}; }

void PanelFace(Canvas& c, float radius, float paperInset) {
  const float w = c.width() * 0.5f, h = c.height() * 0.5f;
  // The margins of 10 at the sides and 12 above and below leave room for the shadow, which would
  // otherwise be cut off at the canvas edge.
  const Sdf body = RoundBox({w, h}, w - 10, h - 12, radius);
  c.Shadow(body, 0, 8, 12, 0.4f);
  c.Fill(body, VerticalGradient(12, color::kSkyTop, c.height() - 12.0f, color::kSkyBottom));
  c.Fill(Ring(Offset(body, -4.0f), 4.0f), color::kWhite);
  if (paperInset > 0) {
    // Moving the centre down by a quarter of the inset and shortening the half height by 1.25
    // insets leaves one inset at the sides and bottom but 1.5 at the top. With an inset of 22 on a
    // 256 canvas the paper runs from y 45 to 222 inside a body from 12 to 244.
    const Sdf paper = RoundBox({w, h + paperInset * 0.25f}, w - 10 - paperInset, h - 12 - paperInset * 1.25f,
                               std::max(4.0f, radius - paperInset * 0.6f));
    c.Fill(Offset(paper, 0), color::kCream);
    c.Fill(Ring(Offset(paper, -1.5f), 1.5f), Hex(0x000000, 0.08f));
  }
}

void ButtonFace(Canvas& c, const ButtonColors& colors, float radius) {
  const float w = c.width() * 0.5f, h = c.height() * 0.5f;
  // The lip is the strip of darker base left showing under the face: on a 128 high canvas 8.96,
  // with the face from y 6 to 113 and the base down to 122. The floor of 4 keeps it visible on
  // canvases lower than about 57.
  const float lip = std::max(4.0f, c.height() * 0.07f);
  const Sdf base = RoundBox({w, h + lip * 0.5f}, w - 6, h - 6 - lip * 0.5f, radius);
  const Sdf face = RoundBox({w, h - lip * 0.5f}, w - 6, h - 6 - lip * 0.5f, radius);
  c.Shadow(base, 0, 4, 6, 0.35f);
  c.Fill(base, colors.bottom);
  c.Fill(face, VerticalGradient(6, colors.top, c.height() - lip - 6, Mix(colors.top, colors.bottom, 0.55f)));
  // Gloss on the upper half.
  const Sdf gloss = RoundBox({w, h * 0.62f}, w - 16, h * 0.28f, std::max(2.0f, radius * 0.6f));
  c.Fill(gloss, Hex(0xffffff, 0.22f));
  c.Fill(Ring(Offset(face, -2.5f), 2.5f), Hex(0xffffff, 0.85f));
}

void RoundButtonFace(Canvas& c, const ButtonColors& colors) {
  // The smaller half size is used, so the button stays a circle on a canvas that is not square.
  // Base and face share a radius but sit 5 apart, which leaves a dark crescent below.
  const float w = c.width() * 0.5f, h = c.height() * 0.5f, r = std::min(w, h) - 6;
  const Sdf base = Circle({w, h + 3}, r - 2);
  const Sdf face = Circle({w, h - 2}, r - 2);
  c.Shadow(base, 0, 4, 6, 0.35f);
  c.Fill(base, colors.bottom);
  c.Fill(face, VerticalGradient(h - r, colors.top, h + r, Mix(colors.top, colors.bottom, 0.55f)));
  c.Fill(Ring(Offset(face, -2.5f), 2.5f), Hex(0xffffff, 0.9f));
}

Sdf StarShape(P c, float outer, float inner) {
  std::vector<P> pts;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, starting at -90, which is straight up because y grows
    // downwards. Even corners lie on the outer radius and odd ones on the inner, giving five
    // points.
    const float a = (-90.0f + i * 36.0f) * 3.14159265f / 180.0f;
    const float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(pts);
}

void DrawStar(Canvas& c, P centre, float outer, bool lit) {
  // Every measure is a fraction of the outer radius, so the same star works at 70 for a popup and
  // at 23 on a stage tile.
  const Sdf star = StarShape(centre, outer, outer * 0.48f);
  const Sdf rounded = Offset(star, -outer * 0.04f);
  c.Shadow(rounded, 0, outer * 0.06f, outer * 0.08f, 0.35f);
  if (lit) {
    c.Fill(rounded, VerticalGradient(centre.y - outer, Hex(0xfff27a), centre.y + outer, color::kYellowDark));
    c.Fill(StarShape({centre.x - outer * 0.08f, centre.y - outer * 0.12f}, outer * 0.45f, outer * 0.2f),
           Hex(0xffffff, 0.35f));
  } else {
    c.Fill(rounded, VerticalGradient(centre.y - outer, Hex(0x9aa6b8), centre.y + outer, Hex(0x5e6a7d)));
  }
  c.Fill(Ring(Offset(rounded, -outer * 0.035f), outer * 0.035f), Hex(0xffffff, 0.9f));
}

void DrawCoin(Canvas& c, P centre, float r) {
  c.Shadow(Circle(centre, r), 0, r * 0.08f, r * 0.1f, 0.35f);
  c.Fill(Circle(centre, r), VerticalGradient(centre.y - r, Hex(0xffe066), centre.y + r, Hex(0xe08a00)));
  c.Fill(Ring(Circle(centre, r * 0.72f), r * 0.06f), Hex(0xb86a00, 0.55f));
  c.Fill(RoundBox(centre, r * 0.12f, r * 0.42f, r * 0.1f), Hex(0xfff4c0));
  c.Fill(Ring(Circle(centre, r - r * 0.05f), r * 0.05f), Hex(0xffffff, 0.8f));
}

void DrawLock(Canvas& c, P centre, float size, const Rgba& body) {
  const float s = size / 100.0f;
  const Sdf shackle = Ring(RoundBox({centre.x, centre.y - 18 * s}, 24 * s, 30 * s, 24 * s), 7 * s);
  const Sdf box = RoundBox({centre.x, centre.y + 18 * s}, 36 * s, 30 * s, 9 * s);
  c.Shadow(Union(shackle, box), 0, 3 * s, 4 * s, 0.35f);
  // The shackle is cut off where the body begins, using a box 4 units wider on each side, so no
  // grey shows past the body's rounded corners. The shadow above takes the uncut union, so both
  // parts cast a single one.
  c.Fill(Subtract(shackle, RoundBox({centre.x, centre.y + 18 * s}, 40 * s, 30 * s, 9 * s)), color::kGrey);
  c.Fill(box, VerticalGradient(centre.y - 12 * s, body, centre.y + 48 * s, Mix(body, color::kInk, 0.35f)));
  c.Fill(Circle({centre.x, centre.y + 13 * s}, 7 * s), color::kInk);
  c.Fill(Capsule({centre.x, centre.y + 14 * s}, {centre.x, centre.y + 30 * s}, 3.5f * s), color::kInk);
}

Sdf TickShape(P c, float s, float w) {
  // Size 60 gives a short stroke 20 down to the low corner, then a long one rising to 22 above the
  // centre.
  return Polyline({{c.x - s * 0.45f, c.y}, {c.x - s * 0.12f, c.y + s * 0.33f}, {c.x + s * 0.48f, c.y - s * 0.36f}}, w);
}

Sdf CrossShape(P c, float s, float w) {
  return Union(Capsule({c.x - s * 0.4f, c.y - s * 0.4f}, {c.x + s * 0.4f, c.y + s * 0.4f}, w),
               Capsule({c.x + s * 0.4f, c.y - s * 0.4f}, {c.x - s * 0.4f, c.y + s * 0.4f}, w));
}

Sdf ChevronLeft(P c, float s, float w) {
  return Polyline({{c.x + s * 0.25f, c.y - s * 0.45f}, {c.x - s * 0.25f, c.y}, {c.x + s * 0.25f, c.y + s * 0.45f}}, w);
}

Sdf PlayTriangle(P c, float s) {
  // The negative offset pulls the edges in by 5% of the size, so the drawn triangle is slightly
  // smaller than its corners suggest.
  return Offset(Polygon({{c.x - s * 0.35f, c.y - s * 0.45f}, {c.x + s * 0.5f, c.y}, {c.x - s * 0.35f, c.y + s * 0.45f}}),
                -s * 0.05f);
}

}  // namespace uiart
