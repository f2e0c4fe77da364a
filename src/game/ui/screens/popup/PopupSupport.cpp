/*
 * Holds one shared set of replaceable functions, filled at first with calls into SupportKit.
 * Popups reach it through Get at each press, so a replaced function takes effect with the next
 * press.
 */
#include "game/ui/screens/popup/PopupSupport.h"

#include <optional>

#include "game/platform/SupportKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/lobby/MainView.h"

namespace dm::game {

namespace {

PopupSupport Defaults() {
  PopupSupport s;
  s.openFacebook = [] { SupportKit::OpenFacebookPage(); };
  s.openYoutube = [] { SupportKit::OpenYoutubePage(); };
  s.openStorePage = [](const std::string& packageName) { SupportKit::OpenStorePage(packageName); };
  s.openHelp = [] { SupportKit::OpenHelpPage(); };
  s.share = [](const std::string& title, const std::string& packageName) { SupportKit::Share(title, packageName); };
  s.openRewardCode = [](GameObject* anchor, const std::string& catalogue, const std::string& uuid,
                        PopupSupport::Reply reply) {
    // The kit's popup takes the code; no answer in time counts as a code that gave nothing.
    SupportKit::ShowRewardCode(anchor, catalogue, uuid, [reply](const std::optional<std::string>& answer) {
      // An empty answer becomes "0", which the option popup's reply handler treats as no gold.
      if (reply) reply(answer.value_or("0"));
    });
  };
  s.moreGamesAvailable = [] { return SupportKit::IsMoreGamesAvailable(); };
  s.openMoreGames = [](std::function<void()> onClose) { SupportKit::ShowMoreGames(onClose); };
  s.openDeveloperPage = [] { SupportKit::OpenDeveloperPage(); };
  s.refreshLobby = [] {
    // The lobby is looked up at call time, so the call does nothing when there is no such view.
    if (MainView* lobby = UIManager::Instance()->GetView<MainView>()) lobby->Refresh();
  };
  return s;
}

}  // namespace

PopupSupport& PopupSupport::Get() {
  // Built on the first call and kept for the rest of the run.
  static PopupSupport support = Defaults();
  return support;
}

// Assigns into the existing object, so references obtained from Get stay valid and see the
// defaults again.
void PopupSupport::Reset() { Get() = Defaults(); }

std::string PopupSupport::CatalogueNumber() { return SupportKit::CatalogueNumber(); }

}  // namespace dm::game
