/*
 * Holds the captions of the play-services screens and turns scores and times into display text.
 * The achievement and leaderboard tables are read by index through functions that check the range
 * and return a general caption for an unknown index. Say then picks one language out of a caption
 * at the moment it is called, so text already placed in a label does not follow a later language
 * change. Captions hold plain pointers to string literals, which live as long as the program, so
 * copying one is cheap.
 */
#include "game/platform/playservices/PlayServicesTexts.h"

#include <array>
#include <ctime>

#include "game/progress/MainManager.h"
#include "game/ui/Language.h"

namespace dm::game::playservices {
namespace {

// The position is the achievement's index, so inserting or moving a row shifts every later
// caption. The size is fixed at 18: an extra row does not compile, while a missing one would leave
// null pointers that Say cannot turn into a string.
constexpr std::array<AchievementText, 18> kAchievements = {{
    {{"First Parking", "첫 주차", "はじめての駐車"}, {"Clear stage 1", "스테이지 1 클리어", "ステージ1をクリア"}},
    {{"Getting the Hang", "감 잡았어", "コツをつかんだ"}, {"Clear 10 stages", "스테이지 10개 클리어", "10ステージをクリア"}},
    {{"Bus Regular", "버스 단골", "バスの常連"}, {"Clear 50 stages", "스테이지 50개 클리어", "50ステージをクリア"}},
    {{"Hundred Bays", "주차칸 백 개", "駐車枠100"}, {"Clear 100 stages", "스테이지 100개 클리어", "100ステージをクリア"}},
    {{"Depot Veteran", "차고지 베테랑", "車庫のベテラン"}, {"Clear 200 stages", "스테이지 200개 클리어", "200ステージをクリア"}},
    {{"Route Master", "노선의 달인", "路線の達人"}, {"Clear 300 stages", "스테이지 300개 클리어", "300ステージをクリア"}},
    {{"Every Bay in Town", "도시의 모든 주차칸", "街じゅうの駐車枠"},
     {"Clear all 400 stages", "스테이지 400개 모두 클리어", "全400ステージをクリア"}},
    {{"First Victory", "첫 승리", "はじめての勝利"}, {"Win your first race", "첫 레이스 승리", "はじめてレースに勝つ"}},
    {{"Racer", "레이서", "レーサー"}, {"Win 5 races", "레이스 5승", "レースで5勝"}},
    {{"Fast Lane", "추월 차선", "追い越し車線"}, {"Win 10 races", "레이스 10승", "レースで10勝"}},
    {{"Road Champion", "도로의 챔피언", "道路のチャンピオン"}, {"Win 50 races", "레이스 50승", "レースで50勝"}},
    {{"Unbeatable", "무적", "無敵"}, {"Win 100 races", "레이스 100승", "レースで100勝"}},
    {{"Challenger", "도전자", "チャレンジャー"}, {"Score in the challenge", "챌린지에서 점수 획득", "チャレンジで得点"}},
    {{"Gold Digger", "금 캐는 사람", "金を掘る人"},
     {"Earn 100 gold in the challenge", "챌린지에서 골드 100 획득", "チャレンジで100ゴールド獲得"}},
    {{"Gold Rush", "골드 러시", "ゴールドラッシュ"},
     {"Earn 500 gold in the challenge", "챌린지에서 골드 500 획득", "チャレンジで500ゴールド獲得"}},
    {{"Treasure Hunter", "보물 사냥꾼", "トレジャーハンター"},
     {"Earn 1,000 gold in the challenge", "챌린지에서 골드 1,000 획득", "チャレンジで1,000ゴールド獲得"}},
    {{"Gold Hoard", "황금 더미", "黄金の山"},
     {"Earn 5,000 gold in the challenge", "챌린지에서 골드 5,000 획득", "チャレンジで5,000ゴールド獲得"}},
    {{"Golden Bus", "황금 버스", "黄金のバス"},
     {"Earn 10,000 gold in the challenge", "챌린지에서 골드 10,000 획득", "チャレンジで10,000ゴールド獲得"}},
}};

// This order has to match LeaderboardBadge: 0 stars, 1 races, 2 challenge gold.
constexpr std::array<Caption, 3> kLeaderboards = {{
    {"Stage Stars", "스테이지 별", "ステージの星"},
    {"Races Won", "레이스 승리", "レース勝利数"},
    {"Challenge Gold", "챌린지 골드", "チャレンジゴールド"},
}};

}  // namespace

std::string Say(const Caption& caption) {
  // Asking Exists first lets a caption be read while there is no MainManager; English is used
  // then.
  const LANGUAGE language = MainManager::Exists() ? MainManager::Instance()->language : LANGUAGE::EN;
  if (language == LANGUAGE::KO) return caption.ko;
  if (language == LANGUAGE::JA) return caption.ja;
  return caption.en;
}

AchievementText AchievementTextOf(int index) {
  if (index < 0 || index >= static_cast<int>(kAchievements.size())) {
    // The description is empty but not null, so Say still works on it.
    return {{"Achievement", "업적", "実績"}, {"", "", ""}};
  }
  return kAchievements[static_cast<std::size_t>(index)];
}

Caption LeaderboardNameOf(int index) {
  if (index < 0 || index >= static_cast<int>(kLeaderboards.size())) return {"Leaderboard", "리더보드", "ランキング"};
  return kLeaderboards[static_cast<std::size_t>(index)];
}

// A comma goes before a digit when the number of digits left is a multiple of three: 1234567 gets
// one with 6 left and one with 3 left, giving 1,234,567. The test i > 0 keeps 123 from starting
// with a comma. The sign is set aside so that it is not counted as a digit.
std::string FormatScore(long long score) {
  const bool negative = score < 0;
  std::string digits = std::to_string(negative ? -score : score);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

// Gives year-month-day in the device's time zone. 1700000000000 ms becomes 1700000000 s, which is
// 2023-11-14 in UTC but already the 15th further east. Zero, a negative time or a failed
// conversion gives empty text.
std::string FormatDay(long long unixMs) {
  if (unixMs <= 0) return "";
  const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return "";
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace dm::game::playservices
