#pragma once
// The leaderboard screen: one card per leaderboard with its badge, the player's best score
// and when it was reached. The local store keeps only this player's scores, so offline the
// player holds rank 1 of every board with a score; with an account on the services server
// each card shows the player's global rank and the board's leader once the server answers.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "game/platform/playservices/PlayServicesPopup.h"

namespace dm::game::playservices {

class LeaderboardsPopup : public PlayServicesPopup {
  DM_COMPONENT(LeaderboardsPopup)

 public:
  static const char* GetViewName() { return "LeaderboardsPopup"; }

 protected:
  void Fill() override;

 private:
  static void ShowGlobal(GameObject* item, const std::string& boardId);
};

}  // namespace dm::game::playservices
