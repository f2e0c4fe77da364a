#pragma once
// The support-kit calls the option and exit popups make: the maker's social pages, the
// store page, help, sharing, reward codes and the more-games page. Each call goes through
// a replaceable function so the popups stay independent of how the kit reaches the
// outside world (and tests can watch what was asked). The defaults forward to SupportKit.
#include <functional>
#include <string>

namespace dm {
class GameObject;
}

namespace dm::game {

struct PopupSupport {
  using Reply = std::function<void(const std::string& reply)>;

  std::function<void()> openFacebook;
  std::function<void()> openYoutube;
  std::function<void(const std::string& packageName)> openStorePage;
  std::function<void()> openHelp;
  std::function<void(const std::string& title, const std::string& packageName)> share;
  // Reward codes: the anchor object, the game's catalogue number, the install id, and the
  // reply (the granted gold as decimal text; 0 or less when the code gave nothing).
  std::function<void(GameObject* anchor, const std::string& catalogue, const std::string& uuid, Reply reply)>
      openRewardCode;
  std::function<bool()> moreGamesAvailable;
  std::function<void(std::function<void()> onClose)> openMoreGames;
  std::function<void()> openDeveloperPage;
  // Refreshes the lobby view when it is open (after a reward code changed the gold).
  std::function<void()> refreshLobby;

  // The calls of this run.
  static PopupSupport& Get();
  // Back to the defaults.
  static void Reset();
  // The game's catalogue number at the maker (a setting).
  static std::string CatalogueNumber();
};

}  // namespace dm::game
