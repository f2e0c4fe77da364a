#pragma once
// What the play-services screens say, in the game's three caption sets (Korean, Japanese,
// English; every other language reads the English one), by index where there is one.
#include <string>

namespace dm::game::playservices {

// A caption in the three sets.
struct Caption {
  const char* en;
  const char* ko;
  const char* ja;
};

// The caption in the player's display language.
std::string Say(const Caption& caption);

struct AchievementText {
  Caption name;
  Caption description;
};

// ACHIEVEMENT order; an index out of range gets a plain fallback.
AchievementText AchievementTextOf(int index);
// LEADERBOARD order.
Caption LeaderboardNameOf(int index);

namespace words {
inline constexpr Caption kUnlocked{"Unlocked", "달성", "達成"};
inline constexpr Caption kLocked{"Locked", "미달성", "未達成"};
inline constexpr Caption kUnlockedCount{"unlocked", "달성", "達成"};
inline constexpr Caption kNoScore{"No score yet", "기록 없음", "記録なし"};
inline constexpr Caption kYourRank{"Your rank  #1", "내 순위  1위", "あなたの順位  1位"};
inline constexpr Caption kNotSignedIn{"Not signed in", "로그인 안 됨", "未ログイン"};
// Online: "Your rank  #" + N + the suffix, and the board's leader.
inline constexpr Caption kYourRankOnline{"Your rank  #", "내 순위  ", "あなたの順位  "};
inline constexpr Caption kRankSuffix{"", "위", "位"};
inline constexpr Caption kWorldTop{"Top: ", "1위: ", "1位: "};
}  // namespace words

// A score as the leaderboard shows it ("1,234").
std::string FormatScore(long long score);
// "23 Dec 2026" for a moment in Unix milliseconds (local time); "" for 0.
std::string FormatDay(long long unixMs);

}  // namespace dm::game::playservices
