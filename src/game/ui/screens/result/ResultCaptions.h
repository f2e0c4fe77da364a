#pragma once
// The few words printed over the result and pause popups' pictures, in the game's three
// picture sets (Korean, Japanese, English; every other language reads the English one).
#include <string>

#include "game/ui/Language.h"

namespace dm::game::result {

enum class Caption { StageClear, StageFail, Result, Continue, FreeContinue, Retry, Rematch, Next };

std::string CaptionText(LANGUAGE language, Caption caption);
// "ko", "ja" or "en": the folder of the language pictures.
std::string LanguageFolder(LANGUAGE language);

}  // namespace dm::game::result
