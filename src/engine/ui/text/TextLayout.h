#pragma once
// Lays a label's text out in lines of script runs, and renders the lines to one picture.
//
// Everything here is in pixels at the size the text is drawn (font size times the canvas
// scale), so labels stay crisp in any window. Lines break at explicit line breaks and,
// when wrapping, at spaces and between CJK characters; a word wider than the line breaks
// between characters (never inside a cluster of marks). Lines that do not fit a
// truncating rectangle are dropped whole, never drawn cut in half.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/Color.h"
#include "engine/ui/text/FontLibrary.h"
#include "engine/ui/text/ScriptRuns.h"

namespace dm {

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
// 0, 0.5 or 1 across (left to right) and down (top to bottom).
float AnchorAcross(TextAnchor anchor);
float AnchorDown(TextAnchor anchor);

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
  int fontSize = 14;
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool richText = true;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  HanVariant han = HanVariant::SimplifiedChinese;
  std::shared_ptr<Font> font;  // Latin face override
  float pixelsPerUnit = 1.0f;
  glm::vec2 extents{0.0f};  // the rectangle, in canvas units

  bool operator==(const TextSettings& o) const = default;
};

// A stretch of one line drawn with one font in one colour.
struct LaidPiece {
  std::string utf8;
  FontFace face = FontFace::Latin;
  const char* script = "Latn";
  int colorIndex = 0;  // 0: the label's colour, else colors[colorIndex - 1]
  int x = 0;           // from the line's start
  int width = 0;
};

struct LaidLine {
  std::vector<LaidPiece> pieces;
  int width = 0;
};

struct TextLayout {
  int pixelSize = 0;
  int fontSize = 0;  // in canvas units, after best fit
  FontMetrics metrics;  // of the Latin face, which sets the line box for every script
  int lineAdvance = 0;
  std::vector<LaidLine> lines;
  std::vector<Color> colors;  // colours of rich-text tags
  int blockWidth = 0;
  int blockHeight = 0;
  int fullHeight = 0;  // before dropping lines that do not fit
  bool wordsOverflow = false;  // a cluster wider than the wrapping width
};

TextLayout LayoutText(std::string_view text, const TextSettings& settings);

// The rendered lines: white with coverage in alpha, top row first, and the regions of
// the picture (disjoint) that take each colour.
struct TextBitmap {
  struct Region {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, from the top-left
    int colorIndex = 0;
  };
  int width = 0;
  int height = 0;
  int blockLeft = 0;  // where the laid-out block starts in the picture
  int blockTop = 0;
  std::vector<std::uint8_t> rgba;
  std::vector<Region> regions;
  bool drewAnything = false;
};

TextBitmap RasterizeText(const TextLayout& layout, const TextSettings& settings);

}  // namespace dm
