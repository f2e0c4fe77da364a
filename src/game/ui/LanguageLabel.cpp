/*
 * Chooses one of three stored captions by display language and writes it into the Text on the same
 * object whenever the component is enabled. Without a MainManager the language counts as English.
 */
#include "game/ui/LanguageLabel.h"

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/progress/MainManager.h"
#include "game/ui/Language.h"

namespace dm::game {

void LanguageLabel::Fields(FieldVisitor& visitor) {
  visitor.Field("ko", ko);
  visitor.Field("ja", ja);
  visitor.Field("en", en);
}

const std::string& LanguageLabel::TextFor(LANGUAGE language) const {
  if (language == LANGUAGE::KO && !ko.empty()) return ko;
  if (language == LANGUAGE::JA && !ja.empty()) return ja;
  return en;
}

void LanguageLabel::OnEnable() { Apply(); }

void LanguageLabel::Apply() {
  Text* text = GetComponent<Text>();
  if (text == nullptr) return;
  const LANGUAGE language = MainManager::Exists() ? MainManager::Instance()->language : LANGUAGE::EN;
  const std::string& caption = TextFor(language);
  // A missing Korean or Japanese caption has already become the English one here; if that is empty
  // too, the Text keeps what it shows.
  if (!caption.empty()) text->text = caption;
}

}  // namespace dm::game
