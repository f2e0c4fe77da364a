#pragma once
// The play-services client: sign-in, achievements and leaderboards. A phone build puts its
// platform's client behind this; the desktop build keeps a local store in the data folder
// (LocalPlayServices). Completions arrive on the game thread, never inside the call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dm {

struct PlayerProfile {
  std::string playerId;
  std::string displayName;
};

struct AchievementDefinition {
  std::string id;
  int totalSteps = 0;  // 0: unlocked at once; otherwise incremental, unlocked at this many steps
};

struct AchievementState {
  std::string id;
  int totalSteps = 0;
  int currentSteps = 0;
  bool unlocked = false;
  std::int64_t unlockedAtUnixMs = 0;  // 0 while locked
};

struct LeaderboardScore {
  std::string id;
  bool hasScore = false;
  std::int64_t bestScore = 0;
  std::int64_t submittedAtUnixMs = 0;  // when the best score was reached
};

struct PlayServicesConfig {
  bool enableSavedGames = true;
  bool debugLog = false;
  std::vector<AchievementDefinition> achievements;
  std::vector<std::string> leaderboards;
  std::string defaultDisplayName = "Player";  // for a profile made at the first sign-in
};

class PlayServicesClient {
 public:
  using Completion = std::function<void(bool success)>;

  virtual ~PlayServicesClient() = default;

  virtual void Initialize(const PlayServicesConfig& config) = 0;
  // Silent: succeeds only for a player who signed in before and has not signed out.
  // Interactive: asks the player (the local store signs the local profile in).
  virtual void Authenticate(bool silent, Completion done) = 0;
  virtual void SignOut() = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual PlayerProfile LocalPlayer() const = 0;

  // progress 100 unlocks; fails when signed out or for an unknown id.
  virtual void ReportProgress(const std::string& achievementId, double progress, Completion done) = 0;
  // Sets the steps to at least `steps` (never lowers them).
  virtual void SetStepsAtLeast(const std::string& achievementId, int steps, Completion done) = 0;
  // Keeps the best (highest) score per leaderboard.
  virtual void ReportScore(const std::string& leaderboardId, std::int64_t score, Completion done) = 0;

  // The client's own screens. The local store has none: it calls the hooks set below,
  // through which the game opens the screens it draws itself.
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardsUI() = 0;
  std::function<void()> onShowAchievements;
  std::function<void()> onShowLeaderboards;

  // What those screens show, in the configured order.
  virtual std::vector<AchievementState> Achievements() const = 0;
  virtual std::vector<LeaderboardScore> Leaderboards() const = 0;

  // The client of this run (the local store unless a platform installed another).
  static PlayServicesClient& Current();
  static void SetCurrent(std::unique_ptr<PlayServicesClient> client);
};

}  // namespace dm
