/*
 * Picks the sprite folder and the caption text for a language, both with English as the fallback.
 * SetCaption joins the two halves: it finds a label below a widget and prints the text for the
 * language MainManager holds.
 */
#include "game/ui/screens/popup/PopupLanguage.h"

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/progress/MainManager.h"

namespace dm::game::popup {

std::string LanguagePrefix(LANGUAGE language) {
  if (language == LANGUAGE::KO) return "ko";
  if (language == LANGUAGE::JA) return "ja";
  return "en";
}

// No slash is added between folder and suffix, so the suffix must bring its own: KO with
// "/option/slide_help" gives "Sprites/04_language/ko/option/slide_help".
std::string LanguageSprite(LANGUAGE language, const std::string& suffix) {
  return "Sprites/04_language/" + LanguagePrefix(language) + suffix;
}

namespace {
struct CaptionRow {
  const char* en;
  const char* ko;
  const char* ja;
};
// In the order of Caption.
constexpr std::array<CaptionRow, 17> kCaptions = {{
    {"Settings", "설정", "設定"},
    {"Music", "음악", "音楽"},
    {"Sound", "효과음", "効果音"},
    {"Facebook", "페이스북", "Facebook"},
    {"YouTube", "유튜브", "YouTube"},
    {"Rate us", "평가하기", "レビュー"},
    {"Help", "도움말", "ヘルプ"},
    {"Share", "공유하기", "シェア"},
    {"Reward code", "쿠폰 코드", "クーポンコード"},
    {"Privacy", "개인정보", "プライバシー"},
    {"Play Services", "플레이 서비스", "プレイサービス"},
    {"Achievements", "업적", "実績"},
    {"Leaderboards", "순위표", "ランキング"},
    {"Sign in", "로그인", "サインイン"},
    {"Sign out", "로그아웃", "サインアウト"},
    {"More games", "더 많은 게임", "他のゲーム"},
    {"Move to another device", "다른 기기로 옮기기", "別の端末に移す"},
}};
}  // namespace

// The enum value is the row index: Effects is 2 and reads the "Sound" row. A new caption needs its
// row at the same position.
std::string CaptionText(LANGUAGE language, Caption caption) {
  const CaptionRow& row = kCaptions[static_cast<size_t>(caption)];
  if (language == LANGUAGE::KO) return row.ko;
  if (language == LANGUAGE::JA) return row.ja;
  return row.en;
}

// A null widget, a missing label or a label without Text leaves everything unchanged. The text is
// set once, so a language change needs another call.
void SetCaption(Component* widget, Caption caption, const std::string& labelName) {
  if (widget == nullptr) return;
  Transform* label = widget->transform()->FindDeep(labelName);
  Text* text = label != nullptr ? label->gameObject()->GetComponent<Text>() : nullptr;
  if (text != nullptr) text->text = CaptionText(MainManager::Instance()->language, caption);
}

}  // namespace dm::game::popup
