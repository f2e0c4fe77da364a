#pragma once
// The maker's support kit, as much of it as the game uses.
#include <string>

namespace dm::game {

class SupportKit {
 public:
  // The device's language tag ("ko-KR", "zh-hans-CN", "en-US"). On desktop it comes from
  // the "language" setting when set, else from the locale (LC_ALL, LC_MESSAGES, LANG).
  static std::string GetLanguageTag();
  static void SetLanguageOverride(std::string tag);
  // Turns a POSIX locale ("zh_CN.UTF-8", "pt_BR", "C") into such a tag.
  static std::string TagFromLocale(const std::string& locale);
  static void InitMoreGames(const std::string& packageName) { moreGamesPackage_ = packageName; }
  // Opens the game's page in the store (the review prompt's "yes").
  static void OpenStorePage(const std::string& packageName);
  // The package of the last store page opened, for tests ("" when none).
  static const std::string& lastStorePage() { return lastStorePage_; }

 private:
  static inline std::string override_;
  static inline std::string moreGamesPackage_;
  static inline std::string lastStorePage_;
};

}  // namespace dm::game
