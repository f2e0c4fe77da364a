#pragma once
// Achievements and leaderboards of the play-services project, by index, and their ids.
// The ids are this game's own; a phone build's play-services project uses the same ones.

namespace dm::game {

enum class ACHIEVEMENT {
  STAGE1 = 0, STAGE10, STAGE50, STAGE100, STAGE200, STAGE300, STAGE400,
  MULTI1, MULTI5, MULTI10, MULTI50, MULTI100,
  CHAL1, CHAL100, CHAL500, CHAL1000, CHAL5000, CHAL10000
};
constexpr int kAchievementCount = 18;

enum class LEADERBOARD { STAR = 0, MULTI, CHALLENGE };
constexpr int kLeaderboardCount = 3;

struct GPGSIds {
  static constexpr const char* achievement_1__stage_clear = "draymarch.achievement.stage_clear_1";
  static constexpr const char* achievement_10__stage_clear = "draymarch.achievement.stage_clear_10";
  static constexpr const char* achievement_50__stage_clear = "draymarch.achievement.stage_clear_50";
  static constexpr const char* achievement_100__stage_clear = "draymarch.achievement.stage_clear_100";
  static constexpr const char* achievement_200__stage_clear = "draymarch.achievement.stage_clear_200";
  static constexpr const char* achievement_300__stage_clear = "draymarch.achievement.stage_clear_300";
  static constexpr const char* achievement_400__stage_clear = "draymarch.achievement.stage_clear_400";
  static constexpr const char* achievement_multi_mode_first_play = "draymarch.achievement.multi_first_play";
  static constexpr const char* achievement_win_5_multiplayer_games = "draymarch.achievement.multi_win_5";
  static constexpr const char* achievement_win_10_multiplayer_games = "draymarch.achievement.multi_win_10";
  static constexpr const char* achievement_win_50_multiplayer_games = "draymarch.achievement.multi_win_50";
  static constexpr const char* achievement_win_100_multiplayer_games = "draymarch.achievement.multi_win_100";
  static constexpr const char* achievement_challenge_mode_first_play = "draymarch.achievement.challenge_first_play";
  static constexpr const char* achievement_earn_100_gold_in_challenge_mode = "draymarch.achievement.challenge_gold_100";
  static constexpr const char* achievement_earn_500_gold_in_challenge_mode = "draymarch.achievement.challenge_gold_500";
  static constexpr const char* achievement_earn_1000_gold_in_challenge_mode = "draymarch.achievement.challenge_gold_1000";
  static constexpr const char* achievement_earn_5000_gold_in_challenge_mode = "draymarch.achievement.challenge_gold_5000";
  static constexpr const char* achievement_earn_10000_gold_in_challenge_mode =
      "draymarch.achievement.challenge_gold_10000";

  static constexpr const char* leaderboard_stage_star_rank = "draymarch.leaderboard.stage_stars";
  static constexpr const char* leaderboard_multi_play_mode_rank = "draymarch.leaderboard.multi_wins";
  static constexpr const char* leaderboard_challenge_mode_gold_ranking = "draymarch.leaderboard.challenge_gold";
};

}  // namespace dm::game
