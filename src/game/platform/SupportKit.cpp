#include "game/platform/SupportKit.h"

#include <cstdlib>

#include "engine/platform/Application.h"

namespace dm::game {

void SupportKit::SetLanguageOverride(std::string tag) { override_ = std::move(tag); }

std::string SupportKit::TagFromLocale(const std::string& locale) {
  std::string base = locale.substr(0, locale.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return "en-US";
  const size_t sep = base.find('_');
  std::string lang = base.substr(0, sep);
  if (lang == "id") lang = "in";  // phones still report Indonesian by its old code
  const std::string region = sep == std::string::npos ? "" : base.substr(sep + 1);
  if (lang == "zh") {
    // Mainland China and Singapore write simplified characters.
    const bool simplified = region.empty() || region == "CN" || region == "SG";
    return std::string("zh-") + (simplified ? "hans" : "hant") + (region.empty() ? "" : "-" + region);
  }
  return region.empty() ? lang : lang + "-" + region;
}

std::string SupportKit::GetLanguageTag() {
  if (!override_.empty()) return override_;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && value[0] != '\0') return TagFromLocale(value);
  }
  return "en-US";
}

void SupportKit::OpenStorePage(const std::string& packageName) {
  lastStorePage_ = packageName;
  Application::OpenURL("https://play.google.com/store/apps/details?id=" + packageName);
}

}  // namespace dm::game
