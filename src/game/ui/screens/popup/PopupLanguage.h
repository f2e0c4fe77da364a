#pragma once
// The picture sets of the popups: Korean, Japanese and English ("ko", "ja", "en"; every
// other language uses the English set), and the short captions printed under the
// pictures, in the same three sets.
#include <string>

#include "game/ui/Language.h"

namespace dm {
class Component;
}

namespace dm::game::popup {

// "ko", "ja" or "en".
std::string LanguagePrefix(LANGUAGE language);
// "Sprites/04_language/" + prefix + suffix.
std::string LanguageSprite(LANGUAGE language, const std::string& suffix);

enum class Caption {
  Settings, Music, Effects, Facebook, Youtube, Review, Help, Share, RewardCode, Privacy,
  PlayServices, Achievements, Leaderboards, SignIn, SignOut, MoreGames, LinkDevice
};
std::string CaptionText(LANGUAGE language, Caption caption);
// Prints `caption` in the game's language into the label `labelName` below `widget`.
void SetCaption(Component* widget, Caption caption, const std::string& labelName = "lblCaption");

}  // namespace dm::game::popup
