#pragma once
// The letters of the gear selector, drawn as strokes.
#include "Canvas.h"

namespace dm::controlart {

using namespace dm::paint;

// A letter drawn with strokes of half width `halfStroke` in a box `height` tall centred on
// `centre` (y up): "P", "R", "N", "D" and the arrow "^" (what the controls need).
Sdf Glyph(char letter, P centre, float height, float halfStroke);

}  // namespace dm::controlart
