#pragma once
// Display languages and the ids of the localised sentences.

namespace dm::game {

enum class LANGUAGE {
  KO = 0, EN, JA, ZH_CH, ZH_TW, DE, IT, ES, FR, IN, PT, VI, TR, TH, RU, HI
};
constexpr int kLanguageCount = 16;

enum class TextList {
  ITEM_INFO = 0,
  ITEM_INFO2,
  ITEM_COUNT,
  APP_EXIT,
  GAME_RESTART,
  GAME_END,
  REVIEW,
  REWARD_SUCCESS,
  REWARD_FAIL,
  REWARD_FAIL2,
  SOUND_LIC,
  MULTI_REMATCH,
  MULTI_LEFTROOM,
  MULTI_WAITINGOPP,
  MULTI_CONNECTLOST,
  NEEDLOGIN
};

}  // namespace dm::game
