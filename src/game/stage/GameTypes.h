/*
 * Plain enumerations that name a game's mode, its phase from set-up to end, and the actions that
 * can change it.
 */
#pragma once
// The game's shared state enumerations.

namespace dm::game {

enum class GameMode { GM_STAGE = 0, GM_CHALLENGE = 1, GM_MULTI = 2 };

enum class GamePhase { GP_INIT = 0, GP_START = 1, GP_PLAYING = 2, GP_GAMEEND = 3 };

enum class GameAction {
  GA_PAUSE = 0,
  GA_ITEMUSE,
  GA_GAMECLEAR,
  GA_RETRY,
  GA_NEXT,
  GA_CONTINUE,
  GA_EXIT,
  GA_SCENECHANGE,
  GA_SELFDISCONNECT,
  GA_ENEMYDISCONNECT
};

}  // namespace dm::game
