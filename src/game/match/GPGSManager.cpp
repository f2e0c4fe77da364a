/*
 * Turns the game's sign-in, achievement and leaderboard requests into calls on the current
 * play-services client, and passes the reports on to OnlineReports too. Ids come from the settings
 * into two arrays, and a report looks its id up there after a range check. initGPGS loads the ids,
 * initialises the client and then asks for a silent sign-in. Silent and interactive sign-ins both
 * end in signinSuccess, which tells CloudSave, raises LOGIN and then carries out the request left
 * in _signInWith.
 */
#include "game/match/GPGSManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "game/platform/CloudSave.h"
#include "game/platform/GameApplication.h"
#include "game/platform/OnlineReports.h"
#include "game/ui/UIManager.h"

namespace dm::game {
namespace {

bool ValidAchievement(int index) { return index >= 0 && index < kAchievementCount; }
bool ValidLeaderboard(int index) { return index >= 0 && index < kLeaderboardCount; }

void LogLine(const std::string& text) { Log::Info("GPGSManager - " + text); }

}  // namespace

namespace {
std::string IdFromSetting(const GPGSIdSetting& id) {
  const std::string value = Settings::Get().GetString(id.key);
  return value.empty() ? id.defaultId : value;
}
}  // namespace

std::string GPGSManager::LocalPlayerName() {
  // Static and asks the client directly, so it needs no manager instance. A signed-in profile with
  // an empty name falls through to the default too.
  const PlayServicesClient& client = PlayServicesClient::Current();
  if (client.IsAuthenticated()) {
    std::string name = client.LocalPlayer().displayName;
    if (!name.empty()) return name;
  }
  return GameApplication::DefaultPlayerName();
}

void GPGSManager::LoadIds() {
  for (int i = 0; i < kAchievementCount; ++i) achieveList[i] = IdFromSetting(kAchievementIdSettings[i]);
  for (int i = 0; i < kLeaderboardCount; ++i) leaderList[i] = IdFromSetting(kLeaderboardIdSettings[i]);
}

void GPGSManager::DeclareSettings(Settings& settings) {
  for (const GPGSIdSetting& id : kAchievementIdSettings) {
    settings.Declare({id.key, SettingType::Text, id.defaultId, "play-services achievement id"});
  }
  for (const GPGSIdSetting& id : kLeaderboardIdSettings) {
    settings.Declare({id.key, SettingType::Text, id.defaultId, "play-services leaderboard id"});
  }
}

// Unlisted achievements and numbers outside the enum give 0, which unlockAchievement raises to one
// step for its account report.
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
  LoadIds();
  PlayServicesConfig config;
  config.enableSavedGames = true;
  config.debugLog = true;
  config.defaultDisplayName = GameApplication::DefaultPlayerName();
  for (int i = 0; i < kAchievementCount; ++i) config.achievements.push_back({achieveList[i], TotalStepsOf(i)});
  config.leaderboards.assign(leaderList.begin(), leaderList.end());
  PlayServicesClient& client = Client();
  client.Initialize(config);
  // A client without screens of its own (the local store) shows the game's.
  if (!client.onShowAchievements) client.onShowAchievements = [] { UIManager::Instance()->Show("AchievementsPopup"); };
  if (!client.onShowLeaderboards) client.onShowLeaderboards = [] { UIManager::Instance()->Show("LeaderboardsPopup"); };
  initialised_ = true;
  SignInSilently();
}

void GPGSManager::SignInSilently() {
  // The callback holds no pointer and looks the manager up anew, since the answer may come after
  // the manager is destroyed; Exists keeps a late one from reaching for a missing instance.
  Client().Authenticate(true, [](bool ok) {
    if (GPGSManager::Exists()) GPGSManager::Instance()->signinSuccess(ok);
  });
}

void GPGSManager::SignIn(int signInWith, const std::vector<std::uint8_t>* myData) {
  // Stored before Authenticate, as signinSuccess reads it when the answer comes. Passing
  // kSignInNone clears an older request; a null myData leaves the earlier bytes in place.
  _signInWith = signInWith;
  if (myData != nullptr) _myData = *myData;
  Client().Authenticate(false, [](bool ok) {
    if (GPGSManager::Exists()) GPGSManager::Instance()->signinSuccess(ok);
  });
}

void GPGSManager::SignOut() {
  Client().SignOut();
  // With a services server the account stops too; the local store goes on.
  CloudSave::Instance()->PlayerSignedOut();
  Write("LOGOUT");
  if (onLogout) onLogout();
}

// A failure raises LOGOUT even if nobody was signed in, and leaves CloudSave and the pending
// request alone.
void GPGSManager::signinSuccess(bool isSuccess) {
  if (!isSuccess) {
    Write("sign-in failed: LOGOUT");
    if (onLogout) onLogout();
    return;
  }
  Write("sign-in success: LOGIN");
  // Before LOGIN, whose re-reports then reach the account as well.
  CloudSave::Instance()->PlayerSignedIn();
  if (onLogin) onLogin();
  // The pending request stays: a later sign-in repeats it unless SignIn replaced it.
  switch (_signInWith) {
    // Example: showLeaderboards while signed out calls SignIn(7); success lands here with
    // _signInWith at 7 and calls showLeaderboards again, which now finds the player signed in and
    // opens the view.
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
  // Recorded before the client is asked, so the list holds requests whether or not they succeed; a
  // bad index leaves no entry. The 100 is the percentage handed to ReportProgress.
  requests_.push_back({"unlock", index, 100});
  const std::string& id = achieveList[static_cast<std::size_t>(index)];
  Write("unlock achievements : " + id);
  Client().ReportProgress(id, 100.0, [](bool ok) {
    LogLine(ok ? "achievement unlock success " : "achievement unlock failed");
  });
  // On the account too: an unlock is all of an achievement's steps (one for a plain one).
  OnlineReports::Instance()->ReportSteps(id, std::max(1, TotalStepsOf(index)));
}

void GPGSManager::setStepAchievement(int index, int step) {
  // The step is a total to reach, not an amount to add: 37 followed by 40 asks for at least 40,
  // not 77. Zero and negative steps are dropped without a log line or a request entry.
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
  OnlineReports::Instance()->ReportSteps(id, step);
}

// A valid score is passed on as it comes, with no comparison against earlier ones here.
void GPGSManager::reportLeaderboard(int leaderIndex, std::int64_t data) {
  if (!ValidLeaderboard(leaderIndex)) {
    Write("report leaderboard : no leaderboard " + std::to_string(leaderIndex));
    return;
  }
  requests_.push_back({"leaderboard", leaderIndex, data});
  const std::string& id = leaderList[static_cast<std::size_t>(leaderIndex)];
  Write("report leaderboard : " + id + ", " + std::to_string(data));
  Client().ReportScore(id, data, [](bool ok) { LogLine(std::string("leader submit : ") + (ok ? "success" : "false")); });
  OnlineReports::Instance()->ReportScore(id, data);
}

bool GPGSManager::IsSignedIn() const { return Client().IsAuthenticated(); }
PlayerProfile GPGSManager::LocalPlayer() const { return Client().LocalPlayer(); }
std::vector<AchievementState> GPGSManager::Achievements() const { return Client().Achievements(); }
std::vector<LeaderboardScore> GPGSManager::Leaderboards() const { return Client().Leaderboards(); }

}  // namespace dm::game
