#pragma once
// The maker's support kit, as much of it as the game uses: the device's language tag, the
// store, help and social pages, sharing, the more-games page (a phone feature: not on the
// desktop), the Korean-market consent scene and the reward-code service. Page addresses,
// the catalogue number and the consent title are settings (see DeclareSettings).
#include <functional>
#include <optional>
#include <string>

namespace dm {
class GameObject;
class Settings;
}  // namespace dm

namespace dm::game {

class SupportKit {
 public:
  // The kit's settings with their defaults (the app declares them with the others).
  static void DeclareSettings(Settings& settings);

  // The device's language tag ("ko-KR", "zh-hans-CN", "en-US"). On desktop it comes from
  // the "language" setting when set, else from the locale (LC_ALL, LC_MESSAGES, LANG).
  static std::string GetLanguageTag();
  // The "language" setting: a code the game knows ("de", "pt-BR", "zh-hant", "zh_TW" ...) is
  // used; an unknown one is logged with the accepted codes and the locale's language is used.
  // Returns false for an unknown code.
  static bool SetLanguageOverride(std::string tag);
  // The codes the "language" setting accepts, as the warning lists them.
  static const char* AcceptedLanguageCodes();
  // Turns a POSIX locale ("zh_CN.UTF-8", "pt_BR", "C") into such a tag.
  static std::string TagFromLocale(const std::string& locale);

  // Pages, opened in the system browser.
  static void OpenStorePage(const std::string& packageName);  // this game's store page
  static void OpenDeveloperPage();                            // the maker's page in the store
  static void OpenHelpPage();
  static void OpenFacebookPage();
  static void OpenYoutubePage();
  // The store page of a package: the "storePageUrl" setting with "{package}" filled in.
  static std::string StorePageUrl(const std::string& packageName);
  // The address of the last page the kit tried to open ("" when none), for tests.
  static const std::string& lastPage() { return lastPage_; }
  // The package of the last store page opened, for tests ("" when none).
  static const std::string& lastStorePage() { return lastStorePage_; }

  // Share: the store page goes on the clipboard and a toast says so.
  static void Share(const std::string& title, const std::string& packageName);

  // More games: the kit's catalogue of the maker's other games. Not available on desktop.
  static void InitMoreGames(const std::string& packageName) { moreGamesPackage_ = packageName; }
  static bool IsMoreGamesAvailable() { return false; }
  // Opens the page when available; otherwise logs and calls `onClose` at once, so a flow
  // waiting on it goes on.
  static void ShowMoreGames(const std::function<void()>& onClose);

  // The Korean-market consent: needed when the device's nation is "kr" and the player has
  // not accepted yet.
  static bool NeedAgreeKr();
  // Shows the consent view over the game. Agree stores the answer (MainManager::SetAgreeKr)
  // and calls `onAgree`; disagree calls `onDisagree` (the intro quits the game).
  static void ShowAgreeKr(const std::string& title, std::function<void()> onAgree,
                          std::function<void()> onDisagree);
  static std::string AgreeKrTitle();

  // Reward codes. ShowRewardCode is the kit's reward-code service: it opens the popup in
  // which the player types a code, redeems it and hands the answer to `reply` (the popup
  // closes; closed without redeeming, `reply` is never called).
  //
  // RequestRewardCode asks the services server ("servicesServer" setting) what `code`
  // gives this install ("" asks for the gold granted to the install itself); `reply` gets
  // the gold as decimal text (0 or less: failure), or nothing when no answer came in time.
  // Without a server the answer is "0" at once.
  //
  // Payment is acknowledged so no gold is lost between server and save: the request
  // carries an id kept in the preferences, with its code, until the answer has reached
  // `reply` (which credits and saves the gold); a request that got no answer, or whose
  // game stopped before crediting, asks again with the same id and code and the server
  // pays the same again. A new code typed while an earlier request still waits for its
  // answer asks the earlier one again first (both answers reach `reply`). Once credited
  // the id is confirmed to the server, which makes the payment final; a confirmation still
  // owed is sent before the next request.
  using RewardReply = std::function<void(const std::optional<std::string>& reply)>;
  static constexpr float kRewardTimeoutSeconds = 5.0f;
  static constexpr const char* kRewardRequestKey = "rewardRequestId";      // asked, not yet credited
  static constexpr const char* kRewardRequestCodeKey = "rewardRequestCode";  // the code it asked for
  static constexpr const char* kRewardConfirmKey = "rewardConfirmId";      // credited, not yet confirmed
  static void ShowRewardCode(GameObject* anchor, const std::string& catalogueNumber, const std::string& uuid,
                             RewardReply reply);
  static void RequestRewardCode(GameObject* anchor, const std::string& catalogueNumber, const std::string& uuid,
                                const std::string& code, RewardReply reply);
  static std::string CatalogueNumber();
  // The request's address for a server ("http://host:port"), or "" when it has none.
  static std::string RewardUrl(const std::string& server, const std::string& catalogueNumber,
                               const std::string& uuid, const std::string& requestId, const std::string& code = "");
  static std::string RewardConfirmUrl(const std::string& server, const std::string& uuid,
                                      const std::string& requestId);
  // The configured services server as "http://host:port" (no trailing slash), "" for none.
  static std::string ServicesServerBase();
  // Text made safe for a URL's query ("a b" -> "a%20b").
  static std::string UrlEncode(const std::string& text);

 private:
  static void OpenPage(const std::string& what, const std::string& url);
  static void AskForReward(const std::string& catalogueNumber, const std::string& uuid, const std::string& code,
                           RewardReply reply);
  // Sends one request; `then` runs after an answer that was credited.
  static void SendReward(const std::string& catalogueNumber, const std::string& uuid, const std::string& requestId,
                         const std::string& code, RewardReply reply, std::function<void()> then);

  static inline std::string override_;
  static inline std::string moreGamesPackage_;
  static inline std::string lastPage_;
  static inline std::string lastStorePage_;
};

}  // namespace dm::game
