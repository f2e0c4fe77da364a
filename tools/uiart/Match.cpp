// Pictures of the race pairing screen: the two player cards (blue for this player, red for
// the opponent), the burst with the versus sign between them and the magnifier that drifts
// over the opponent's card while the search runs.
#include <cmath>

#include "Kit.h"
#include "UiArt.h"

namespace uiart {

using namespace dm::paint;

namespace {

constexpr float kPi = 3.14159265f;

// A player card: shadow, cream paper, a thick coloured rim and a glossy header band.
Canvas PlayerCard(Rgba rimTop, Rgba rimBottom) {
  Canvas c(256, 256);
  const Sdf box = RoundBox({128, 128}, 118, 118, 40);
  c.Shadow(box, 0, 8, 12, 0.4f);
  c.Fill(box, VerticalGradient(10, rimTop, 246, rimBottom));
  const Sdf paper = RoundBox({128, 136}, 100, 96, 28);
  c.Fill(paper, color::kCream);
  c.Fill(RoundBox({128, 26}, 90, 8, 8), Hex(0xffffff, 0.3f));
  c.Fill(Ring(Offset(box, -3.0f), 3.0f), Hex(0xffffff, 0.9f));
  return c;
}

// A jagged burst with "VS" in white over a dark outline.
Canvas VersusSign() {
  Canvas c(260, 260);
  std::vector<P> burst;
  const int points = 14;
  for (int i = 0; i < points * 2; ++i) {
    const float a = kPi * 2.0f * static_cast<float>(i) / (points * 2.0f) - kPi / 2.0f;
    const float r = i % 2 == 0 ? 122.0f : 92.0f;
    burst.push_back({130 + r * std::cos(a), 130 + r * std::sin(a)});
  }
  const Sdf star = Polygon(burst);
  c.Shadow(star, 0, 6, 10, 0.4f);
  c.Fill(star, VerticalGradient(10, color::kYellow, 250, color::kOrangeDark));
  c.Fill(Ring(Offset(star, -3.0f), 3.0f), Hex(0xffffff, 0.85f));
  const Sdf v = Polyline({{62, 86}, {94, 172}, {126, 86}}, 13);
  std::vector<P> s;
  for (const P& p : Arc({178, 108}, 24, 350, 100, 16)) s.push_back(p);
  for (const P& p : Arc({174, 150}, 24, 280, 530, 16)) s.push_back(p);
  const Sdf letters = Union(v, Polyline(s, 12));
  c.Fill(Offset(letters, 6.0f), Hex(0x5a1e00, 0.9f));
  c.Fill(letters, color::kWhite);
  return c;
}

// A magnifier: glass with a shine, a white rim and a handle.
Canvas Magnifier() {
  Canvas c(160, 160);
  const Sdf handle = Capsule({100, 100}, {140, 140}, 12);
  const Sdf glass = Circle({66, 66}, 44);
  c.Shadow(Union(handle, glass), 0, 4, 6, 0.35f);
  c.Fill(handle, VerticalGradient(90, color::kOrange, 150, color::kOrangeDark));
  c.Fill(glass, Hex(0xbfe8ff, 0.85f));
  c.Fill(Ring(glass, 8), color::kWhite);
  c.Fill(Polyline(Arc({66, 66}, 28, 200, 260, 8), 5), Hex(0xffffff, 0.9f));
  return c;
}

}  // namespace

const std::vector<Picture>& MatchPictures() {
  static const std::vector<Picture> pictures = {
      {"05_match/card_me", [] { return PlayerCard(color::kBlue, color::kBlueDark); }, {60, 60, 60, 60}},
      {"05_match/card_rival", [] { return PlayerCard(color::kRed, color::kRedDark); }, {60, 60, 60, 60}},
      {"05_match/versus", VersusSign},
      {"05_match/searching", Magnifier},
  };
  return pictures;
}

}  // namespace uiart
