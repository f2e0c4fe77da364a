/*
 * Picks a caption by language, falling back to English, and writes it into the object's Text on
 * every enable; a language change while enabled shows only after another Apply.
 */
#include "game/ui/LanguageLabel.h"

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/progress/MainManager.h"

namespace dm::game {
namespace {

// Must stay in LANGUAGE order, because the index alone ties a code to its caption.
constexpr std::array<const char*, kLanguageCount> kFieldNames = {
    "ko", "en", "ja", "zh_CN", "zh_TW", "de", "it", "es", "fr", "id", "pt", "vi", "tr", "th", "ru", "hi"};
constexpr std::size_t kEnglish = static_cast<std::size_t>(LANGUAGE::EN);

}  // namespace

void LanguageLabel::Fields(FieldVisitor& visitor) {
  for (std::size_t i = 0; i < captions.size(); ++i) visitor.Field(kFieldNames[i], captions[i]);
}

const std::string& LanguageLabel::TextFor(LANGUAGE language) const {
  const auto index = static_cast<std::size_t>(language);
  // A negative value casts to a huge index, so it falls back to English too.
  if (index < captions.size() && !captions[index].empty()) return captions[index];
  return captions[kEnglish];
}

void LanguageLabel::OnEnable() { Apply(); }

void LanguageLabel::Apply() {
  Text* text = GetComponent<Text>();
  if (text == nullptr) return;
  const LANGUAGE language = MainManager::Exists() ? MainManager::Instance()->language : LANGUAGE::EN;
  const std::string& caption = TextFor(language);
  // Without an English caption either, the Text keeps what it had.
  if (!caption.empty()) text->text = caption;
}

}  // namespace dm::game
