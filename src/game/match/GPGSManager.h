#pragma once
// Play services: sign-in, achievements and leaderboards, over the platform's play-services
// client (on the desktop the local store in the data folder). The game's rules decide what
// to report (MainManager); this only carries it out, logs the results and raises LOGIN and
// LOGOUT through the hooks the bridge sets.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/MonoSingleton.h"
#include "engine/services/PlayServicesClient.h"
#include "game/match/GPGSIds.h"

namespace dm {
class Settings;
}

namespace dm::game {

class GPGSManager : public MonoSingleton<GPGSManager> {
 public:
  // The pending requests an interactive sign-in can carry (the bridge's message values).
  static constexpr int kSignInNone = 0;
  static constexpr int kSignInLeaderboardView = 7;    // LEADERBOARD_VIEW
  static constexpr int kSignInAchievementsView = 8;   // ACHIEVEMENTS_VIEW
  static constexpr int kSignInMultiGame = 26;         // GAME_MULTIGAME

  // Achievement ids by ACHIEVEMENT, leaderboard ids by LEADERBOARD, from the settings
  // (read when the manager is made and again by initGPGS).
  std::array<std::string, kAchievementCount> achieveList;
  std::array<std::string, kLeaderboardCount> leaderList;
  void LoadIds();
  // Declares the 21 id settings (for --help and type checks).
  static void DeclareSettings(Settings& settings);
  // Steps of the three incremental achievements (0 for the others).
  static int TotalStepsOf(int achievementIndex);
  // The local player's name: the signed-in profile's, else the one a new profile would get.
  static std::string LocalPlayerName();

  // What was asked of the client, in order (for the screens' tests and the economy's).
  struct Request {
    std::string what;  // "unlock", "step", "leaderboard"
    int index = 0;
    std::int64_t value = 0;
  };

  void Initialize() override { LoadIds(); }
  void initGPGS();
  void SignInSilently();
  void SignIn(int signInWith, const std::vector<std::uint8_t>* myData = nullptr);
  void SignOut();
  void showAchievements();
  void showLeaderboards();
  void unlockAchievement(int index);
  void setStepAchievement(int index, int step);
  void reportLeaderboard(int leaderIndex, std::int64_t data);

  // The sign-in completion, silent and interactive alike.
  void signinSuccess(bool isSuccess);

  // Hooks of the bridge: LOGIN, LOGOUT, and the match search a sign-in was waiting for.
  std::function<void()> onLogin;
  std::function<void()> onLogout;
  std::function<void()> onStartMatchSearch;

  bool IsSignedIn() const;
  PlayerProfile LocalPlayer() const;
  // What the game's achievement and leaderboard screens show, in index order.
  std::vector<AchievementState> Achievements() const;
  std::vector<LeaderboardScore> Leaderboards() const;

  int signInWith() const { return _signInWith; }
  const std::vector<Request>& requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }
  bool initialised() const { return initialised_; }

 private:
  void Write(const std::string& text) const;
  PlayServicesClient& Client() const { return PlayServicesClient::Current(); }

  int _signInWith = kSignInNone;
  std::vector<std::uint8_t> _myData;
  std::vector<Request> requests_;
  bool initialised_ = false;
};

}  // namespace dm::game
