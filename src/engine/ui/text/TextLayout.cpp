/*
 * Breaks label text into positioned lines and paints them into a bitmap. The text is decoded and
 * given its fonts once; layout then runs at one size, or at several when best fit searches for the
 * largest that fits. Each line is cut into pieces wherever font, script or colour changes, and
 * painting renders those pieces at the stored positions, so it needs the settings the layout was
 * made with. The bitmap carries only coverage; colours are reported as regions that refer to the
 * layout's colour list.
 */
#include "engine/ui/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/Font.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/Utf8.h"

namespace dm {
namespace {

constexpr int kPadX = 2;  // room for glyphs that overhang the pen positions

// The text as code points with a colour index each, and where each one's font is.
struct Shaping {
  std::u32string cps;
  // 0 is the label's own colour and n stands for colors[n - 1]. This list, faces and scripts run
  // parallel to cps and must keep its length.
  std::vector<int> colorIndex;
  std::vector<FontFace> faces;
  std::vector<const char*> scripts;
  std::vector<Color> colors;
};

Shaping Prepare(std::string_view text, const TextSettings& s) {
  Shaping out;
  auto append = [&](std::string_view part, int color) {
    for (char32_t cp : DecodeUtf8(part)) {
      // Dropping '\r' makes "\r\n" a single line break.
      if (cp == '\r') continue;
      out.cps.push_back(cp);
      out.colorIndex.push_back(color);
    }
  };
  if (s.richText) {
    for (const RichSpan& span : ParseRichText(text)) {
      int color = 0;
      if (span.hasColor) {
        out.colors.push_back(span.color);
        color = static_cast<int>(out.colors.size());
      }
      append(span.text, color);
    }
  } else {
    append(text, 0);
  }
  // Done on the joined text and not span by span, so a mark that opens a coloured span still
  // follows the letter before it, and kana in one span settles the Han face of all.
  AssignFaces(out.cps, s.han, out.faces, out.scripts);
  return out;
}

// Keeps references only, so the shaping and the settings must outlive it.
class Measurer {
 public:
  Measurer(const Shaping& shaping, int px, const TextSettings& s) : sh_(shaping), px_(px), s_(s) {}

  // Width of [a, b) measured run by run (runs of one font and script).
  int Width(std::size_t a, std::size_t b) const {
    int total = 0;
    std::size_t start = a;
    for (std::size_t i = a; i < b; ++i) {
      const bool last = i + 1 == b;
      // `last` is tested first, which keeps i + 1 from being read past the end of the text. Colour
      // changes do not cut a run here, unlike the pieces in LayoutAt.
      if (last || sh_.faces[i + 1] != sh_.faces[start] ||
          std::string_view(sh_.scripts[i + 1]) != sh_.scripts[start]) {
        total += FontLibrary::Get().MeasureWidth(sh_.faces[start], sh_.scripts[start],
                                                 EncodeUtf8(std::u32string_view(sh_.cps).substr(start, i + 1 - start)),
                                                 px_, s_.bold, s_.font.get());
        start = i + 1;
      }
    }
    return total;
  }

 private:
  const Shaping& sh_;
  int px_;
  const TextSettings& s_;
};

// Half-open range. It may include trailing spaces, which LayoutAt drops, and is empty for a blank
// line.
struct LineRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Greedy filling of one paragraph [a, b) into lines no wider than `wrap` pixels.
void BreakParagraph(const Shaping& sh, const Measurer& m, std::size_t a, std::size_t b, double wrap,
                    std::vector<LineRange>& lines, bool& wordsOverflow) {
  const std::u32string_view text(sh.cps);
  // Segments end at break opportunities: after a run of spaces, and between CJK characters.
  std::vector<std::size_t> cuts;
  for (std::size_t i = a + 1; i < b; ++i) {
    // In "ab  cd" the cut falls at index 4, so both spaces belong to the first segment and no
    // segment after a cut starts with the spaces that caused it.
    if ((IsBreakingSpace(text[i - 1]) && !IsBreakingSpace(text[i])) || IsCjkBreakBefore(text, i)) cuts.push_back(i);
  }
  // The end is a cut even in an empty paragraph, which therefore still yields one blank line.
  cuts.push_back(b);
  // Trailing spaces do not count against the width, so a word is not pushed down by the space
  // after it.
  const auto trimmed = [&](std::size_t s, std::size_t e) {
    while (e > s && IsBreakingSpace(text[e - 1])) --e;
    return e;
  };
  const auto nextCluster = [&](std::size_t i, std::size_t stop) {
    std::size_t j = i + 1;
    while (j < stop && !IsClusterStart(text, j)) ++j;
    return j;
  };

  std::size_t lineStart = a;
  std::size_t lineEnd = a;  // lineEnd == lineStart: nothing on the line yet
  std::size_t segStart = a;
  for (const std::size_t segEnd : cuts) {
    const std::size_t s = segStart;
    segStart = segEnd;
    if (lineEnd > lineStart) {
      // The whole candidate line is measured again, because shaped widths need not add up. With a
      // wrap of 100, words 40 wide and spaces 10 wide, two words take 90 and fit; a third would
      // make 140, so the line closes before it.
      if (m.Width(lineStart, trimmed(lineStart, segEnd)) <= wrap) {
        lineEnd = segEnd;
        continue;
      }
      lines.push_back({lineStart, lineEnd});
      // The segment that did not fit opens the next line and is tested there on its own.
      lineStart = lineEnd = s;
    }
    if (m.Width(s, trimmed(s, segEnd)) <= wrap) {
      lineStart = s;
      lineEnd = segEnd;
      continue;
    }
    // The word alone is wider than a line: break it between clusters.
    const std::size_t stop = trimmed(s, segEnd);
    std::size_t pos = s;
    for (;;) {
      std::size_t fit = pos;
      // With a wrap of 100 and five clusters of 30, three fit (90) and a fourth would not (120),
      // so the first line takes three and the remaining two start again from `pos`.
      for (std::size_t next = nextCluster(pos, stop); m.Width(pos, next) <= wrap; next = nextCluster(next, stop)) {
        fit = next;
        if (next >= stop) break;
      }
      if (fit == pos) {
        fit = nextCluster(pos, stop);  // not even one cluster fits: it gets a line of its own
        // Taking the cluster anyway keeps the loop moving forward. The flag makes Fits refuse this
        // size.
        wordsOverflow = true;
      }
      if (fit >= stop) {
        // The tail of the word stays open as the current line, so following segments may still
        // join it.
        lineStart = pos;
        lineEnd = segEnd;
        break;
      }
      lines.push_back({pos, fit});
      pos = fit;
    }
  }
  lines.push_back({lineStart, std::max(lineEnd, lineStart)});
}

TextLayout LayoutAt(const Shaping& sh, const TextSettings& s, int fontSize) {
  TextLayout layout;
  layout.fontSize = fontSize;
  // Rounded to whole pixels, and at least 1 for tiny sizes.
  layout.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * s.pixelsPerUnit)));
  layout.colors = sh.colors;
  const int px = layout.pixelSize;
  FontLibrary& fonts = FontLibrary::Get();

  // Lines are measured by the Latin face in every language, so labels keep one baseline
  // whatever script they show; taller marks of other scripts draw beyond the box.
  layout.metrics = fonts.Metrics(FontFace::Latin, px, s.bold, s.font.get());
  const int lineHeight = layout.metrics.ascent + layout.metrics.descent;
  layout.lineAdvance = static_cast<int>(std::lround(static_cast<float>(lineHeight) * s.lineSpacing));

  // The half pixel absorbs rounding: 100 units at 1.5 pixels each give 150.5, so a line of 150
  // fits. Without wrapping, or with no width set, the limit is infinite and only '\n' ends a line.
  const double wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && s.extents.x > 0.0f
                          ? static_cast<double>(s.extents.x) * s.pixelsPerUnit + 0.5
                          : std::numeric_limits<double>::infinity();
  Measurer m(sh, px, s);
  std::vector<LineRange> ranges;
  std::size_t paragraph = 0;
  // Runs one step past the last character to close the final paragraph: "a\n" gives two lines and
  // empty text gives one.
  for (std::size_t i = 0; i <= sh.cps.size(); ++i) {
    if (i == sh.cps.size() || sh.cps[i] == '\n') {
      BreakParagraph(sh, m, paragraph, i, wrap, ranges, layout.wordsOverflow);
      paragraph = i + 1;
    }
  }

  for (const LineRange& r : ranges) {
    LaidLine line;
    std::size_t end = r.end;
    while (end > r.begin && IsBreakingSpace(sh.cps[end - 1])) --end;
    std::size_t start = r.begin;
    int x = 0;
    for (std::size_t i = r.begin; i < end; ++i) {
      const bool last = i + 1 == end;
      if (last || sh.faces[i + 1] != sh.faces[start] || std::string_view(sh.scripts[i + 1]) != sh.scripts[start] ||
          sh.colorIndex[i + 1] != sh.colorIndex[start]) {
        LaidPiece piece;
        piece.utf8 = EncodeUtf8(std::u32string_view(sh.cps).substr(start, i + 1 - start));
        piece.face = sh.faces[start];
        piece.script = sh.scripts[start];
        piece.colorIndex = sh.colorIndex[start];
        piece.x = x;
        piece.width = fonts.MeasureWidth(piece.face, piece.script, piece.utf8, px, s.bold, s.font.get());
        x += piece.width;
        line.pieces.push_back(std::move(piece));
        start = i + 1;
      }
    }
    line.width = x;
    layout.lines.push_back(std::move(line));
  }

  // The last line adds its own height and not the advance: three lines of height 20 with an
  // advance of 24 take 2 * 24 + 20 = 68.
  const auto heightOf = [&](std::size_t count) {
    return count == 0 ? 0 : static_cast<int>(count - 1) * layout.lineAdvance + lineHeight;
  };
  // Taken before truncation, because Fits has to see the lines that would be cut off.
  layout.fullHeight = heightOf(layout.lines.size());
  if (s.verticalOverflow == VerticalWrapMode::Truncate && s.extents.y > 0.0f) {
    const double room = static_cast<double>(s.extents.y) * s.pixelsPerUnit + 0.5;
    // With that height and advance and a room of 50.5, two lines (44) stay and the third (68)
    // goes. When not even one line fits, none is kept.
    std::size_t keep = 0;
    while (keep < layout.lines.size() && heightOf(keep + 1) <= room) ++keep;
    layout.lines.resize(keep);
  }
  layout.blockHeight = heightOf(layout.lines.size());
  for (const LaidLine& line : layout.lines) layout.blockWidth = std::max(layout.blockWidth, line.width);
  return layout;
}

// An extent of zero or less sets no limit on that side. Line widths are checked here too, since
// without wrapping nothing else has limited them.
bool Fits(const TextLayout& layout, const TextSettings& s) {
  if (layout.wordsOverflow) return false;
  if (s.extents.y > 0.0f && layout.fullHeight > s.extents.y * s.pixelsPerUnit + 0.5f) return false;
  if (s.extents.x > 0.0f) {
    for (const LaidLine& line : layout.lines) {
      if (line.width > s.extents.x * s.pixelsPerUnit + 0.5f) return false;
    }
  }
  return true;
}

}  // namespace

// Both functions rely on anchors numbered from 0 in rows of three: value 5 is column 2 of row 1,
// giving 1.0 across and 0.5 down.
float AnchorAcross(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f; }
float AnchorDown(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f; }

TextLayout LayoutText(std::string_view text, const TextSettings& settings) {
  // Nothing in here depends on the size, so all trials of the search share it.
  const Shaping sh = Prepare(text, settings);
  if (!settings.bestFit) return LayoutAt(sh, settings, std::max(1, settings.fontSize));
  // The largest size in [minSize, maxSize] that fits the rectangle.
  int lo = std::max(1, std::min(settings.minSize, settings.maxSize));
  // Swapped limits still give a valid range: a minimum of 40 with a maximum of 20 leaves only size
  // 20.
  int hi = std::max(lo, settings.maxSize);
  // The smallest size is the answer even when it does not fit.
  TextLayout best = LayoutAt(sh, settings, lo);
  while (lo < hi) {
    // Rounding up is what ends the loop: with 10 and 11 left it tries 11, while rounding down
    // would try 10 again and leave `lo` where it was. The search takes it that when a size fits,
    // smaller ones do too.
    const int mid = (lo + hi + 1) / 2;
    TextLayout trial = LayoutAt(sh, settings, mid);
    if (Fits(trial, settings)) {
      lo = mid;
      best = std::move(trial);
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

TextBitmap RasterizeText(const TextLayout& layout, const TextSettings& s) {
  TextBitmap bitmap;
  if (layout.lines.empty() || layout.blockWidth <= 0) return bitmap;
  FontLibrary& fonts = FontLibrary::Get();

  // Render every piece first: the enlarged line boxes say how much room the picture needs.
  std::vector<std::vector<RenderedRun>> runs(layout.lines.size());
  int padTop = 0;
  int padBottom = 0;
  for (std::size_t l = 0; l < layout.lines.size(); ++l) {
    for (const LaidPiece& piece : layout.lines[l].pieces) {
      RenderedRun run;
      fonts.Render(piece.face, piece.script, piece.utf8, layout.pixelSize, s.bold, run, s.font.get());
      // With a layout ascent of 18, a run whose baseline is at row 23 needs 5 rows above the
      // block. Runs that stay inside the metrics give zero or less and add nothing.
      padTop = std::max(padTop, run.baseline - layout.metrics.ascent);
      padBottom = std::max(padBottom, (run.height - run.baseline) - layout.metrics.descent);
      runs[l].push_back(std::move(run));
    }
  }
  bitmap.blockLeft = kPadX;
  bitmap.blockTop = padTop;
  bitmap.width = layout.blockWidth + 2 * kPadX;
  bitmap.height = padTop + layout.blockHeight + padBottom;
  bitmap.rgba.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4, 0);
  // Every pixel is white with zero alpha; the glyph loop below writes alpha alone.
  for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) bitmap.rgba[i] = bitmap.rgba[i + 1] = bitmap.rgba[i + 2] = 255;

  const float across = AnchorAcross(s.alignment);
  const int lineCount = static_cast<int>(layout.lines.size());
  for (int l = 0; l < lineCount; ++l) {
    const LaidLine& line = layout.lines[static_cast<std::size_t>(l)];
    const int top = padTop + l * layout.lineAdvance;
    const int baseline = top + layout.metrics.ascent;
    // A centred line of 60 in a block of 100 starts at 2 + 20 = 22.
    const int lineX = kPadX + static_cast<int>(std::lround((layout.blockWidth - line.width) * across));
    for (std::size_t p = 0; p < line.pieces.size(); ++p) {
      const RenderedRun& run = runs[static_cast<std::size_t>(l)][p];
      const int dx = lineX + line.pieces[p].x;
      // Lines up the run's own baseline with the line's, so pieces from fonts with different box
      // heights sit level.
      const int dy = baseline - run.baseline;
      for (int y = 0; y < run.height; ++y) {
        const int ty = dy + y;
        if (ty < 0 || ty >= bitmap.height) continue;
        for (int x = 0; x < run.width; ++x) {
          const int tx = dx + x;
          if (tx < 0 || tx >= bitmap.width) continue;
          const std::uint8_t a = run.alpha[static_cast<std::size_t>(y) * run.width + x];
          std::uint8_t& dst = bitmap.rgba[(static_cast<std::size_t>(ty) * bitmap.width + tx) * 4 + 3];
          // Boxes of neighbouring runs and lines can overlap; keeping the larger value stops the
          // empty part of one from erasing the glyphs of another.
          dst = std::max(dst, a);
          bitmap.drewAnything = bitmap.drewAnything || a != 0;
        }
      }
    }
    // Colour regions: the line's band, cut where the colour changes.
    const int bandTop = l == 0 ? 0 : top;
    // Bands meet without gaps, and the first and last also take in the padding. With a top padding
    // of 5 and an advance of 24, two lines get rows 0 to 29 and 29 to the bottom.
    const int bandBottom = l + 1 == lineCount ? bitmap.height : padTop + (l + 1) * layout.lineAdvance;
    int regionStart = 0;
    for (std::size_t p = 0; p < line.pieces.size(); ++p) {
      const bool last = p + 1 == line.pieces.size();
      if (!last && line.pieces[p + 1].colorIndex == line.pieces[p].colorIndex) continue;
      // A colour holds until the next one's first piece starts; the outer regions reach the
      // bitmap's edges, so overhanging glyphs are coloured too.
      const int regionEnd = last ? bitmap.width : lineX + line.pieces[p + 1].x;
      if (regionEnd > regionStart && bandBottom > bandTop) {
        bitmap.regions.push_back(
            {regionStart, bandTop, regionEnd - regionStart, bandBottom - bandTop, line.pieces[p].colorIndex});
      }
      regionStart = regionEnd;
    }
  }
  return bitmap;
}

}  // namespace dm
