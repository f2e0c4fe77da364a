#pragma once
// The shared look of the lobby and the popups, so every screen's pictures fit together:
// bright sky-blue panels with white rims and a soft shadow, glossy pill buttons
// (yellow = go, green = yes, red = no, blue = neutral), gold stars and coins.
#include <vector>

#include "Canvas.h"

namespace uiart {

using dm::paint::Canvas;
using dm::paint::P;
using dm::paint::Paint;
using dm::paint::Rgba;
using dm::paint::Sdf;

namespace color {
extern const Rgba kSkyTop, kSkyBottom;        // panel body
extern const Rgba kNavyTop, kNavyBottom;      // HUD glass, headers
extern const Rgba kCream;                     // inner paper
extern const Rgba kWhite, kInk, kShade;
extern const Rgba kYellow, kYellowDark;       // go / gold
extern const Rgba kGreen, kGreenDark;         // yes
extern const Rgba kRed, kRedDark;             // no / close
extern const Rgba kBlue, kBlueDark;           // neutral
extern const Rgba kGrey, kGreyDark;           // locked / disabled
extern const Rgba kOrange, kOrangeDark;
}  // namespace color

struct ButtonColors {
  Rgba top, bottom;
};
ButtonColors YellowButton();
ButtonColors GreenButton();
ButtonColors RedButton();
ButtonColors BlueButton();
ButtonColors GreyButton();

// A popup panel filling the canvas: shadow, sky gradient, white rim, cream inner paper
// inset by `paperInset` (0 = none).
void PanelFace(Canvas& c, float radius, float paperInset);
// A glossy pill button filling the canvas with a darker lip under it.
void ButtonFace(Canvas& c, const ButtonColors& colors, float radius);
// A round icon button (close, info, arrows).
void RoundButtonFace(Canvas& c, const ButtonColors& colors);

Sdf StarShape(P centre, float outer, float inner);
void DrawStar(Canvas& c, P centre, float outer, bool lit);
void DrawCoin(Canvas& c, P centre, float radius);
// A padlock centred on `centre`, `size` tall.
void DrawLock(Canvas& c, P centre, float size, const Rgba& body);
// Strokes for icons: a tick, a cross, a left-pointing chevron, a play triangle.
Sdf TickShape(P centre, float size, float width);
Sdf CrossShape(P centre, float size, float width);
Sdf ChevronLeft(P centre, float size, float width);
Sdf PlayTriangle(P centre, float size);

}  // namespace uiart
