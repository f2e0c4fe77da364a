#pragma once
// The desktop play-services client: a local profile, achievements and leaderboard bests in
// "playservices.json" in the data folder (or a file named by the caller), written
// atomically with a ".bak" copy of the previous state. A file that cannot be read is set
// aside and the backup taken in its place when it is good (engine/platform/AtomicFile).
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/services/PlayServicesClient.h"

namespace dm {

class LocalPlayServices : public PlayServicesClient {
 public:
  // Empty path: "playservices.json" in the data folder.
  explicit LocalPlayServices(std::string path = "");

  void Initialize(const PlayServicesConfig& config) override;
  void Authenticate(bool silent, Completion done) override;
  void SignOut() override;
  bool IsAuthenticated() const override { return signedIn_; }
  PlayerProfile LocalPlayer() const override { return profile_; }

  void ReportProgress(const std::string& achievementId, double progress, Completion done) override;
  void SetStepsAtLeast(const std::string& achievementId, int steps, Completion done) override;
  void ReportScore(const std::string& leaderboardId, std::int64_t score, Completion done) override;

  void ShowAchievementsUI() override;
  void ShowLeaderboardsUI() override;
  std::vector<AchievementState> Achievements() const override;
  std::vector<LeaderboardScore> Leaderboards() const override;

  // How often the screens were asked for (for the game's screens and tests).
  int achievementsUiShown() const { return achievementsUiShown_; }
  int leaderboardsUiShown() const { return leaderboardsUiShown_; }
  const std::string& FilePath() const;
  bool initialised() const { return initialised_; }

 private:
  void Load();
  bool ParseStore(const std::string& text, std::string& why);
  // Fills the state from a parsed store; throws nlohmann::json::exception on a wrongly typed member.
  bool ReadStore(const nlohmann::json& root);
  void Save() const;
  // Hands the result to `done` on the game thread (next frame).
  static void Deliver(Completion done, bool success);

  std::string path_;
  mutable std::string resolvedPath_;
  PlayServicesConfig config_;
  bool initialised_ = false;
  bool signedIn_ = false;
  bool hasProfile_ = false;
  PlayerProfile profile_;
  std::map<std::string, AchievementState> achievements_;
  std::map<std::string, LeaderboardScore> leaderboards_;
  int achievementsUiShown_ = 0;
  int leaderboardsUiShown_ = 0;
};

}  // namespace dm
