#pragma once
// Which font draws which letters. There is one font per writing system (no font falls
// back to another by itself), so a string is split into runs that each go to one font:
// Latin, Greek and Cyrillic letters, digits, spaces and common punctuation to the Latin
// font; Thai to the Thai font (which has no digits); Devanagari to its own; Hangul to the
// Korean face, kana to the Japanese face, and Han characters to the face of the language
// at hand (Japanese when the string has kana, Korean when it has Hangul). Combining
// marks stay with the letter they sit on.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

enum class FontFace {
  Latin,
  Thai,
  Devanagari,
  CjkJapanese,
  CjkKorean,
  CjkSimplifiedChinese,
  CjkTraditionalChinese,
};
constexpr int kFontFaceCount = 7;

// How Han characters are drawn when the string itself does not say.
enum class HanVariant { Japanese, Korean, SimplifiedChinese, TraditionalChinese };

// "ja", "ko", "zh_CN"/"zh-Hans", "zh_TW"/"zh-Hant"...; false for other codes.
bool HanVariantForLanguage(std::string_view languageCode, HanVariant& out);

// What a code point is for font choice.
enum class CharScript {
  Common,   // digits, spaces, punctuation: the Latin font
  Inherit,  // combining marks, joiners: the run they follow
  Latin,
  Greek,
  Cyrillic,
  Thai,
  Devanagari,
  Hangul,
  Kana,
  Han,
  CjkSymbol,  // CJK punctuation and full-width forms: the CJK face of the string
};

CharScript ClassifyCodepoint(char32_t cp);

// A stretch of code points [begin, end) drawn with one font and shaped as one script
// (`script` is the four-letter tag given to the shaper: "Latn", "Cyrl", "Thai", "Deva",
// "Hang", "Hani"...).
struct ScriptRun {
  std::size_t begin = 0;
  std::size_t end = 0;
  FontFace face = FontFace::Latin;
  const char* script = "Latn";
};

// The face Han characters of this string use.
FontFace HanFaceFor(std::u32string_view text, HanVariant preferred);
// The face and shaping script of every code point (runs of length 1).
void AssignFaces(std::u32string_view text, HanVariant preferred, std::vector<FontFace>& faces,
                 std::vector<const char*>& scripts);
std::vector<ScriptRun> SplitScriptRuns(std::u32string_view text, HanVariant preferred);

// Line breaking helpers.
bool IsBreakingSpace(char32_t cp);
// May a line break between text[i - 1] and text[i] inside a word (CJK text)?
bool IsCjkBreakBefore(std::u32string_view text, std::size_t i);
// Is text[i] the first code point of a user-visible character (not a mark, not joined)?
bool IsClusterStart(std::u32string_view text, std::size_t i);

}  // namespace dm
