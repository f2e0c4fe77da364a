#pragma once
// The desktop shell's side of the host protocol. It answers the game's "recv" calls the
// way a phone's activity would: toasts and the waiting dialog go to an overlay drawn over
// the game, store, help and social pages open in the system browser, a share copies the
// game's link to the clipboard. At start it tells the game its name, version, language and
// nation, taken from the system locale unless settings say otherwise.
//
// The message numbers below are the host side of the protocol; the game has its own named
// copies of them (they must agree, and a test checks that they do).
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/services/HostApplication.h"
#include "engine/services/HostOverlay.h"

namespace dm {

class Settings;

struct DesktopHostConfig {
  std::string appName = Application::product().name;
  std::string appVersion = "1.0.0";
  int language = 1;          // the game's language number (0 Korean, 1 English, ...)
  std::string nation = "us";  // two lower-case letters
  std::string storePageUrl;
  std::string helpPageUrl;
  std::string facebookPageUrl;
  std::string youtubePageUrl;
  std::string shareToast = "Link copied";  // shown after a share put the store page on the clipboard
  std::string targetObject = Application::product().hostObject;  // where host messages go
};

class DesktopHost : public HostApplication {
 public:
  // Messages from the game ("recv" types).
  enum Call {
    kUuid = 0, kAppName = 1, kAppVersion = 2, kFacebook = 18, kYoutube = 19, kShare = 20, kToast = 21,
    kToastQuick = 22, kReview = 23, kMoreGames = 24, kHelp = 25, kShowDialog = 32, kHideDialog = 33,
  };
  // Messages to the game (the first number of every text).
  enum Message { kMsgAppName = 0, kMsgAppVersion = 1, kMsgLanguage = 2, kMsgNation = 3 };
  static constexpr float kToastSeconds = 3.5f;
  static constexpr float kQuickToastSeconds = 2.0f;
  // Longer toast texts are cut: a toast is one or two lines.
  static constexpr std::size_t kMaxToastBytes = 512;

  DesktopHost(DesktopHostConfig config, std::unique_ptr<HostOverlay> overlay);

  void recv(int type, int number1, int number2, int number3) override;
  void recv(int type, const std::vector<std::uint8_t>& data) override;
  void recv(int type, const std::string& data) override;

  // Queues the four start-up messages (name, version, language, nation) for the game.
  void SendStartupMessages() const;

  const DesktopHostConfig& config() const { return config_; }
  HostOverlay* overlay() const { return overlay_.get(); }
  // Which pages were asked for, for tests ("" entries when a page is not configured).
  const std::vector<std::string>& pagesOpened() const { return pagesOpened_; }

  // The configuration of this run: locale first, then the settings "appName",
  // "appVersion", "language" and "nation" (empty means not set) and the page URLs.
  static DesktopHostConfig ConfigFrom(const Settings& settings, const std::string& locale,
                                      const std::string& version);
  // The game's language number for a language code or tag ("ko", "zh-hant", "pt_BR").
  // Unknown codes give English.
  static int LanguageNumberOf(const std::string& languageTag);
  // A nation code the game can use: two lower-case letters ("KR" -> "kr"); "" otherwise.
  static std::string NationOf(const std::string& country);

 private:
  void OpenPage(const std::string& what, const std::string& url);
  void Reply(int message, const std::string& field) const;

  DesktopHostConfig config_;
  std::unique_ptr<HostOverlay> overlay_;
  std::vector<std::string> pagesOpened_;
};

}  // namespace dm
