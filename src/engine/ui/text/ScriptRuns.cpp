/*
 * Classifies code points by fixed Unicode ranges, gives each a font face and shaping tag, and
 * joins equal neighbours into runs. The face for Han text is settled once from the whole string;
 * the rest goes from left to right, because marks and common characters copy from the entry before
 * them. The line-break and cluster tests use the same classification, and nothing is kept between
 * calls.
 */
#include "engine/ui/text/ScriptRuns.h"

#include <algorithm>

namespace dm {
namespace {

bool InRange(char32_t cp, char32_t lo, char32_t hi) { return cp >= lo && cp <= hi; }

// Thai vowels and tone marks written above or below (or after) a consonant.
bool IsThaiMark(char32_t cp) { return cp == 0x0E31 || InRange(cp, 0x0E33, 0x0E3A) || InRange(cp, 0x0E47, 0x0E4E); }
// Thai vowels written before the consonant they follow in speech.
bool IsThaiLeadingVowel(char32_t cp) { return InRange(cp, 0x0E40, 0x0E44); }
// Devanagari signs, dependent vowels, nukta and virama.
bool IsDevanagariMark(char32_t cp) {
  return InRange(cp, 0x0900, 0x0903) || InRange(cp, 0x093A, 0x094F) || InRange(cp, 0x0951, 0x0957) ||
         InRange(cp, 0x0962, 0x0963);
}
constexpr char32_t kVirama = 0x094D;
constexpr char32_t kZwj = 0x200D;
constexpr char32_t kZwnj = 0x200C;

// Hangul is left out, so Korean words do not break between their syllables.
bool IsCjkLetter(CharScript s) { return s == CharScript::Han || s == CharScript::Kana || s == CharScript::CjkSymbol; }

// Characters that may not begin a line (closing punctuation, small kana, the long mark).
bool NoBreakBefore(char32_t cp) {
  static constexpr char32_t kList[] = {
      0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF1F, 0xFF01, 0xFF09, 0x300D, 0x300F, 0x3011, 0x3009, 0x300B,
      0x30FC, 0x3005, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x30A1,
      0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x2026, 0xFF1A, 0xFF1B, 0x30FB,
      '.', ',', '!', '?', ')', ':', ';'};
  return std::find(std::begin(kList), std::end(kList), cp) != std::end(kList);
}
// Characters that may not end a line (opening brackets).
bool NoBreakAfter(char32_t cp) {
  static constexpr char32_t kList[] = {0xFF08, 0x300C, 0x300E, 0x3010, 0x3008, 0x300A, '(', 0x201C};
  return std::find(std::begin(kList), std::end(kList), cp) != std::end(kList);
}

}  // namespace

// Codes are compared exactly, case included, so "ja-JP" is refused. `out` keeps its value when the
// result is false.
bool HanVariantForLanguage(std::string_view code, HanVariant& out) {
  if (code == "ja") {
    out = HanVariant::Japanese;
  } else if (code == "ko") {
    out = HanVariant::Korean;
  } else if (code == "zh_CN" || code == "zh-CN" || code == "zh-Hans" || code == "zh" || code == "zh_SG") {
    out = HanVariant::SimplifiedChinese;
  } else if (code == "zh_TW" || code == "zh-TW" || code == "zh-Hant" || code == "zh_HK" || code == "zh-HK") {
    out = HanVariant::TraditionalChinese;
  } else {
    return false;
  }
  return true;
}

// The order of the tests matters: several ranges lie inside wider ones further down, and the first
// match wins.
CharScript ClassifyCodepoint(char32_t cp) {
  if (cp < 0x80) {
    // Setting bit 0x20 folds capitals onto small letters: 'A' (0x41) becomes 0x61, while '@'
    // becomes 0x60 and '[' becomes 0x7B, both just outside a to z.
    return ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z') ? CharScript::Latin : CharScript::Common;
  }
  // The combining marks 0x3099 and 0x309A lie in the kana range, so they must be caught before it.
  if (InRange(cp, 0x0300, 0x036F) || InRange(cp, 0x1AB0, 0x1AFF) || InRange(cp, 0x1DC0, 0x1DFF) ||
      InRange(cp, 0x20D0, 0x20FF) || InRange(cp, 0xFE20, 0xFE2F) || InRange(cp, 0xFE00, 0xFE0F) ||
      cp == kZwj || cp == kZwnj || InRange(cp, 0x3099, 0x309A)) {
    return CharScript::Inherit;
  }
  // The multiplication and division signs sit among these letters but are not letters; they fall
  // through to Common.
  if (InRange(cp, 0x00C0, 0x024F) && cp != 0x00D7 && cp != 0x00F7) return CharScript::Latin;
  if (cp == 0x00AA || cp == 0x00BA || InRange(cp, 0x0250, 0x02AF) || InRange(cp, 0x1E00, 0x1EFF) ||
      InRange(cp, 0x2C60, 0x2C7F) || InRange(cp, 0xA720, 0xA7FF)) {
    return CharScript::Latin;
  }
  if (InRange(cp, 0x0370, 0x03FF) || InRange(cp, 0x1F00, 0x1FFF)) return CharScript::Greek;
  if (InRange(cp, 0x0400, 0x052F) || InRange(cp, 0x1C80, 0x1C8F) || InRange(cp, 0x2DE0, 0x2DFF) ||
      InRange(cp, 0xA640, 0xA69F)) {
    return CharScript::Cyrillic;
  }
  if (InRange(cp, 0x0E00, 0x0E7F)) return CharScript::Thai;
  if (InRange(cp, 0x0900, 0x097F) || InRange(cp, 0xA8E0, 0xA8FF) || InRange(cp, 0x1CD0, 0x1CFF)) {
    return CharScript::Devanagari;
  }
  if (InRange(cp, 0x1100, 0x11FF) || InRange(cp, 0x3130, 0x318F) || InRange(cp, 0xA960, 0xA97F) ||
      InRange(cp, 0xAC00, 0xD7AF) || InRange(cp, 0xD7B0, 0xD7FF) || InRange(cp, 0xFFA0, 0xFFDC)) {
    return CharScript::Hangul;
  }
  if (InRange(cp, 0x3040, 0x309F) || InRange(cp, 0x30A0, 0x30FF) || InRange(cp, 0x31F0, 0x31FF) ||
      InRange(cp, 0xFF66, 0xFF9F)) {
    return CharScript::Kana;
  }
  // 0x3005 to 0x3007 and 0x3021 to 0x3029 also lie in the symbol range below and would be lost to
  // it if that were tested first.
  if (InRange(cp, 0x4E00, 0x9FFF) || InRange(cp, 0x3400, 0x4DBF) || InRange(cp, 0xF900, 0xFAFF) ||
      InRange(cp, 0x20000, 0x3134F) || InRange(cp, 0x2E80, 0x2FDF) || InRange(cp, 0x3005, 0x3007) ||
      InRange(cp, 0x3021, 0x3029)) {
    return CharScript::Han;
  }
  // Half-width kana and Hangul were taken above. What remains includes full-width letters and
  // digits, so a full-width 'A' (0xFF21) is a CjkSymbol and not Latin.
  if (InRange(cp, 0x3000, 0x303F) || InRange(cp, 0xFF00, 0xFFEF) || InRange(cp, 0x3200, 0x33FF) ||
      InRange(cp, 0xFE30, 0xFE4F)) {
    return CharScript::CjkSymbol;
  }
  return CharScript::Common;
}

// Kana decides at once, but Hangul only after the whole string has been seen, so a string holding
// both gets the Japanese face whatever their order.
FontFace HanFaceFor(std::u32string_view text, HanVariant preferred) {
  bool hangul = false;
  for (char32_t cp : text) {
    const CharScript s = ClassifyCodepoint(cp);
    if (s == CharScript::Kana) return FontFace::CjkJapanese;
    if (s == CharScript::Hangul) hangul = true;
  }
  if (hangul) return FontFace::CjkKorean;
  switch (preferred) {
    case HanVariant::Japanese: return FontFace::CjkJapanese;
    case HanVariant::Korean: return FontFace::CjkKorean;
    case HanVariant::SimplifiedChinese: return FontFace::CjkSimplifiedChinese;
    case HanVariant::TraditionalChinese: return FontFace::CjkTraditionalChinese;
  }
  return FontFace::CjkJapanese;
}

void AssignFaces(std::u32string_view text, HanVariant preferred, std::vector<FontFace>& faces,
                 std::vector<const char*>& scripts) {
  // Needed before the loop, since kana late in the string changes the face of Han characters at
  // its start.
  const FontFace han = HanFaceFor(text, preferred);
  faces.assign(text.size(), FontFace::Latin);
  scripts.assign(text.size(), "Latn");
  for (std::size_t i = 0; i < text.size(); ++i) {
    const CharScript s = ClassifyCodepoint(text[i]);
    FontFace face = FontFace::Latin;
    const char* script = "Latn";
    switch (s) {
      case CharScript::Inherit:
        // A mark that opens the text has nothing to copy and keeps the Latin defaults.
        if (i > 0) {
          face = faces[i - 1];
          script = scripts[i - 1];
        }
        break;
      case CharScript::Common:
        // Shaped with the script around it when that is drawn by the Latin font too.
        if (i > 0 && faces[i - 1] == FontFace::Latin) script = scripts[i - 1];
        break;
      case CharScript::Latin: break;
      case CharScript::Greek: script = "Grek"; break;
      case CharScript::Cyrillic: script = "Cyrl"; break;
      case CharScript::Thai:
        face = FontFace::Thai;
        script = "Thai";
        break;
      case CharScript::Devanagari:
        face = FontFace::Devanagari;
        script = "Deva";
        break;
      case CharScript::Hangul:
        // Hangul takes the Korean face even when kana has sent the string's Han characters to the
        // Japanese one.
        face = FontFace::CjkKorean;
        script = "Hang";
        break;
      case CharScript::Kana:
      case CharScript::Han:
      case CharScript::CjkSymbol:
        face = han;
        script = "Hani";
        break;
    }
    faces[i] = face;
    scripts[i] = script;
  }
  // Common characters before the first letter take its script when it is a Latin-font one.
  std::size_t first = 0;
  while (first < text.size() && ClassifyCodepoint(text[first]) == CharScript::Common) ++first;
  // In "(Да)" the loop leaves the opening bracket as "Latn"; this turns it into "Cyrl", so the
  // text becomes one run. The face test keeps digits before a Thai letter from getting a Thai tag
  // while they stay in the Latin font.
  if (first < text.size() && faces[first] == FontFace::Latin) {
    for (std::size_t i = 0; i < first; ++i) scripts[i] = scripts[first];
  }
}

// The runs cover the text in order without gaps; empty text gives no runs.
std::vector<ScriptRun> SplitScriptRuns(std::u32string_view text, HanVariant preferred) {
  std::vector<FontFace> faces;
  std::vector<const char*> scripts;
  AssignFaces(text, preferred, faces, scripts);
  std::vector<ScriptRun> runs;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Tags are compared by content, because equal string literals need not share an address.
    if (!runs.empty() && runs.back().face == faces[i] && std::string_view(runs.back().script) == scripts[i]) {
      runs.back().end = i + 1;
    } else {
      runs.push_back(ScriptRun{i, i + 1, faces[i], scripts[i]});
    }
  }
  return runs;
}

// The no-break space 0x00A0 is not listed, so it holds its neighbours together.
bool IsBreakingSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0x200B; }

// One CJK side is enough, so a line may also break between a Latin word and a Han character.
// Punctuation still binds: no break comes before 0x3002 or after 0x300C.
bool IsCjkBreakBefore(std::u32string_view text, std::size_t i) {
  if (i == 0 || i >= text.size()) return false;
  const CharScript a = ClassifyCodepoint(text[i - 1]);
  const CharScript b = ClassifyCodepoint(text[i]);
  if (!IsCjkLetter(a) && !IsCjkLetter(b)) return false;
  if (b == CharScript::Inherit) return false;
  return !NoBreakBefore(text[i]) && !NoBreakAfter(text[i - 1]);
}

// Both ends of the text count as starts, so a scan for the next cluster stops there.
bool IsClusterStart(std::u32string_view text, std::size_t i) {
  if (i == 0) return true;
  if (i >= text.size()) return true;
  const char32_t cp = text[i];
  const char32_t prev = text[i - 1];
  if (ClassifyCodepoint(cp) == CharScript::Inherit) return false;
  if (IsThaiMark(cp) || IsDevanagariMark(cp)) return false;
  // These join forward. In the Devanagari sequence 0x0915, 0x094D, 0x0937 the virama is a mark and
  // the last letter follows a virama, so all three form one cluster. A zero-width non-joiner does
  // not hold the next letter.
  if (IsThaiLeadingVowel(prev) || prev == kVirama || prev == kZwj) return false;
  if (prev == '\r' && cp == '\n') return false;
  return true;
}

}  // namespace dm
