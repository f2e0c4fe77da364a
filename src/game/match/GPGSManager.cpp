#include "game/match/GPGSManager.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace dm::game {
namespace {

bool ValidAchievement(int index) { return index >= 0 && index < kAchievementCount; }
bool ValidLeaderboard(int index) { return index >= 0 && index < kLeaderboardCount; }

// The name a newly made local profile gets: the "playerName" setting, else the login name.
std::string DefaultDisplayName() {
  std::string name = Settings::Get().GetString("playerName");
  if (name.empty()) {
    const char* user = std::getenv("USER");
    if (user != nullptr) name = user;
  }
  return name.empty() ? "Player" : name;
}

void LogLine(const std::string& text) { Log::Info("GPGSManager - " + text); }

}  // namespace

const std::array<std::string, kAchievementCount> GPGSManager::achieveList = {
    GPGSIds::achievement_1__stage_clear,
    GPGSIds::achievement_10__stage_clear,
    GPGSIds::achievement_50__stage_clear,
    GPGSIds::achievement_100__stage_clear,
    GPGSIds::achievement_200__stage_clear,
    GPGSIds::achievement_300__stage_clear,
    GPGSIds::achievement_400__stage_clear,
    GPGSIds::achievement_multi_mode_first_play,
    GPGSIds::achievement_win_5_multiplayer_games,
    GPGSIds::achievement_win_10_multiplayer_games,
    GPGSIds::achievement_win_50_multiplayer_games,
    GPGSIds::achievement_win_100_multiplayer_games,
    GPGSIds::achievement_challenge_mode_first_play,
    GPGSIds::achievement_earn_100_gold_in_challenge_mode,
    GPGSIds::achievement_earn_500_gold_in_challenge_mode,
    GPGSIds::achievement_earn_1000_gold_in_challenge_mode,
    GPGSIds::achievement_earn_5000_gold_in_challenge_mode,
    GPGSIds::achievement_earn_10000_gold_in_challenge_mode,
};

const std::array<std::string, kLeaderboardCount> GPGSManager::leaderList = {
    GPGSIds::leaderboard_stage_star_rank,
    GPGSIds::leaderboard_multi_play_mode_rank,
    GPGSIds::leaderboard_challenge_mode_gold_ranking,
};

int GPGSManager::TotalStepsOf(int achievementIndex) {
  switch (static_cast<ACHIEVEMENT>(achievementIndex)) {
    case ACHIEVEMENT::STAGE400: return 400;
    case ACHIEVEMENT::MULTI100: return 100;
    case ACHIEVEMENT::CHAL10000: return 10000;
    default: return 0;
  }
}

void GPGSManager::Write(const std::string& text) const {
  const GameObject* go = gameObject();
  Log::Info((go != nullptr ? go->name() : std::string("GPGSManager")) + " - " + text);
}

void GPGSManager::initGPGS() {
  PlayServicesConfig config;
  config.enableSavedGames = true;
  config.debugLog = true;
  config.defaultDisplayName = DefaultDisplayName();
  for (int i = 0; i < kAchievementCount; ++i) config.achievements.push_back({achieveList[i], TotalStepsOf(i)});
  config.leaderboards.assign(leaderList.begin(), leaderList.end());
  Client().Initialize(config);
  initialised_ = true;
  SignInSilently();
}

void GPGSManager::SignInSilently() {
  Client().Authenticate(true, [](bool ok) {
    if (GPGSManager::Exists()) GPGSManager::Instance()->signinSuccess(ok);
  });
}

void GPGSManager::SignIn(int signInWith, const std::vector<std::uint8_t>* myData) {
  _signInWith = signInWith;
  if (myData != nullptr) _myData = *myData;
  Client().Authenticate(false, [](bool ok) {
    if (GPGSManager::Exists()) GPGSManager::Instance()->signinSuccess(ok);
  });
}

void GPGSManager::SignOut() {
  Client().SignOut();
  Write("LOGOUT");
  if (onLogout) onLogout();
}

void GPGSManager::signinSuccess(bool isSuccess) {
  if (!isSuccess) {
    Write("sign-in failed: LOGOUT");
    if (onLogout) onLogout();
    return;
  }
  Write("sign-in success: LOGIN");
  if (onLogin) onLogin();
  // The pending request stays: a later sign-in repeats it unless SignIn replaced it.
  switch (_signInWith) {
    case kSignInLeaderboardView: showLeaderboards(); break;
    case kSignInAchievementsView: showAchievements(); break;
    case kSignInMultiGame:
      if (onStartMatchSearch) onStartMatchSearch();
      else Write("match search requested, but no match transport is hooked up");
      break;
    default: break;
  }
}

void GPGSManager::showAchievements() {
  if (IsSignedIn()) Client().ShowAchievementsUI();
  else SignIn(kSignInAchievementsView);
}

void GPGSManager::showLeaderboards() {
  if (IsSignedIn()) Client().ShowLeaderboardsUI();
  else SignIn(kSignInLeaderboardView);
}

void GPGSManager::unlockAchievement(int index) {
  if (!ValidAchievement(index)) {
    Write("unlock achievements : no achievement " + std::to_string(index));
    return;
  }
  requests_.push_back({"unlock", index, 100});
  const std::string& id = achieveList[static_cast<std::size_t>(index)];
  Write("unlock achievements : " + id);
  Client().ReportProgress(id, 100.0, [](bool ok) {
    LogLine(ok ? "achievement unlock success " : "achievement unlock failed");
  });
}

void GPGSManager::setStepAchievement(int index, int step) {
  if (step <= 0) return;
  if (!ValidAchievement(index)) {
    Write("setstep achievements : no achievement " + std::to_string(index));
    return;
  }
  requests_.push_back({"step", index, step});
  const std::string& id = achieveList[static_cast<std::size_t>(index)];
  Write("setstep achievements : " + id + ", " + std::to_string(step));
  Client().SetStepsAtLeast(id, step, [](bool ok) {
    LogLine(ok ? "achievement set step success" : "achievement set step failed");
  });
}

void GPGSManager::reportLeaderboard(int leaderIndex, std::int64_t data) {
  if (!ValidLeaderboard(leaderIndex)) {
    Write("report leaderboard : no leaderboard " + std::to_string(leaderIndex));
    return;
  }
  requests_.push_back({"leaderboard", leaderIndex, data});
  const std::string& id = leaderList[static_cast<std::size_t>(leaderIndex)];
  Write("report leaderboard : " + id + ", " + std::to_string(data));
  Client().ReportScore(id, data, [](bool ok) { LogLine(std::string("leader submit : ") + (ok ? "success" : "false")); });
}

bool GPGSManager::IsSignedIn() const { return Client().IsAuthenticated(); }
PlayerProfile GPGSManager::LocalPlayer() const { return Client().LocalPlayer(); }
std::vector<AchievementState> GPGSManager::Achievements() const { return Client().Achievements(); }
std::vector<LeaderboardScore> GPGSManager::Leaderboards() const { return Client().Leaderboards(); }

}  // namespace dm::game
