#pragma once
// The colour markup of labels: "<color=#5F3382>text</color>", also "#RRGGBBAA" and a few
// colour names ("red"), optionally in quotes. Tags nest; a tag left open runs to the end;
// anything that is not a well-formed tag (a stray "</color>", "<color=#12>") stays in the
// text as it was written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace dm {

struct RichSpan {
  std::string text;
  bool hasColor = false;  // false: the label's own colour
  Color color{1.0f};
};

// Adjacent text under the same colour comes out as one span; no empty spans.
std::vector<RichSpan> ParseRichText(std::string_view text);
// The text with well-formed tags removed (what ParseRichText's spans spell together).
std::string StripRichText(std::string_view text);

}  // namespace dm
