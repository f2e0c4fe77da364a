/*
 * Serves the player-support features: store and help pages, sharing, the language tag, the Korean
 * consent and reward codes. Addresses and titles come from Settings, with built-in defaults for
 * some. Reward codes are the delicate part. RequestRewardCode first confirms a reward already
 * credited, AskForReward picks a new or an unanswered request id, and SendReward posts it, credits
 * through the reply and confirms. The ids live in Preferences, so an interrupted exchange is taken
 * up again after a restart.
 */
#include "game/platform/SupportKit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/services/HostClipboard.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/RewardCodePopup.h"
#include "game/progress/MainManager.h"
#include "game/ui/UIManager.h"

namespace dm::game {
namespace {

constexpr const char* kStorePageDefault = "https://play.google.com/store/apps/details?id={package}";
constexpr const char* kDeveloperPageDefault = "https://play.google.com/store/apps/developer?id=Torvane";
constexpr const char* kAgreeKrTitleDefault = "시뮬레이션";
constexpr const char* kCatalogueDefault = "1";

// An empty setting means the default.
std::string Setting(const char* key, const char* fallback) {
  const std::string value = Settings::Get().GetString(key, fallback);
  return value.empty() ? fallback : value;
}

// Encodes byte by byte, so a UTF-8 character gives one group per byte: "a b" becomes "a%20b", and
// "é" (bytes C3 A9) becomes "%C3%A9".
std::string PercentEncode(const std::string& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Plain char may be signed. Without the cast, a byte above 127 could be negative and index
    // outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Text of nothing but white space gives an empty string. For "  ok " begin is 2 and end is 3, so
// two characters are kept.
std::string Trim(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// Blank text gives an empty string, which callers read as no server. Trailing slashes go, because
// callers append paths that start with one, and a missing scheme becomes http.
std::string ServerBase(const std::string& server) {
  std::string base = Trim(server);
  if (base.empty()) return "";
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.find("://") == std::string::npos) base = "http://" + base;
  return base;
}

// 16 upper-case hex digits, unguessable enough that no other install hits the same id.
std::string NewRequestId() {
  static const char* const kHex = "0123456789ABCDEF";
  std::random_device device;
  std::mt19937_64 bits((static_cast<std::uint64_t>(device()) << 32) ^ device());
  std::string id;
  // Each step takes the lowest four bits, so sixteen digits use up the 64-bit number exactly.
  for (std::uint64_t v = bits(); id.size() < 16; v >>= 4) id += kHex[v & 15];
  return id;
}

// Also serves as the test for whether a request is stored at all: a preference that is absent
// reads as empty text, which is under 8 characters and fails. The ids from NewRequestId, 16 hex
// digits, pass.
bool IsRequestId(const std::string& text) {
  if (text.size() < 8 || text.size() > 64) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')) return false;
  }
  return true;
}

}  // namespace

void SupportKit::DeclareSettings(Settings& settings) {
  // The defaults are the same constants that the Setting calls fall back to, so a setting left
  // blank and one never set behave alike. Pages with an empty default stay closed, with a warning,
  // until one is set.
  const SettingSpec keys[] = {
      {"storePageUrl", SettingType::Text, kStorePageDefault, "the game's store page; {package} is the package name"},
      {"developerPageUrl", SettingType::Text, kDeveloperPageDefault, "the maker's page in the store"},
      {"helpPageUrl", SettingType::Text, "", "the help page (http or https)"},
      {"facebookPageUrl", SettingType::Text, "", "the maker's Facebook page"},
      {"youtubePageUrl", SettingType::Text, "", "the maker's YouTube page"},
      {"catalogueNumber", SettingType::Text, kCatalogueDefault, "the maker's catalogue number of the game"},
      {"agreeKrTitle", SettingType::Text, kAgreeKrTitleDefault, "the category title of the Korean consent"},
      {"appName", SettingType::Text, "", "the app name the host reports; empty: Draymarch"},
      {"appVersion", SettingType::Text, "", "the version the host reports; empty: the build's"},
  };
  for (const SettingSpec& key : keys) settings.Declare(key);
}

namespace {

// The language part of a code ("pt-BR" -> "pt", "zh_TW" -> "zh"), lower case.
std::string PrimaryLanguage(const std::string& tag) {
  std::string primary = tag.substr(0, tag.find_first_of("-_"));
  // std::tolower is undefined for negative values, hence the cast to unsigned char.
  for (char& c : primary) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return primary;
}

// The tag the game reads for a code it knows; empty for any other.
std::string KnownLanguageTag(const std::string& code) {
  static constexpr std::array<const char*, 15> kPrimaries = {"ko", "en", "ja", "de", "it", "es", "fr", "in",
                                                             "pt", "vi", "tr", "th", "ru", "hi", "zh"};
  const std::string primary = PrimaryLanguage(code);
  if (primary == "id") return "in" + code.substr(2);  // phones still report Indonesian by its old code
  // Only the language part is checked. A known code comes back as written, with its region and
  // case, so "pt-BR" stays "pt-BR"; an unknown one gives an empty string.
  if (std::find(kPrimaries.begin(), kPrimaries.end(), primary) == kPrimaries.end()) return {};
  if (primary != "zh") return code;
  // The text file's own names for the two Chinese scripts are accepted too.
  std::string lower = code;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Script names are searched for anywhere in the code, regions only as the whole of it:
  // "zh-Hant-TW" gives "zh-hant" through its script. A bare "zh" counts as simplified. Other
  // Chinese codes, such as "zh-mo", fall through to the empty result.
  if (lower.find("hans") != std::string::npos || lower == "zh" || lower == "zh_cn" || lower == "zh-cn" ||
      lower == "zh_sg" || lower == "zh-sg") {
    return "zh-hans";
  }
  if (lower.find("hant") != std::string::npos || lower == "zh_tw" || lower == "zh-tw" || lower == "zh_hk" ||
      lower == "zh-hk") {
    return "zh-hant";
  }
  return {};
}

}  // namespace

// Text for the warning in SetLanguageOverride only. KnownLanguageTag decides what is accepted, so
// a language added there should be added here.
const char* SupportKit::AcceptedLanguageCodes() {
  return "ko, en, ja, zh-hans (zh_CN), zh-hant (zh_TW), de, it, es, fr, id, pt, vi, tr, th, ru, hi";
}

// An empty tag is a valid request for the system's language and returns true. An unknown tag also
// clears the override, so an earlier choice does not linger, but returns false.
bool SupportKit::SetLanguageOverride(std::string tag) {
  if (tag.empty()) {
    override_.clear();
    return true;
  }
  std::string known = KnownLanguageTag(tag);
  if (known.empty()) {
    Log::Warning("Setting language: unknown code \"" + tag + "\"; the system's language is used. Accepted codes: " +
                 AcceptedLanguageCodes());
    override_.clear();
    return false;
  }
  override_ = std::move(known);
  return true;
}

// Turns a POSIX locale into a tag, cutting the encoding and modifier first: "pt_BR.UTF-8" becomes
// "pt-BR", "zh_TW" becomes "zh-hant-TW" and "id_ID" becomes "in-ID". Unlike an override, the
// language is not checked against the known ones.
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
  // The variables are tried in the order POSIX gives them. The first one that is not empty
  // decides, even if it is "C", which gives "en-US" without a look at the others.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && value[0] != '\0') return TagFromLocale(value);
  }
  return "en-US";
}

// ---- Pages ----

void SupportKit::OpenPage(const std::string& what, const std::string& url) {
  // Recorded before the checks, so it also holds an address that was empty or not opened.
  lastPage_ = url;
  if (url.empty()) {
    Log::Warning("SupportKit: no " + what + " is set");
    return;
  }
  // Without a colon, find returns npos and the whole text is taken as the scheme, which then fails
  // the comparison.
  const std::string scheme = url.substr(0, url.find(':'));
  if (scheme != "http" && scheme != "https") {
    Log::Warning("SupportKit: the " + what + " is not an http or https address; not opened");
    return;
  }
  Application::OpenURL(url);
}

std::string SupportKit::StorePageUrl(const std::string& packageName) {
  std::string url = Setting("storePageUrl", kStorePageDefault);
  const std::string placeholder = "{package}";
  // Only the first placeholder is replaced; an address without one is used as it stands.
  if (const std::size_t at = url.find(placeholder); at != std::string::npos) {
    url.replace(at, placeholder.size(), PercentEncode(packageName));
  }
  return url;
}

void SupportKit::OpenStorePage(const std::string& packageName) {
  lastStorePage_ = packageName;
  OpenPage("store page", StorePageUrl(packageName));
}

void SupportKit::OpenDeveloperPage() { OpenPage("developer page", Setting("developerPageUrl", kDeveloperPageDefault)); }
void SupportKit::OpenHelpPage() { OpenPage("help page", Setting("helpPageUrl", "")); }
void SupportKit::OpenFacebookPage() { OpenPage("Facebook page", Setting("facebookPageUrl", "")); }
void SupportKit::OpenYoutubePage() { OpenPage("YouTube page", Setting("youtubePageUrl", "")); }

// Sharing here means putting the store link on the clipboard and showing it in a toast, so the
// player can paste it anywhere.
void SupportKit::Share(const std::string& title, const std::string& packageName) {
  const std::string url = StorePageUrl(packageName);
  HostClipboard::SetText(url);
  Log::Info("SupportKit: share " + title + " " + url);
  AdaptManager::Instance()->SendToastQuickMessage(title + "\n" + url);
}

void SupportKit::ShowMoreGames(const std::function<void()>& onClose) {
  Log::Info("SupportKit: the more-games page is not available on the desktop (" + moreGamesPackage_ + ")");
  // Called at once, since no page opens: a caller that waits for the page to close would otherwise
  // never go on.
  if (onClose) onClose();
}

// ---- Korean consent ----

bool SupportKit::NeedAgreeKr() {
  MainManager* main = MainManager::Instance();
  // Asked only of players whose nation is exactly "kr" and who have not agreed yet.
  return main->nation == "kr" && !main->GetAgreeKr();
}

std::string SupportKit::AgreeKrTitle() { return Setting("agreeKrTitle", kAgreeKrTitleDefault); }

// ---- Reward codes ----

std::string SupportKit::ServicesServerBase() { return ServerBase(Settings::Get().GetString("servicesServer")); }
std::string SupportKit::UrlEncode(const std::string& text) { return PercentEncode(text); }

std::string SupportKit::CatalogueNumber() { return Setting("catalogueNumber", kCatalogueDefault); }

// Each value is encoded, so an "&" or "=" in a code cannot split the query. An empty code leaves
// the parameter out, and without a server the result is empty.
std::string SupportKit::RewardUrl(const std::string& server, const std::string& catalogueNumber,
                                  const std::string& uuid, const std::string& requestId, const std::string& code) {
  const std::string base = ServerBase(server);
  if (base.empty()) return "";
  return base + "/reward?catalogue=" + PercentEncode(catalogueNumber) + "&uuid=" + PercentEncode(uuid) +
         "&request=" + PercentEncode(requestId) + (code.empty() ? "" : "&code=" + PercentEncode(code));
}

std::string SupportKit::RewardConfirmUrl(const std::string& server, const std::string& uuid,
                                         const std::string& requestId) {
  const std::string base = ServerBase(server);
  if (base.empty()) return "";
  return base + "/reward/confirm?uuid=" + PercentEncode(uuid) + "&request=" + PercentEncode(requestId);
}

void SupportKit::ShowRewardCode(GameObject* anchor, const std::string& catalogueNumber, const std::string& uuid,
                                RewardReply reply) {
  Log::Info("SupportKit: reward code for " + std::string(anchor != nullptr ? anchor->name() : "no anchor"));
  // The reply moves into the popup's options. If the popup does not open, only the warning follows
  // and the reply is not called.
  if (UIManager::Instance()->Show(RewardCodePopup::GetViewName(), Options{{"catalogue", catalogueNumber},
                                                                         {"uuid", uuid},
                                                                         {"reply", std::move(reply)}}) == nullptr) {
    Log::Warning("SupportKit: the reward-code popup could not be opened");
  }
}

// The entry point for a redeem. The reply gets the server's trimmed text, or nullopt when there
// was no usable response, and it can be called twice for one redeem: once for an earlier
// unanswered request and once for this code.
void SupportKit::RequestRewardCode(GameObject* anchor, const std::string& catalogueNumber, const std::string& uuid,
                                   const std::string& code, RewardReply reply) {
  if (!reply) return;
  if (anchor != nullptr) Log::Info("SupportKit: reward code for " + anchor->name());
  const std::string server = Settings::Get().GetString("servicesServer");
  if (ServerBase(server).empty()) {
    Log::Info("SupportKit: no services server; no reward codes");
    // "0" is an answer, not nullopt, so the popup closes and the caller handles it instead of the
    // player being told to try again.
    reply(std::string("0"));
    return;
  }
  const std::string owed = Preferences::GetString(kRewardConfirmKey);
  if (!IsRequestId(owed)) {
    AskForReward(catalogueNumber, uuid, code, std::move(reply));
    return;
  }
  // Gold already credited must be final on the server before anything new is asked for,
  // or the new request would be paid it again.
  Http::PostAsync(RewardConfirmUrl(server, uuid, owed), "", "text/plain", kRewardTimeoutSeconds,
                  [catalogueNumber, uuid, code, owed, reply = std::move(reply)](const HttpResponse& response) {
                    if (!response.ok) {
                      Log::Warning("SupportKit: the last reward could not be confirmed: " + response.error);
                      // Nothing new is sent while the confirmation is owed. The stored id stays,
                      // so the next redeem starts with it again.
                      reply(std::nullopt);
                      return;
                    }
                    // Another answer may have changed the stored id while this request was out, so
                    // only the id just confirmed is removed.
                    if (Preferences::GetString(kRewardConfirmKey) == owed) {
                      Preferences::DeleteKey(kRewardConfirmKey);
                      Preferences::Save();
                    }
                    AskForReward(catalogueNumber, uuid, code, reply);
                  });
}

// At most one request is stored, as an id with its code. The same code again reuses that id, a
// different code first settles the stored one, and with nothing stored a new id is made.
void SupportKit::AskForReward(const std::string& catalogueNumber, const std::string& uuid, const std::string& code,
                              RewardReply reply) {
  const std::string waiting = Preferences::GetString(kRewardRequestKey);
  if (IsRequestId(waiting)) {
    const std::string waitingCode = Preferences::GetString(kRewardRequestCodeKey);
    if (waitingCode == code) {
      // Asking with the same id lets the server recognise the request and pay it once, even if its
      // first answer was lost.
      SendReward(catalogueNumber, uuid, waiting, code, std::move(reply), nullptr);
      return;
    }
    // An earlier request never got its answer: asked again first, with its own code, so
    // what the server paid it reaches the player; then the new code goes.
    Log::Info("SupportKit: an earlier reward request is asked again first");
    // The new code goes only after the earlier request got a final answer. It goes back through
    // RequestRewardCode, not straight to a new request, because the earlier reward has just left a
    // confirmation owed that must reach the server first.
    SendReward(catalogueNumber, uuid, waiting, waitingCode, reply, [catalogueNumber, uuid, code, reply] {
      RequestRewardCode(nullptr, catalogueNumber, uuid, code, reply);
    });
    return;
  }
  const std::string requestId = NewRequestId();
  // Saved before sending: if the game stops before the answer comes, the id and code are still
  // there to ask again with.
  Preferences::SetString(kRewardRequestKey, requestId);
  Preferences::SetString(kRewardRequestCodeKey, code);
  Preferences::Save();
  SendReward(catalogueNumber, uuid, requestId, code, std::move(reply), nullptr);
}

// Posts one reward request and moves its id through the stored states: waiting for an answer, then
// credited but not confirmed, then gone. The optional follow-up runs only after a decimal answer;
// a failed request or other text ends the chain there.
void SupportKit::SendReward(const std::string& catalogueNumber, const std::string& uuid, const std::string& requestId,
                            const std::string& code, RewardReply reply, std::function<void()> then) {
  const std::string server = Settings::Get().GetString("servicesServer");
  Http::PostAsync(RewardUrl(server, catalogueNumber, uuid, requestId, code), "", "text/plain", kRewardTimeoutSeconds,
                  [server, uuid, requestId, reply = std::move(reply), then = std::move(then)](const HttpResponse& response) {
                    if (!response.ok) {
                      // The id stays: the next request asks again with it and is paid the same.
                      Log::Warning("SupportKit: reward-code request failed: " + response.error);
                      reply(std::nullopt);
                      return;
                    }
                    const std::string answer = Trim(response.body);
                    // Must come before the id is removed below: dropped first, the payment would
                    // be lost if the game stopped before the gold was saved.
                    reply(answer);  // credits and saves the gold
                    // A final answer has 1 to 12 characters, all digits or minus signs, so "250",
                    // "0" and "-1" pass while an error text or an empty body does not. This checks
                    // the characters and does not parse a number.
                    const bool decimal = !answer.empty() && answer.size() <= 12 &&
                                         answer.find_first_not_of("-0123456789") == std::string::npos;
                    if (!decimal) return;  // nothing was credited: ask again with the same id
                    // Credited: this id must never be paid again; tell the server so.
                    Preferences::DeleteKey(kRewardRequestKey);
                    Preferences::DeleteKey(kRewardRequestCodeKey);
                    // The id moves from the waiting key to the confirm key, and the single Save
                    // below writes both changes, so it stays on record until the server confirms.
                    Preferences::SetString(kRewardConfirmKey, requestId);
                    Preferences::Save();
                    Http::PostAsync(RewardConfirmUrl(server, uuid, requestId), "", "text/plain", kRewardTimeoutSeconds,
                                    [requestId](const HttpResponse& confirmed) {
                                      if (!confirmed.ok) return;  // sent again before the next request
                                      // A later reward may have stored its own id by now; deleting
                                      // that one would lose its confirmation.
                                      if (Preferences::GetString(kRewardConfirmKey) != requestId) return;
                                      Preferences::DeleteKey(kRewardConfirmKey);
                                      Preferences::Save();
                                    });
                    // Does not wait for the confirmation just posted. RequestRewardCode finds the
                    // id still owed and confirms it itself before it sends the new code.
                    if (then) then();
                  });
}

}  // namespace dm::game
