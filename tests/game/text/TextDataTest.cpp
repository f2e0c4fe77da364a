// Checks the shipped sentence file "Json/textData": sixteen languages, each with
// the sixteen sentences the game looks up by index, written in the right script
// and agreeing with each other on every number and format marker.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

using OrderedJson = nlohmann::ordered_json;

constexpr std::size_t kSentenceCount = 16;

// Member names in the order of the game's language list (Korean first, Hindi last).
const std::vector<std::string> kLanguages = {
    "ko", "en", "ja", "zh_CN", "zh_TW", "de", "it", "es",
    "fr", "id", "pt", "vi", "tr", "th", "ru", "hi"};

// Binary mode keeps the bytes as stored, which the byte-order-mark check relies on. A file that
// cannot be opened gives "", which the first test reports as unreadable.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The parser has already rejected malformed UTF-8, so a plain decoder will do.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> codePoints;
  std::size_t i = 0;
  while (i < text.size()) {
    // The lead byte gives the sequence length and the top bits of the code point; the comparisons
    // run from the highest prefix down, so the first match is the right one. For EA B0 80 the lead
    // leaves 0x0A, the next byte makes it 0x2B0 and the last 0xAC00, the first Hangul syllable.
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t cp = lead;
    if (lead >= 0xF0) {
      length = 4;
      cp = lead & 0x07u;
    } else if (lead >= 0xE0) {
      length = 3;
      cp = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
      length = 2;
      cp = lead & 0x1Fu;
    }
    // Each continuation byte adds six bits. The second condition keeps a sequence cut off at the
    // end of the text from reading past it.
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    codePoints.push_back(cp);
    i += length;
  }
  return codePoints;
}

// Both ends belong to the range.
struct CodeRange {
  char32_t first = 0;
  char32_t last = 0;
};

// True as soon as one code point lies in one range. An empty range list or an empty sentence gives
// false, so a missing entry fails a "must contain" check but passes a "must not contain" one.
bool ContainsAny(const std::string& sentence, const std::vector<CodeRange>& ranges) {
  const std::vector<char32_t> codePoints = DecodeUtf8(sentence);
  return std::any_of(codePoints.begin(), codePoints.end(), [&](char32_t cp) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [cp](const CodeRange& r) { return cp >= r.first && cp <= r.last; });
  });
}

// Looking at single bytes is enough here: in UTF-8 the bytes of a multi-byte character are all
// 0x80 or above, so none can pass for a letter.
bool ContainsAsciiLetter(const std::string& sentence) {
  return std::any_of(sentence.begin(), sentence.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

// Numbers and format markers ({0}, %d ...) that must read the same in every language.
std::vector<std::string> FixedTokens(const std::string& sentence) {
  // A marker is matched whole before the digits inside it can match alone: "{0}" is one token, not
  // "0", and "%.1f" does not yield a "1".
  static const std::regex kToken(R"(\{[^{}]*\}|%[0-9.]*[dsf]|[0-9]+)");
  std::vector<std::string> tokens;
  for (auto it = std::sregex_iterator(sentence.begin(), sentence.end(), kToken);
       it != std::sregex_iterator(); ++it) {
    tokens.push_back(it->str());
  }
  // Word order differs between languages, so the tokens are compared as a sorted list. Repeats are
  // kept: "{0} of 30, %d" gives "%d", "30", "{0}", and a translation naming 30 twice would differ.
  std::sort(tokens.begin(), tokens.end());
  return tokens;
}

class TextDataTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite; the tests share the raw text and the parsed document and only
  // read them. With exceptions off, bad JSON becomes a discarded value that a test can report
  // instead of a throw during set-up.
  static void SetUpTestSuite() {
    rawText_ = ReadWholeFile(DM_ASSETS_DIR "/Json/textData.json");
    data_ = OrderedJson::parse(rawText_, nullptr, /*allow_exceptions=*/false);
  }

  // Entry `index` of a language, or "" when the file does not have it.
  static std::string Sentence(const std::string& language, std::size_t index) {
    // Each check guards the next access, since at() throws on a missing member or index. Callers
    // can therefore loop over fixed indices even when the file is incomplete.
    if (!data_.is_object() || !data_.contains(language)) return {};
    const OrderedJson& list = data_.at(language);
    if (!list.is_array() || index >= list.size() || !list.at(index).is_string()) return {};
    return list.at(index).get<std::string>();
  }

  static inline std::string rawText_;
  // The ordered variant keeps members as they stand in the file; the default json type would sort
  // them by name and defeat the order check.
  static inline OrderedJson data_;
};

TEST_F(TextDataTest, IsValidJsonWithoutByteOrderMark) {
  ASSERT_FALSE(rawText_.empty()) << "cannot read " << DM_ASSETS_DIR "/Json/textData.json";
  // Searching backwards from position 0 can only match at the very start. The check works on the
  // raw text because the parser skips a byte-order mark without complaint.
  EXPECT_FALSE(rawText_.rfind("\xEF\xBB\xBF", 0) == 0) << "the file starts with a byte-order mark";
  ASSERT_FALSE(data_.is_discarded()) << "not valid JSON (or not valid UTF-8)";
  EXPECT_TRUE(data_.is_object());
}

TEST_F(TextDataTest, HasEveryLanguageInOrderWithSixteenSentences) {
  ASSERT_TRUE(data_.is_object());
  std::vector<std::string> members;
  for (const auto& item : data_.items()) members.push_back(item.key());
  // Comparing whole lists catches a missing, an extra and a misplaced language alike.
  EXPECT_EQ(members, kLanguages);

  for (const std::string& language : kLanguages) {
    ASSERT_TRUE(data_.contains(language)) << language;
    const OrderedJson& list = data_.at(language);
    ASSERT_TRUE(list.is_array()) << language;
    EXPECT_EQ(list.size(), kSentenceCount) << language;
    for (std::size_t i = 0; i < list.size(); ++i) {
      ASSERT_TRUE(list.at(i).is_string()) << language << " entry " << i;
      const std::string sentence = list.at(i).get<std::string>();
      EXPECT_FALSE(sentence.empty()) << language << " entry " << i;
      // EXPECT_FALSE above does not leave the test, and front() and back() are undefined on an
      // empty string.
      if (!sentence.empty()) {
        EXPECT_NE(sentence.front(), ' ') << language << " entry " << i << " starts with a space";
        EXPECT_NE(sentence.back(), ' ') << language << " entry " << i << " ends with a space";
      }
    }
  }
}

TEST_F(TextDataTest, NonLatinLanguagesAreWrittenInTheirOwnScript) {
  // Syllables, then the two blocks of single letters (jamo). The kana range below spans hiragana
  // and katakana together.
  const std::vector<CodeRange> hangul = {{0xAC00, 0xD7A3}, {0x1100, 0x11FF}, {0x3130, 0x318F}};
  const std::vector<CodeRange> kana = {{0x3040, 0x30FF}};
  const std::vector<CodeRange> hanzi = {{0x4E00, 0x9FFF}};
  const std::vector<CodeRange> thai = {{0x0E00, 0x0E7F}};
  const std::vector<CodeRange> devanagari = {{0x0900, 0x097F}};
  const std::vector<CodeRange> cyrillic = {{0x0400, 0x04FF}};
  struct Case {
    std::string language;
    std::vector<CodeRange> script;
    std::vector<CodeRange> foreign;  // scripts that must not appear
  };
  // Japanese needs kana because Chinese characters alone would not tell it from Chinese; for the
  // same reason kana is foreign to both Chinese rows. Rows with an empty last list have no foreign
  // script to rule out.
  const std::vector<Case> cases = {
      {"ko", hangul, kana},
      {"ja", kana, hangul},
      {"zh_CN", hanzi, {kana[0], hangul[0]}},
      {"zh_TW", hanzi, {kana[0], hangul[0]}},
      {"th", thai, {}},
      {"hi", devanagari, {}},
      {"ru", cyrillic, {}},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < kSentenceCount; ++i) {
      // An absent entry arrives as "" and fails the script check below, so it cannot slip through.
      const std::string sentence = Sentence(c.language, i);
      EXPECT_TRUE(ContainsAny(sentence, c.script)) << c.language << " entry " << i << ": " << sentence;
      EXPECT_FALSE(ContainsAny(sentence, c.foreign)) << c.language << " entry " << i << ": " << sentence;
      // Thai and Devanagari fonts carry no Latin letters; stray English also shows up here.
      EXPECT_FALSE(ContainsAsciiLetter(sentence)) << c.language << " entry " << i << ": " << sentence;
    }
  }
}

TEST_F(TextDataTest, SimplifiedAndTraditionalChineseAreNotMixed) {
  // Pairs of one character in its simplified and traditional form.
  const std::u32string simplified = U"护计数驾驶时击钮经确戏从头开离单欢这给们评获奖励领败兑码无乐为创对来战连断请";
  const std::u32string traditional = U"護計數駕駛時擊鈕經確戲從頭開離單歡這給們評獲獎勵領敗兌碼無樂為創對來戰連斷請";
  // A u32string counts characters rather than bytes, so a character dropped from one list shows up
  // here as a broken pairing.
  ASSERT_EQ(simplified.size(), traditional.size());
  // Counts every occurrence, not distinct characters, over all sentences of one language.
  auto countOf = [](const std::string& language, const std::u32string& set) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < kSentenceCount; ++i) {
      for (char32_t cp : DecodeUtf8(Sentence(language, i))) {
        if (set.find(cp) != std::u32string::npos) ++count;
      }
    }
    return count;
  };
  EXPECT_EQ(countOf("zh_CN", traditional), 0u) << "traditional characters in zh_CN";
  EXPECT_EQ(countOf("zh_TW", simplified), 0u) << "simplified characters in zh_TW";
  // These two keep the zero counts above meaningful: missing sentences would also count zero, but
  // they fail here.
  EXPECT_GT(countOf("zh_CN", simplified), 0u);
  EXPECT_GT(countOf("zh_TW", traditional), 0u);
}

TEST_F(TextDataTest, EveryLanguageIsTranslatedAndKeepsNumbersAndMarkers) {
  for (std::size_t i = 0; i < kSentenceCount; ++i) {
    const std::string english = Sentence("en", i);
    // English is the reference for each index; the other languages are compared with it and not
    // with each other.
    const std::vector<std::string> englishTokens = FixedTokens(english);
    for (const std::string& language : kLanguages) {
      if (language == "en") continue;
      const std::string sentence = Sentence(language, i);
      // If an entry is missing in both languages, both sides are "" and this check fails too.
      EXPECT_NE(sentence, english) << language << " entry " << i << " is left in English";
      EXPECT_EQ(FixedTokens(sentence), englishTokens)
          << language << " entry " << i << " differs from English in its numbers or markers: " << sentence;
    }
  }
}

}  // namespace
