/*
 * Holds each caption's English, Korean and Japanese wording in one switch, from which CaptionText
 * picks a single string; LanguageFolder makes the same choice of language for a folder name.
 */
#include "game/ui/screens/result/ResultCaptions.h"

namespace dm::game::result {

namespace {
struct Words {
  const char* en;
  const char* ko;
  const char* ja;
};

Words WordsFor(Caption caption) {
  switch (caption) {
    case Caption::StageClear: return {"STAGE CLEAR!", "스테이지 클리어!", "ステージクリア!"};
    case Caption::StageFail: return {"FAILED", "실패", "失敗"};
    case Caption::Result: return {"RESULT", "결과", "結果"};
    case Caption::Continue: return {"CONTINUE", "이어하기", "コンティニュー"};
    case Caption::FreeContinue: return {"FREE CONTINUES", "무료 이어하기", "無料コンティニュー"};
    case Caption::Retry: return {"RETRY", "다시 하기", "リトライ"};
    case Caption::Rematch: return {"REMATCH", "재대결", "再戦"};
    case Caption::Next: return {"NEXT", "다음", "次へ"};
  }
  // Reached only by a value that is none of the enumerators. Empty strings rather than null
  // pointers, because CaptionText builds a std::string from the result.
  return {"", "", ""};
}
}  // namespace

std::string CaptionText(LANGUAGE language, Caption caption) {
  const Words words = WordsFor(caption);
  if (language == LANGUAGE::KO) return words.ko;
  if (language == LANGUAGE::JA) return words.ja;
  return words.en;
}

std::string LanguageFolder(LANGUAGE language) {
  if (language == LANGUAGE::KO) return "ko";
  if (language == LANGUAGE::JA) return "ja";
  return "en";
}

}  // namespace dm::game::result
