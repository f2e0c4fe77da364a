// Labels: colour markup, which font draws which letters, and line layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "UiTestUtil.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/FontLibrary.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/ScriptRuns.h"
#include "engine/ui/text/Utf8.h"

namespace dm {
namespace {

// "text" or "text@RRGGBBAA" per span.
std::vector<std::string> Spans(std::string_view markup) {
  std::vector<std::string> out;
  for (const RichSpan& s : ParseRichText(markup)) {
    std::string item = s.text;
    // Spans without a colour get no suffix, so plain text can be told from text that was
    // explicitly coloured.
    if (s.hasColor) {
      char hex[16];
      // Rounding matters: 0x80 is stored as 128 / 255, and cutting off the product with 255 could
      // print 7F. The result is "@" and eight digits, well within the buffer.
      std::snprintf(hex, sizeof hex, "@%02X%02X%02X%02X", static_cast<int>(std::lround(s.color.r * 255)),
                    static_cast<int>(std::lround(s.color.g * 255)), static_cast<int>(std::lround(s.color.b * 255)),
                    static_cast<int>(std::lround(s.color.a * 255)));
      item += hex;
    }
    out.push_back(item);
  }
  return out;
}

using List = std::vector<std::string>;

TEST(RichText, ParsesColourTags) {
  struct Case {
    const char* markup;
    List spans;
  };
  // Colours nest: closing the inner tag returns to the outer colour, as "c" shows. Six digits mean
  // full alpha, so FF is appended, while eight digits carry their own. A coloured span with no
  // text yields nothing, and a closing tag with nothing open stays as a text span of its own.
  const Case cases[] = {
      {"plain", {"plain"}},
      {"", {}},
      {"Stage <color=#5F3382>12</color> clear", {"Stage ", "12@5F3382FF", " clear"}},
      {"<color=#FF000080>half</color>", {"half@FF000080"}},
      {"<color=#FF0000>a<color=#00FF00>b</color>c</color>d", {"a@FF0000FF", "b@00FF00FF", "c@FF0000FF", "d"}},
      {"<color=#0000FF>open to the end", {"open to the end@0000FFFF"}},
      {"<color=\"#00FF00\">quoted</color>", {"quoted@00FF00FF"}},
      {"<color=red>named</color>", {"named@FF0000FF"}},
      {"<COLOR=#FFFFFF>any case</COLOR>", {"any case@FFFFFFFF"}},
      // Malformed tags stay as text.
      {"</color>stray", {"</color>stray"}},
      {"<color=#12>short</color>", {"<color=#12>short</color>"}},
      {"<color=#GG0000>bad hex", {"<color=#GG0000>bad hex"}},
      {"<color=#FF0000 never closed", {"<color=#FF0000 never closed"}},
      {"1 < 2 > 0", {"1 < 2 > 0"}},
      {"<b>bold</b>", {"<b>bold</b>"}},
      {"<color=#FF0000></color>", {}},
      {"<color=#FF0000>x</color></color>", {"x@FF0000FF", "</color>"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Spans(c.markup), c.spans) << c.markup;
  EXPECT_EQ(StripRichText("a<color=#123456>b</color>c"), "abc");
}

// Runs as "Face:text".
List Runs(std::string_view utf8, HanVariant han = HanVariant::SimplifiedChinese) {
  // Runs hold begin and end as code point positions in this decoded string, so they are cut from
  // it and encoded again, not cut from the UTF-8 bytes.
  const std::u32string text = DecodeUtf8(utf8);
  List out;
  // Indexed by the numeric value of the face, so the order here must follow the enumerators.
  static const char* kNames[] = {"Latin", "Thai", "Deva", "JA", "KO", "SC", "TC"};
  for (const ScriptRun& r : SplitScriptRuns(text, han)) {
    out.push_back(std::string(kNames[static_cast<int>(r.face)]) + ":" +
                  EncodeUtf8(std::u32string_view(text).substr(r.begin, r.end - r.begin)));
  }
  return out;
}

TEST(ScriptRuns, OneFontPerScriptWithDigitsAndPunctuationInLatin) {
  struct Case {
    const char* text;
    HanVariant han;
    List runs;
  };
  // Spaces, digits and ASCII punctuation break a Thai, Hindi or Korean run and go to Latin, so
  // "ด่าน 12 ผ่าน!" gives four runs. The danda "।" and the full-width "？" stay with the script
  // beside them. Kana anywhere turns the Han characters Japanese even though the variant passed in
  // is Simplified Chinese; without kana, the variant picks the face.
  const Case cases[] = {
      {"ด่าน 12 ผ่าน!", HanVariant::SimplifiedChinese, {"Thai:ด่าน", "Latin: 12 ", "Thai:ผ่าน", "Latin:!"}},
      {"ต้องการออกจากเกมหรือไม่", HanVariant::SimplifiedChinese, {"Thai:ต้องการออกจากเกมหรือไม่"}},
      {"स्तर 5 पूरा।", HanVariant::SimplifiedChinese, {"Deva:स्तर", "Latin: 5 ", "Deva:पूरा।"}},
      {"Stage 3 클리어!", HanVariant::SimplifiedChinese, {"Latin:Stage 3 ", "KO:클리어", "Latin:!"}},
      {"게임을 종료할까요?", HanVariant::SimplifiedChinese, {"KO:게임을", "Latin: ", "KO:종료할까요", "Latin:?"}},
      // Han characters: Japanese when the text has kana, else the language's own face.
      {"ゲームを終了しますか？", HanVariant::SimplifiedChinese, {"JA:ゲームを終了しますか？"}},
      {"确定要退出游戏吗？", HanVariant::SimplifiedChinese, {"SC:确定要退出游戏吗？"}},
      {"確定要結束遊戲嗎？", HanVariant::TraditionalChinese, {"TC:確定要結束遊戲嗎？"}},
      {"金 100", HanVariant::Japanese, {"JA:金", "Latin: 100"}},
      // Cyrillic, Vietnamese (a combining mark stays with its letter) and Turkish: one run.
      {"Выйти из игры?", HanVariant::SimplifiedChinese, {"Latin:Выйти из игры?"}},
      {"Ba\xCC\xA3n có muốn", HanVariant::SimplifiedChinese, {"Latin:Ba\xCC\xA3n có muốn"}},
      {"Oyundan çıkmak mı?", HanVariant::SimplifiedChinese, {"Latin:Oyundan çıkmak mı?"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Runs(c.text, c.han), c.runs) << c.text;

  // Shaping scripts: the shaper is told what it is shaping.
  const std::u32string ru = DecodeUtf8("«Выйти»");
  const auto runs = SplitScriptRuns(ru, HanVariant::SimplifiedChinese);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_STREQ(runs[0].script, "Cyrl");
  const std::u32string hi = DecodeUtf8("क्या");
  EXPECT_STREQ(SplitScriptRuns(hi, HanVariant::SimplifiedChinese)[0].script, "Deva");
}

TEST(ScriptRuns, ClustersKeepMarksWithTheirLetters) {
  const std::u32string thai = DecodeUtf8("เก่ง");  // leading vowel, consonant, tone mark, consonant
  // Positions count code points, not bytes. A line may only be broken at a cluster start, and the
  // wrapping test further down relies on this function to check that.
  EXPECT_TRUE(IsClusterStart(thai, 0));
  EXPECT_FALSE(IsClusterStart(thai, 1));  // after a leading vowel
  EXPECT_FALSE(IsClusterStart(thai, 2));  // a tone mark
  EXPECT_TRUE(IsClusterStart(thai, 3));
  const std::u32string hindi = DecodeUtf8("क्या");  // ka, virama, ya, aa sign
  EXPECT_FALSE(IsClusterStart(hindi, 1));
  EXPECT_FALSE(IsClusterStart(hindi, 2));  // joined by the virama
  EXPECT_FALSE(IsClusterStart(hindi, 3));
  // CJK breaks between characters, but not before closing punctuation.
  const std::u32string ja = DecodeUtf8("終了。");
  EXPECT_TRUE(IsCjkBreakBefore(ja, 1));
  EXPECT_FALSE(IsCjkBreakBefore(ja, 2));
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
  // The literal is split because a hex escape takes in as many hex digits as follow, and "b" is
  // one: "\xFFb" would be a single escape.
  EXPECT_EQ(DecodeUtf8("a\xFF" "b"), U"a\uFFFDb");
  // Each bad byte gives its own replacement character, so three bytes give three. The same holds
  // for the sequence that is cut short below.
  EXPECT_EQ(DecodeUtf8("\xE0\x80\x80"), U"\uFFFD\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98"), U"\uFFFD\uFFFD\uFFFD");  // cut short
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("금 ทอง सोना")), "금 ทอง सोना");
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Latin face stands for the whole font set. Skipping in SetUp keeps the test body from
    // running, so the layout tests don't fail on a machine without fonts.
    if (!FontLibrary::Get().HasFace(FontFace::Latin)) GTEST_SKIP() << "Noto fonts are not installed";
  }
  // Fields not set here keep their defaults, and the tests below lean on this: lines wrap and
  // surplus lines are dropped unless a test says otherwise.
  static TextSettings Box(float w, float h, int size = 20) {
    TextSettings s;
    s.fontSize = size;
    s.extents = {w, h};
    return s;
  }
};

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
  TextSettings s = Box(1000, 500);
  const int oneWord = LayoutText("Continue", s).blockWidth;
  // The width chosen next needs a word wider than its 10 pixels of slack; otherwise three words
  // could fit on a line.
  ASSERT_GT(oneWord, 20);
  // Derived from the measured word, so the test doesn't depend on exact font metrics: two words
  // and a space fit, a third does not, and four words make two lines.
  s.extents.x = static_cast<float>(oneWord * 2 + 10);
  const TextLayout layout = LayoutText("Continue Continue Continue Continue", s);
  ASSERT_EQ(layout.lines.size(), 2u);
  for (const LaidLine& line : layout.lines) EXPECT_LE(line.width, s.extents.x);
  // Explicit line breaks, empty lines included; no wrapping when overflowing.
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(LayoutText("Continue Continue Continue Continue", s).lines.size(), 1u);
  // The empty line between the two breaks counts as a line. Below, "\r\n" counts as one break, not
  // two.
  EXPECT_EQ(LayoutText("a\n\nb", s).lines.size(), 3u);
  EXPECT_EQ(LayoutText("a\r\nb", s).lines.size(), 2u);
}

TEST_F(TextLayoutTest, LongThaiAndCjkBreakBetweenCharactersNeverInsideAMark) {
  TextSettings s = Box(90, 500);
  const std::string thai = "ต้องการออกจากเกมหรือไม่";
  const TextLayout layout = LayoutText(thai, s);
  ASSERT_GT(layout.lines.size(), 1u);
  std::string joined;
  for (const LaidLine& line : layout.lines) {
    EXPECT_LE(line.width, 90);
    std::string text;
    for (const LaidPiece& p : line.pieces) text += p.utf8;
    // Each line starts on a letter, not on a mark left over from the line before.
    EXPECT_TRUE(IsClusterStart(DecodeUtf8(joined + text), DecodeUtf8(joined).size())) << text;
    joined += text;
  }
  // Nothing may be lost or added at a break; this text has no spaces that wrapping could swallow.
  EXPECT_EQ(joined, thai);
  const TextLayout ja = LayoutText("ゲームを終了しますか？", Box(70, 500));
  ASSERT_GT(ja.lines.size(), 1u);
  // The closing mark never starts a line.
  for (const LaidLine& line : ja.lines) EXPECT_NE(line.pieces.front().utf8.substr(0, 3), "？");
}

TEST_F(TextLayoutTest, TruncatesLinesThatDoNotFitAndBestFitShrinks) {
  TextSettings s = Box(200, 30, 20);
  const TextLayout layout = LayoutText("one\ntwo\nthree", s);
  EXPECT_EQ(layout.lines.size(), 1u);
  // fullHeight counts the lines that were dropped as well, so a caller can tell that the text did
  // not fit.
  EXPECT_GT(layout.fullHeight, 30);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(LayoutText("one\ntwo\nthree", s).lines.size(), 3u);

  // A fresh Box also brings back the default vertical overflow, which was changed above.
  s = Box(150, 40, 20);
  // The size is now searched between minSize and maxSize, and fontSize is no upper limit: "OK"
  // below must grow past 20.
  s.bestFit = true;
  s.minSize = 8;
  s.maxSize = 60;
  const TextLayout fit = LayoutText("Do you want to quit the game?", s);
  EXPECT_GE(fit.fontSize, 8);
  EXPECT_LT(fit.fontSize, 20);
  EXPECT_LE(fit.fullHeight, 40);
  s.bestFit = false;
  // Laying out at a fixed size one larger must exceed the box height of 40. This shows that best
  // fit found the largest size that fits and not merely some size that does.
  s.fontSize = fit.fontSize + 1;
  EXPECT_GT(LayoutText("Do you want to quit the game?", s).fullHeight, 40) << "one size up would not fit";
  // A short word grows to the largest size that fits.
  s.bestFit = true;
  EXPECT_GT(LayoutText("OK", s).fontSize, 20);
}

TEST_F(TextLayoutTest, PiecesSplitByFontAndColour) {
  TextSettings s = Box(1000, 100);
  const TextLayout layout = LayoutText("ด่าน <color=#FF0000>12</color>", s);
  ASSERT_EQ(layout.lines.size(), 1u);
  const auto& pieces = layout.lines[0].pieces;
  ASSERT_EQ(pieces.size(), 3u);  // Thai, the space (Latin), the red digits (Latin)
  EXPECT_EQ(pieces[0].face, FontFace::Thai);
  EXPECT_EQ(pieces[1].utf8, " ");
  EXPECT_EQ(pieces[1].face, FontFace::Latin);
  EXPECT_EQ(pieces[2].utf8, "12");
  // Colour indices count from 1: index 1 refers to colors[0].
  EXPECT_EQ(pieces[2].colorIndex, 1);
  ASSERT_EQ(layout.colors.size(), 1u);
  EXPECT_EQ(layout.colors[0], Color(1, 0, 0, 1));
  EXPECT_GT(pieces[2].x, pieces[0].width) << "the space between takes room";
}

TEST_F(TextLayoutTest, MarksAboveAndBelowTheLineAreNotCutOff) {
  // The vowel sign and nasal mark of "हैं" reach above the Devanagari font's own line box;
  // the renderer would clip them at its edge.
  struct Case {
    FontFace face;
    const char* script;
    const char* text;
  };
  const Case cases[] = {{FontFace::Devanagari, "Deva", "हैं ऐं"},
                        {FontFace::Devanagari, "Deva", "कृ द्ध"},
                        {FontFace::Thai, "Thai", "ปั๊ม ญู"},
                        {FontFace::Latin, "Latn", "ẪỖ Ợg"}};
  for (const Case& c : cases) {
    RenderedRun run;
    // A run that can't be rendered, for instance because its face is missing, is passed over and
    // not failed.
    if (!FontLibrary::Get().Render(c.face, c.script, c.text, 64, false, run)) continue;
    int top = 0;
    int bottom = 0;
    for (int x = 0; x < run.width; ++x) {
      // alpha holds one value per pixel, row by row. The first and last rows are summed, and a sum
      // of 0 means that no glyph touches that edge.
      top += run.alpha[static_cast<std::size_t>(x)];
      bottom += run.alpha[static_cast<std::size_t>(run.height - 1) * run.width + x];
    }
    EXPECT_EQ(top, 0) << c.text << ": ink on the top edge means the marks were cut";
    EXPECT_EQ(bottom, 0) << c.text << ": ink on the bottom edge";
  }
}

// Outside the fixture that skips, so measuring must give usable sizes without a window and whether
// or not the fonts are installed.
TEST(TextComponent, MeasuresHeadlessAndKeepsItsString) {
  Runtime rt;
  GameObject* root = test::MakeCanvas("UIRoot");
  Text* label = test::MakeRect(root, "lblGold", {0, 0}, {300, 50})->gameObject()->AddComponent<Text>();
  label->text = "1200";
  label->fontSize = 30;
  const float small = label->preferredWidth();
  EXPECT_GT(small, 0.0f);
  label->fontSize = 60;
  // The font size doubles, but only 1.5 times the width is asked for, since glyph widths need not
  // scale exactly.
  EXPECT_GT(label->preferredWidth(), small * 1.5f);
  EXPECT_EQ(label->text, "1200");
  EXPECT_GT(label->preferredHeight(), 30.0f);
}

}  // namespace
}  // namespace dm
