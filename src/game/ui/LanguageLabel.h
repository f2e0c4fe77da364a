#pragma once
// A caption in the player's language: the view templates carry each caption in the three
// language sets of the game's pictures (Korean, Japanese, English; every other language
// reads the English one) and this puts the right one into the Text beside it when the
// widget turns on.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::game {

enum class LANGUAGE;

class LanguageLabel : public Component {
 public:
  DM_COMPONENT(LanguageLabel)

  std::string ko;
  std::string ja;
  std::string en;

  void OnEnable() override;
  void Fields(FieldVisitor& visitor) override;

  // The caption for a display language.
  const std::string& TextFor(LANGUAGE language) const;
  void Apply();
};

}  // namespace dm::game
