/*
 * Turns the game's numbered calls into desktop actions; a number without a case is only logged.
 * Toasts and the waiting dialog go to the overlay, which may be null, and then they are dropped
 * silently. Page requests all pass through OpenPage, which lets only web addresses reach the
 * browser. Answers travel the other way as "number|value" texts through HostMessages. ConfigFrom
 * builds the configuration from locale and settings, and SendStartupMessages reports it to the
 * game.
 */
#include "engine/platform/desktop/HostDesktop.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/services/HostClipboard.h"
#include "engine/platform/Settings.h"
#include "engine/core/TextCut.h"

namespace dm {
namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// UTF-8 bytes become where char is signed.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Only web pages leave the game: no mailto, file or other schemes from a setting.
bool IsWebPage(const std::string& url) {
  const std::string lower = Lower(url.substr(0, 8));
  return (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) && Application::IsOpenableUrl(url);
}

std::string CutToast(const std::string& text) { return CutUtf8(text, DesktopHost::kMaxToastBytes); }

}  // namespace

DesktopHost::DesktopHost(DesktopHostConfig config, std::unique_ptr<HostOverlay> overlay)
    : config_(std::move(config)), overlay_(std::move(overlay)) {}

void DesktopHost::recv(int type, int number1, int number2, int number3) {
  (void)number1;
  (void)number2;
  (void)number3;
  switch (type) {
    case kAppName: Reply(kMsgAppName, config_.appName); break;
    case kAppVersion: Reply(kMsgAppVersion, config_.appVersion); break;
    case kFacebook: OpenPage("Facebook page", config_.facebookPageUrl); break;
    case kYoutube: OpenPage("YouTube page", config_.youtubePageUrl); break;
    case kHelp: OpenPage("help page", config_.helpPageUrl); break;
    case kShare:
      if (config_.storePageUrl.empty()) {
        Log::Warning("Host: share asked for, but no store page is set");
        break;
      }
      HostClipboard::SetText(config_.storePageUrl);
      if (overlay_) overlay_->ShowToast(config_.shareToast, kQuickToastSeconds);
      break;
    case kMoreGames: Log::Info("Host: the more-games page is not available on the desktop"); break;
    case kShowDialog:
      if (overlay_) overlay_->ShowWaitingDialog();
      break;
    case kHideDialog:
      if (overlay_) overlay_->HideWaitingDialog();
      break;
    default: Log::Info("Host: recv(" + std::to_string(type) + ") has no meaning on the desktop"); break;
  }
}

void DesktopHost::recv(int type, const std::vector<std::uint8_t>& data) {
  Log::Info("Host: recv(" + std::to_string(type) + ", " + std::to_string(data.size()) +
            " bytes) has no meaning on the desktop");
}

void DesktopHost::recv(int type, const std::string& data) {
  switch (type) {
    case kToast:
    case kToastQuick:
      if (overlay_) overlay_->ShowToast(CutToast(data), type == kToast ? kToastSeconds : kQuickToastSeconds);
      break;
    case kReview: OpenPage("store page", config_.storePageUrl); break;
    case kUuid: Log::Info("Host: install identifier received"); break;
    default:
      Log::Info("Host: recv(" + std::to_string(type) + ", text) has no meaning on the desktop");
      break;
  }
}

void DesktopHost::OpenPage(const std::string& what, const std::string& url) {
  // Recorded before the checks, so the list also holds empty and refused addresses.
  pagesOpened_.push_back(url);
  if (url.empty()) {
    Log::Warning("Host: no " + what + " is set");
    return;
  }
  if (!IsWebPage(url)) {
    Log::Warning("Host: the " + what + " setting is not an http or https address; not opened");
    return;
  }
  Application::OpenURL(url);
}

void DesktopHost::Reply(int message, const std::string& field) const {
  // A "|" would start another field; the host's own texts never need one.
  std::string clean = field;
  // The bar splits number from value: with message 1, the field "1.0|b" goes out as "1|1.0/b".
  std::replace(clean.begin(), clean.end(), '|', '/');
  HostMessages::Send(config_.targetObject, "AdaptReceiveString", std::to_string(message) + "|" + clean);
}

void DesktopHost::SendStartupMessages() const {
  Reply(kMsgAppName, config_.appName);
  Reply(kMsgAppVersion, config_.appVersion);
  HostMessages::Send(config_.targetObject, "AdaptReceiveInt",
                     std::to_string(kMsgLanguage) + "|" + std::to_string(config_.language));
  // ConfigFrom always fills in a nation, so this branch serves a configuration that was put
  // together some other way.
  if (config_.nation.empty()) {
    Log::Warning("Host: no nation known (set \"nation\"); the game is not told one");
  } else {
    Reply(kMsgNation, config_.nation);
  }
}

// Splits the tag at the first "-" or "_" and looks up the part before it: "pt_BR" becomes "pt" and
// "br", and "pt" sits at index 10.
int DesktopHost::LanguageNumberOf(const std::string& languageTag) {
  const std::string tag = Lower(languageTag);
  const std::size_t sep = tag.find_first_of("-_");
  const std::string language = tag.substr(0, sep);
  const std::string rest = sep == std::string::npos ? "" : tag.substr(sep + 1);
  if (language == "zh") {
    // Script or region decides: "zh-Hant-HK" and "zh-TW" give 4, while plain "zh" and "zh-CN" give
    // 3. A region counts only when it is all that follows the language.
    const bool traditional = rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" ||
                             rest == "mo";
    return traditional ? 4 : 3;
  }
  // The index is the language number; slots 3 and 4 stay empty because Chinese has returned above.
  static const char* const kCodes[] = {"ko", "en", "ja", "", "", "de", "it", "es",
                                       "fr", "in", "pt", "vi", "tr", "th", "ru", "hi"};
  if (language == "id") return 9;  // Indonesian goes by its old code in the game
  for (int i = 0; i < 16; ++i) {
    // Without the second test an empty language, as in "" or "-us", would match the empty slot 3.
    if (language == kCodes[i] && language[0] != '\0') return i;
  }
  return 1;
}

std::string DesktopHost::NationOf(const std::string& country) {
  if (country.size() != 2) return "";
  std::string nation = Lower(country);
  // Digits and punctuation fail here, so "U1" gives "" although its length is right.
  for (const char c : nation) {
    if (c < 'a' || c > 'z') return "";
  }
  return nation;
}

DesktopHostConfig DesktopHost::ConfigFrom(const Settings& settings, const std::string& locale,
                                          const std::string& version) {
  DesktopHostConfig config;
  config.appVersion = version;
  // The country is joined on because it can decide between the two Chinese numbers.
  config.language = LanguageNumberOf(Application::LanguageOfLocale(locale) + "-" +
                                     Application::CountryOfLocale(locale));
  config.nation = NationOf(Application::CountryOfLocale(locale));
  if (config.nation.empty()) config.nation = "us";
  const std::string appName = settings.GetString("appName");
  if (!appName.empty()) config.appName = appName;
  const std::string appVersion = settings.GetString("appVersion");
  if (!appVersion.empty()) config.appVersion = appVersion;
  const std::string language = settings.GetString("language");
  // An unknown code here still replaces the locale's language, with 1.
  if (!language.empty()) config.language = LanguageNumberOf(language);
  const std::string nation = settings.GetString("nation");
  if (!nation.empty()) {
    // A bad code leaves the locale's nation, or "us", in place.
    const std::string checked = NationOf(nation);
    if (checked.empty()) {
      Log::Warning("Host: setting nation \"" + CutUtf8(nation, 16) + "\" is not a two-letter code; ignored");
    } else {
      config.nation = checked;
    }
  }
  config.storePageUrl = settings.GetString("storePageUrl", config.storePageUrl);
  config.helpPageUrl = settings.GetString("helpPageUrl", config.helpPageUrl);
  config.facebookPageUrl = settings.GetString("facebookPageUrl", config.facebookPageUrl);
  config.youtubePageUrl = settings.GetString("youtubePageUrl", config.youtubePageUrl);
  return config;
}

}  // namespace dm
