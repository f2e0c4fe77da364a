/*
 * Builds a letter's distance function from round-ended strokes that meet on their centre lines, so
 * the joints close without gaps.
 */
#include "Glyph.h"

#include <vector>

namespace dm::controlart {

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

Sdf Glyph(char letter, P c, float height, float s) {
  const float h = height * 0.5f - s;  // stroke centres stay inside the box
  // Needs s below 0.34 * height, or w turns negative; height 30 with s 3.2 gives h 11.8 and w 7.0.
  const float w = height * 0.34f - s;
  const P tl = c + P(-w, h), bl = c + P(-w, -h);
  const P tr = c + P(w, h), br = c + P(w, -h);
  switch (letter) {
    case 'P':
    case 'R': {
      // Stem and an upper bowl through the middle.
      const float bowlR = h * 0.5f;
      // One radius in from the right and top edges, so the half circle ends exactly on the top and
      // middle bars.
      const float bowlX = c.x + w - bowlR;
      const P bowlC(bowlX, c.y + h - bowlR);
      std::vector<Sdf> parts{Capsule(bl, tl, s), Capsule(tl, {bowlX, tl.y}, s),
                             Capsule({bl.x, c.y}, {bowlX, c.y}, s), ArcStroke(bowlC, bowlR, -kPi / 2.0f, kPi / 2.0f, s)};
      if (letter == 'R') parts.push_back(Capsule({bowlX - bowlR * 0.4f, c.y}, br, s));
      return Union(parts);
    }
    case 'N':
      return Union({Capsule(bl, tl, s), Capsule(tl, br, s), Capsule(br, tr, s)});
    case 'D': {
      // Less than h, which leaves a straight right side of 2 * (h - r) between the quarter arcs.
      const float r = h * 0.62f;
      const float x = c.x + w - r;
      return Union({Capsule(bl, tl, s), Capsule(tl, {x, tl.y}, s), Capsule(bl, {x, bl.y}, s),
                    Capsule({c.x + w, c.y + h - r}, {c.x + w, c.y - h + r}, s),
                    ArcStroke({x, c.y + h - r}, r, 0.0f, kPi / 2.0f, s), ArcStroke({x, c.y - h + r}, r, -kPi / 2.0f, 0.0f, s)});
    }
    case '^':
      return Union({Capsule(c + P(-w, -h * 0.2f), c + P(0.0f, h * 0.6f), s),
                    Capsule(c + P(w, -h * 0.2f), c + P(0.0f, h * 0.6f), s)});
    default:
      // Any other letter becomes a dot.
      return Circle(c, s);
  }
}

}  // namespace dm::controlart
