// Pictures every popup shares: panels, buttons, round buttons, stars, coins, the lock.
#include "Kit.h"
#include "UiArt.h"

namespace uiart {

namespace {

Canvas Panel() {
  Canvas c(256, 256);
  PanelFace(c, 44, 22);
  return c;
}

Canvas PanelPlain() {
  Canvas c(256, 256);
  // An inset of 0 skips the paper layer, so the sky gradient fills the panel right up to the white
  // rim.
  PanelFace(c, 44, 0);
  return c;
}

Canvas Button(ButtonColors colors) {
  Canvas c(320, 128);
  ButtonFace(c, colors, 46);
  return c;
}

Canvas RoundIcon(ButtonColors colors, int icon) {
  Canvas c(128, 128);
  RoundButtonFace(c, colors);
  // The face circle of RoundButtonFace sits 2 above the middle of the canvas, so on 128 x 128 the
  // icons centre on y 62, not 64.
  const P centre{64, 62};
  switch (icon) {
    case 0: c.Fill(CrossShape(centre, 56, 8), color::kWhite); break;
    case 1: c.Fill(ChevronLeft({60, 62}, 56, 8), color::kWhite); break;
    case 2: c.Fill(TickShape(centre, 60, 8), color::kWhite); break;
    // The triangle reaches 0.35 of its size to the left of its origin and 0.5 to the right, so its
    // visual middle lies about 4 left of the origin. Starting from x 66 brings that middle back
    // close to the button's centre. Any icon number other than 0, 1 or 2 ends up here.
    default: c.Fill(PlayTriangle({66, 62}, 56), color::kWhite); break;
  }
  return c;
}

Canvas Star(bool lit) {
  Canvas c(160, 160);
  // The top point rises the full 70 but the lower ones drop only 70 * cos 36 = 57, so y 84 leaves
  // 14 free above the star and about 19 below for its shadow.
  DrawStar(c, {80, 84}, 70, lit);
  return c;
}

Canvas Coin() {
  Canvas c(96, 96);
  DrawCoin(c, {48, 48}, 40);
  return c;
}

Canvas Lock() {
  Canvas c(112, 128);
  DrawLock(c, {56, 60}, 100, color::kOrange);
  return c;
}

// A dark rounded strip for counters (gold, lives).
Canvas Counter() {
  Canvas c(256, 80);
  const Sdf box = dm::paint::RoundBox({128, 40}, 120, 32, 30);
  c.Fill(box, dm::paint::Hex(0x0f1a2c, 0.55f));
  c.Fill(dm::paint::Ring(dm::paint::Offset(box, -1.5f), 1.5f), dm::paint::Hex(0xffffff, 0.5f));
  return c;
}

}  // namespace

const std::vector<Picture>& CommonPictures() {
  // Built once, on the first call, and kept until the program ends, so callers may hold the
  // reference. The entries store functions, so filling the table draws nothing.
  static const std::vector<Picture> pictures = {
      {"common/panel", Panel, {96, 96, 96, 96}},
      {"common/panel_plain", PanelPlain, {96, 96, 96, 96}},
      {"common/btn_yellow", [] { return Button(YellowButton()); }, {60, 60, 60, 60}},
      {"common/btn_green", [] { return Button(GreenButton()); }, {60, 60, 60, 60}},
      {"common/btn_red", [] { return Button(RedButton()); }, {60, 60, 60, 60}},
      {"common/btn_blue", [] { return Button(BlueButton()); }, {60, 60, 60, 60}},
      {"common/btn_grey", [] { return Button(GreyButton()); }, {60, 60, 60, 60}},
      {"common/btn_close", [] { return RoundIcon(RedButton(), 0); }},
      {"common/btn_back", [] { return RoundIcon(BlueButton(), 1); }},
      {"common/btn_ok", [] { return RoundIcon(GreenButton(), 2); }},
      {"common/btn_play", [] { return RoundIcon(YellowButton(), 3); }},
      {"common/star_on", [] { return Star(true); }},
      {"common/star_off", [] { return Star(false); }},
      {"common/coin", Coin},
      {"common/lock", Lock},
      {"common/counter", Counter, {36, 36, 36, 36}},
  };
  return pictures;
}

}  // namespace uiart
