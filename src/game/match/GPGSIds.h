/*
 * Ties the game's achievement and leaderboard numbers to the text ids used by the play-services
 * client. An enum value serves as an array index, and the table at that index holds a setting key
 * and a default id. Enum, count and table therefore have to change together and in the same order.
 * The manager reads the tables to declare the settings and to fill its id lists.
 */
#pragma once
// Achievements and leaderboards of the play-services project, by index, and their ids.
// The ids are settings of the play-services project, one per constant below and named
// like it (settings.json: {"achievement_1__stage_clear": "..."}); the constants are the
// defaults, the ids of our local store.
#include <array>

namespace dm::game {

// The values are array positions and run without gaps: MULTI1 is 7 and so selects
// achievement_multi_mode_first_play, the eighth table entry. Inserting a value in the middle moves
// the ones after it.
enum class ACHIEVEMENT {
  STAGE1 = 0, STAGE10, STAGE50, STAGE100, STAGE200, STAGE300, STAGE400,
  MULTI1, MULTI5, MULTI10, MULTI50, MULTI100,
  CHAL1, CHAL100, CHAL500, CHAL1000, CHAL5000, CHAL10000
};
// Has to match the number of values above. A count larger than the table still compiles and leaves
// null pointers in the last entries, while a smaller one is rejected by the compiler.
constexpr int kAchievementCount = 18;

// Indexes kLeaderboardIdSettings in the same way, so CHALLENGE, which is 2, selects the gold
// ranking.
enum class LEADERBOARD { STAR = 0, MULTI, CHALLENGE };
constexpr int kLeaderboardCount = 3;

// The member names are data too: DM_GPGS_ID turns them into setting keys, so renaming one makes
// values stored under the old key go unread.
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

// A setting key (the constant's name) and its default id.
struct GPGSIdSetting {
  // Both pointers refer to string literals, which live as long as the program, so nothing here
  // owns or frees them.
  const char* key;
  const char* defaultId;
};

// Builds key and default from one name so that they cannot drift apart.
// DM_GPGS_ID(leaderboard_stage_star_rank) gives the key "leaderboard_stage_star_rank" with the
// default "draymarch.leaderboard.stage_stars". The macro is undefined after the tables to keep it
// out of including files.
#define DM_GPGS_ID(name) GPGSIdSetting{#name, GPGSIds::name}
// In ACHIEVEMENT order.
inline constexpr std::array<GPGSIdSetting, kAchievementCount> kAchievementIdSettings = {
    DM_GPGS_ID(achievement_1__stage_clear),
    DM_GPGS_ID(achievement_10__stage_clear),
    DM_GPGS_ID(achievement_50__stage_clear),
    DM_GPGS_ID(achievement_100__stage_clear),
    DM_GPGS_ID(achievement_200__stage_clear),
    DM_GPGS_ID(achievement_300__stage_clear),
    DM_GPGS_ID(achievement_400__stage_clear),
    DM_GPGS_ID(achievement_multi_mode_first_play),
    DM_GPGS_ID(achievement_win_5_multiplayer_games),
    DM_GPGS_ID(achievement_win_10_multiplayer_games),
    DM_GPGS_ID(achievement_win_50_multiplayer_games),
    DM_GPGS_ID(achievement_win_100_multiplayer_games),
    DM_GPGS_ID(achievement_challenge_mode_first_play),
    DM_GPGS_ID(achievement_earn_100_gold_in_challenge_mode),
    DM_GPGS_ID(achievement_earn_500_gold_in_challenge_mode),
    DM_GPGS_ID(achievement_earn_1000_gold_in_challenge_mode),
    DM_GPGS_ID(achievement_earn_5000_gold_in_challenge_mode),
    DM_GPGS_ID(achievement_earn_10000_gold_in_challenge_mode),
};
// In LEADERBOARD order.
inline constexpr std::array<GPGSIdSetting, kLeaderboardCount> kLeaderboardIdSettings = {
    DM_GPGS_ID(leaderboard_stage_star_rank),
    DM_GPGS_ID(leaderboard_multi_play_mode_rank),
    DM_GPGS_ID(leaderboard_challenge_mode_gold_ranking),
};
#undef DM_GPGS_ID

}  // namespace dm::game
