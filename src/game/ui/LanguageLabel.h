#pragma once
// A caption in the player's language: a view template carries the caption in English and in
// any of the other display languages, and this puts the right one into the Text beside it
// when the widget turns on. A language the template leaves out reads the English caption
// (most captions of the game's pictures come in Korean, Japanese and English only; the
// consent screens come in all sixteen).
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/ui/Language.h"

namespace dm::game {

class LanguageLabel : public Component {
 public:
  DM_COMPONENT(LanguageLabel)

  // By LANGUAGE; the template's field names are the text file's language codes ("ko", "en",
  // "ja", "zh_CN", "zh_TW", "de", "it", "es", "fr", "id", "pt", "vi", "tr", "th", "ru", "hi").
  std::array<std::string, kLanguageCount> captions;

  void OnEnable() override;
  void Fields(FieldVisitor& visitor) override;

  // The caption for a display language.
  const std::string& TextFor(LANGUAGE language) const;
  void Apply();
};

}  // namespace dm::game
