/*
 * Loads the sentence list on the first lookup and keeps it until ReadTextData replaces it.
 */
#include "game/ui/TextManager.h"

#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"

namespace dm::game {

std::string TextManager::GetText(TextList textList) {
  if (!_textList) _textList = FileManager::Instance()->ReadText(MainManager::Instance()->language);
  const auto index = static_cast<size_t>(textList);
  // With ten sentences, index 10 already gives the empty string.
  return index < _textList->size() ? (*_textList)[index] : std::string();
}

void TextManager::ReadTextData(LANGUAGE languageCode) { _textList = FileManager::Instance()->ReadText(languageCode); }

}  // namespace dm::game
