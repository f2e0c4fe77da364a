#pragma once
// Hands out the localised sentences of the current display language by id.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MonoSingleton.h"
#include "game/ui/Language.h"

namespace dm::game {

class TextManager : public MonoSingleton<TextManager> {
 public:
  // The sentence of the current language; "" for an id the list lacks.
  std::string GetText(TextList textList);
  // Switches to another language at once (the platform reported one).
  void ReadTextData(LANGUAGE languageCode);

 private:
  std::optional<std::vector<std::string>> _textList;
};

}  // namespace dm::game
