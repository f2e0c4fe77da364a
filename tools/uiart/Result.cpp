// Pictures of the result and pause popups: title ribbons, the popup panels and boards, the
// reward road with its bus, tyres and presents, the race cards, and the pause popup's
// control-layout tiles (its sound switches are the option popup's pictures). Pictures shown at their native size (ribbons, the continue tag, the
// video button) are drawn at their canvas size; the rest at twice it.
#include <cmath>
#include <string>

#include "Kit.h"
#include "UiArt.h"

namespace uiart {

using namespace dm::paint;

namespace {

constexpr float kPi = 3.14159265f;

// A ribbon banner with folded tails, for the popup titles.
Canvas Ribbon(Rgba top, Rgba bottom, Rgba tail) {
  Canvas c(440, 100);
  const float w = 440, h = 100;
  const Sdf left = Polygon({{6, 34}, {70, 34}, {70, 88}, {6, 88}, {26, 61}});
  const Sdf right = Polygon({{w - 6, 34}, {w - 70, 34}, {w - 70, 88}, {w - 6, 88}, {w - 26, 61}});
  c.Shadow(Union(left, right), 0, 3, 4, 0.3f);
  c.Fill(left, tail);
  c.Fill(right, tail);
  const Sdf band = RoundBox({w * 0.5f, 46}, 172, 36, 14);
  c.Shadow(band, 0, 4, 6, 0.35f);
  c.Fill(band, VerticalGradient(10, top, 82, bottom));
  c.Fill(RoundBox({w * 0.5f, 30}, 160, 12, 8), Hex(0xffffff, 0.22f));
  c.Fill(Ring(Offset(band, -3.0f), 3.0f), Hex(0xffffff, 0.85f));
  (void)h;
  return c;
}

// A popup panel like the shared one, in other colours.
Canvas Panel(Rgba top, Rgba bottom) {
  Canvas c(256, 256);
  const float w = 128, h = 128;
  const Sdf body = RoundBox({w, h}, w - 10, h - 12, 44);
  c.Shadow(body, 0, 8, 12, 0.4f);
  c.Fill(body, VerticalGradient(12, top, 244, bottom));
  c.Fill(Ring(Offset(body, -4.0f), 4.0f), color::kWhite);
  return c;
}

// The inner board of the popup (flat, so the road's end caps can match it).
Canvas Board(Rgba fill, Rgba rim) {
  Canvas c(128, 128);
  const Sdf box = RoundBox({64, 64}, 58, 58, 26);
  c.Fill(Offset(box, 2.0f), Hex(0x000000, 0.12f));
  c.Fill(box, fill);
  c.Fill(Ring(Offset(box, -2.0f), 2.0f), rim);
  return c;
}

Canvas Card(Rgba rim) {
  Canvas c(128, 128);
  const Sdf box = RoundBox({64, 64}, 58, 58, 24);
  c.Shadow(box, 0, 4, 6, 0.35f);
  c.Fill(box, color::kCream);
  c.Fill(Ring(Offset(box, -4.0f), 4.0f), rim);
  return c;
}

Canvas ContinueTag(int width) {
  Canvas c(width, 46);
  const float half = width * 0.5f;
  const Sdf tag = RoundBox({half, 22}, half - 5, 18, 18);
  c.Shadow(tag, 0, 2, 3, 0.35f);
  c.Fill(tag, VerticalGradient(4, color::kOrange, 40, color::kOrangeDark));
  c.Fill(Ring(Offset(tag, -2.0f), 2.0f), Hex(0xffffff, 0.9f));
  return c;
}

// The rewarded-video button: a screen with a play mark and a coin.
Canvas VideoButton(bool continueOffer) {
  Canvas c(200, 90);
  ButtonFace(c, continueOffer ? GreenButton() : BlueButton(), 34);
  const Sdf screen = RoundBox({70, 42}, 40, 26, 8);
  c.Fill(screen, Hex(0x15324f));
  c.Fill(PlayTriangle({72, 42}, 34), color::kWhite);
  DrawCoin(c, {150, 42}, 22);
  return c;
}

Canvas RoadTile() {
  Canvas c(80, 60);
  c.Fill(RoundBox({40, 30}, 42, 30, 0), VerticalGradient(0, Hex(0x5d6675), 60, Hex(0x464d59)));
  c.Fill(RoundBox({40, 4}, 42, 4, 0), Hex(0xc8ced8));
  c.Fill(RoundBox({20, 32}, 12, 3, 3), Hex(0xffffff, 0.9f));
  return c;
}

// The bus from the side, facing right (+x), without its wheels (the tyres turn on their own).
Canvas RoadBus() {
  Canvas c(260, 160);
  const Sdf body = RoundBox({130, 74}, 120, 56, 20);
  c.Shadow(body, 0, 6, 6, 0.35f);
  c.Fill(body, VerticalGradient(18, color::kYellow, 130, color::kYellowDark));
  // Windows and the windscreen.
  for (int i = 0; i < 4; ++i) {
    c.Fill(RoundBox({34.0f + i * 44.0f, 58}, 17, 20, 6), VerticalGradient(38, Hex(0xbfe9ff), 78, Hex(0x5aa9e6)));
  }
  c.Fill(RoundBox({222, 62}, 22, 26, 8), VerticalGradient(36, Hex(0xbfe9ff), 88, Hex(0x5aa9e6)));
  c.Fill(RoundBox({124, 100}, 112, 6, 3), Hex(0xff7a3d));
  c.Fill(Circle({246, 108}, 6), Hex(0xfff6c8));
  // Wheel wells where the tyres stand.
  for (float x : {54.0f, 210.0f}) c.Fill(Circle({x, 140}, 34), Hex(0x2a2f38));
  c.Fill(Ring(Offset(body, -2.5f), 2.5f), Hex(0xffffff, 0.7f));
  return c;
}

Canvas RoadTire() {
  Canvas c(60, 60);
  c.Fill(Circle({30, 30}, 28), Hex(0x1e2229));
  c.Fill(Circle({30, 30}, 15), Hex(0xc9ced6));
  for (int i = 0; i < 5; ++i) {
    const float a = i * 2.0f * kPi / 5.0f;
    c.Fill(Capsule({30, 30}, {30 + 13 * std::cos(a), 30 + 13 * std::sin(a)}, 2.5f), Hex(0x6f7889));
  }
  c.Fill(Circle({30, 30}, 4), Hex(0x3a404a));
  return c;
}

Canvas ShieldIcon() {
  Canvas c(88, 88);
  const Sdf shield =
      Polygon({{44, 6}, {78, 18}, {74, 50}, {60, 70}, {44, 82}, {28, 70}, {14, 50}, {10, 18}});
  c.Shadow(shield, 0, 3, 4, 0.35f);
  c.Fill(shield, VerticalGradient(6, Hex(0x7cc8ff), 82, color::kBlueDark));
  c.Fill(Ring(Offset(shield, -3.0f), 3.0f), color::kWhite);
  c.Fill(StarShape({44, 42}, 18, 8), Hex(0xffffff, 0.9f));
  return c;
}

Canvas Medal() {
  Canvas c(88, 88);
  DrawCoin(c, {44, 44}, 38);
  c.Fill(StarShape({44, 46}, 20, 9), Hex(0xfff4c0));
  return c;
}

Canvas ShareButton() {
  Canvas c(136, 136);
  RoundButtonFace(c, BlueButton());
  const P a{50, 66}, b{88, 46}, d{88, 88};
  c.Fill(Union(Capsule(a, b, 4), Capsule(a, d, 4)), color::kWhite);
  for (const P& p : {a, b, d}) c.Fill(Circle(p, 10), color::kWhite);
  return c;
}

Canvas TimesSign() {
  Canvas c(80, 80);
  c.Fill(CrossShape({40, 40}, 56, 11), Hex(0x1f6b1d, 0.6f));
  c.Fill(CrossShape({40, 38}, 56, 8), color::kWhite);
  return c;
}

Canvas RetryIcon() {
  Canvas c(88, 88);
  c.Fill(Polyline(Arc({44, 46}, 26, -60, 220, 28), 6), color::kWhite);
  c.Fill(Polygon({{60, 6}, {76, 26}, {52, 30}}), color::kWhite);
  return c;
}

Canvas NextIcon() {
  Canvas c(80, 80);
  c.Fill(PlayTriangle({44, 40}, 60), Hex(0x5a3300));
  return c;
}

Canvas CoinStack() {
  Canvas c(240, 180);
  for (int i = 0; i < 4; ++i) {
    const float y = 140.0f - i * 18.0f;
    c.Fill(RoundBox({96, y}, 56, 14, 14), VerticalGradient(y - 14, Hex(0xffe066), y + 14, Hex(0xd98a00)));
    c.Fill(Ring(RoundBox({96, y}, 56, 14, 14), 1.5f), Hex(0xb86a00, 0.7f));
  }
  DrawCoin(c, {160, 74}, 52);
  DrawStar(c, {62, 46}, 26, true);
  return c;
}

Canvas ControlTile() {
  Canvas c(400, 260);
  const Sdf tile = RoundBox({200, 128}, 188, 118, 36);
  c.Shadow(tile, 0, 6, 8, 0.3f);
  c.Fill(tile, VerticalGradient(10, Hex(0xeaf6ff), 246, Hex(0xc9e4fb)));
  c.Fill(Ring(Offset(tile, -3.0f), 3.0f), Hex(0x7fb4e6));
  return c;
}

Canvas ControlSelected() {
  Canvas c(400, 260);
  const Sdf tile = RoundBox({200, 128}, 188, 118, 36);
  c.Fill(Ring(Offset(tile, -5.0f), 7.0f), color::kGreen);
  c.Fill(Circle({356, 40}, 30), color::kGreenDark);
  c.Fill(Circle({356, 38}, 28), color::kGreen);
  c.Fill(TickShape({356, 38}, 34, 6), color::kWhite);
  return c;
}

// A little phone screen with the wheel on one side and the pedals on the other.
Canvas ControlLayout(bool mirrored) {
  Canvas c(340, 200);
  const Sdf screen = RoundBox({170, 100}, 160, 90, 22);
  c.Fill(screen, VerticalGradient(10, Hex(0x8fd0ff), 190, Hex(0x5b9bd6)));
  c.Fill(RoundBox({170, 150}, 160, 40, 22), Hex(0x4e5866, 0.55f));
  c.Fill(Ring(Offset(screen, -3.0f), 3.0f), Hex(0x1b2433));
  // As on the in-game screen: pedals bottom left and wheel bottom right, or mirrored.
  const float wheelX = mirrored ? 82.0f : 258.0f;
  const float pedalX = mirrored ? 250.0f : 70.0f;
  c.Fill(Ring(Circle({wheelX, 112}, 44), 9), Hex(0x222833));
  c.Fill(Capsule({wheelX - 40, 112}, {wheelX + 40, 112}, 7), Hex(0x222833));
  c.Fill(Capsule({wheelX, 112}, {wheelX, 152}, 7), Hex(0x222833));
  c.Fill(RoundBox({pedalX - 22, 128}, 16, 30, 6), color::kRed);
  c.Fill(RoundBox({pedalX + 22, 120}, 16, 38, 6), color::kGreen);
  return c;
}

// The same phone with the pedals bottom left and two steering buttons bottom right.
Canvas SteerButtonLayout() {
  Canvas c(340, 200);
  const Sdf screen = RoundBox({170, 100}, 160, 90, 22);
  c.Fill(screen, VerticalGradient(10, Hex(0x8fd0ff), 190, Hex(0x5b9bd6)));
  c.Fill(RoundBox({170, 150}, 160, 40, 22), Hex(0x4e5866, 0.55f));
  c.Fill(Ring(Offset(screen, -3.0f), 3.0f), Hex(0x1b2433));
  for (const float side : {-1.0f, 1.0f}) {
    const P centre{side < 0.0f ? 218.0f : 282.0f, 128.0f};
    c.Fill(Circle(centre, 24), Hex(0x222833));
    // An arrow pointing its way.
    c.Fill(Polygon({{centre.x + side * 13, centre.y}, {centre.x - side * 7, centre.y - 12}, {centre.x - side * 7, centre.y + 12}}),
           color::kWhite);
  }
  c.Fill(RoundBox({48, 128}, 16, 30, 6), color::kRed);
  c.Fill(RoundBox({92, 120}, 16, 38, 6), color::kGreen);
  return c;
}

std::vector<Picture> MakePictures() {
  std::vector<Picture> p = {
      {"01_ingame/result/result_text_clear", [] { return Ribbon(Hex(0xffd84a), Hex(0xf08a0c), Hex(0xc45f08)); }},
      {"01_ingame/result/result_text_fail", [] { return Ribbon(Hex(0xb79be0), Hex(0x7456b0), Hex(0x523a86)); }},
      {"01_ingame/result/result_text_result", [] { return Ribbon(Hex(0x6fd0ff), Hex(0x2f86e6), Hex(0x1a5fd0)); }},
      {"01_ingame/result/btn_result_continue_text", [] { return ContinueTag(170); }},
      {"01_ingame/result/btn_result_continue_text_kr", [] { return ContinueTag(170); }},
      // The Japanese caption is longer and stands at the button's left end.
      {"01_ingame/result/btn_result_continue_text_jp", [] { return ContinueTag(200); }},
      {"02_common/popup", [] { return Panel(color::kSkyTop, color::kSkyBottom); }, {96, 96, 96, 96}},
      {"02_common/popup_fail", [] { return Panel(Hex(0xa58ad6), Hex(0x6a4fa8)); }, {96, 96, 96, 96}},
      {"02_common/popup_board", [] { return Board(color::kCream, Hex(0xe7c98f)); }, {40, 40, 40, 40}},
      {"02_common/popup_board_fail", [] { return Board(Hex(0xf1ebfb), Hex(0xc3b2e4)); }, {40, 40, 40, 40}},
      {"04_result/card_winner", [] { return Card(color::kYellowDark); }, {40, 40, 40, 40}},
      {"04_result/card_player", [] { return Card(color::kBlue); }, {40, 40, 40, 40}},
      {"04_result/road_tile", RoadTile},
      {"04_result/road_bus", RoadBus},
      {"04_result/road_tire", RoadTire},
      {"04_result/marker_item", ShieldIcon},
      {"04_result/marker_challenge", Medal},
      {"04_result/btn_share", ShareButton},
      {"04_result/continue_x", TimesSign},
      {"04_result/icon_retry", RetryIcon},
      {"04_result/icon_next", NextIcon},
      {"04_result/multi_reward", CoinStack},
      {"04_result/control_tile", ControlTile},
      {"04_result/control_selected", ControlSelected},
      {"04_result/control_type1", [] { return ControlLayout(false); }},
      {"04_result/control_type2", [] { return ControlLayout(true); }},
      {"04_result/control_type3", SteerButtonLayout},
  };
  // The video button's picture per language (the button shows the same art in each).
  for (const char* suffix : {"ko", "en", "ja", "zh_hans", "zh_hant", "de", "it", "es", "fr", "id", "pt-br", "vi", "tr",
                             "th", "ru", "hi"}) {
    p.push_back({std::string("02_common/ad_continue/ad_continue_") + suffix, [] { return VideoButton(true); }});
  }
  return p;
}

}  // namespace

const std::vector<Picture>& ResultPictures() {
  static const std::vector<Picture> pictures = MakePictures();
  return pictures;
}

}  // namespace uiart
