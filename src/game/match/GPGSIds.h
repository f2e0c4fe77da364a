#pragma once
// Achievements and leaderboards of the play-services project, by index.

namespace dm::game {

enum class ACHIEVEMENT {
  STAGE1 = 0, STAGE10, STAGE50, STAGE100, STAGE200, STAGE300, STAGE400,
  MULTI1, MULTI5, MULTI10, MULTI50, MULTI100,
  CHAL1, CHAL100, CHAL500, CHAL1000, CHAL5000, CHAL10000
};
constexpr int kAchievementCount = 18;

enum class LEADERBOARD { STAR = 0, MULTI, CHALLENGE };
constexpr int kLeaderboardCount = 3;

}  // namespace dm::game
