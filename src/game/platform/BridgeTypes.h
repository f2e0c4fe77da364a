#pragma once
// The message numbers between the game and the platform side. The number is what travels;
// the gaps are unused on purpose.
namespace dm::game {

// Game to platform.
enum class SENDTYPE {
  UUID = 0,
  APPNAME = 1,
  APPVERSION = 2,
  LOGIN = 3,
  LOGOUT = 4,
  REWARD = 6,
  LEADERBOARD_VIEW = 7,
  ACHIEVEMENTS_VIEW = 8,
  LEADERBOARD_RECODE = 9,
  ACHIEVEMENTS_RECODE = 10,
  SAVEDGAME_SAVE = 11,
  SHOWMIDAD = 12,
  HIDEMIDAD = 13,
  SHOWAD = 14,
  HIDEAD = 15,
  FULLAD = 16,
  REWARDAD = 17,
  FACEBOOK_LINK = 18,
  YOUTUBE_LINK = 19,
  SHARE_LINK = 20,
  TOAST = 21,
  TOAST_QUICK = 22,
  REVIEW = 23,
  MOREGAMES = 24,
  HELP = 25,
  GAME_MULTIGAME = 26,
  GAME_MAPINDEX = 27,
  GAME_CROSSDATA = 28,
  GAME_REMATCH = 29,
  GAME_EXIT = 30,
  GAME_START_REMATCH = 31,
  SHOWDIALOG = 32,
  HIDEDIALOG = 33,
};

// Platform to game.
enum class RECVTYPE {
  APPNAME = 0,
  APPVERSION = 1,
  LANGUAGE = 2,
  NATION = 3,
  LOGIN = 5,
  LOGOUT = 6,
  ADS_READY = 7,
  ADS_REWARD = 8,
  SAVEDGAME_LOAD = 10,
  REWARD = 11,
  GAME_MATCHROOMCREATE = 12,
  GAME_MATCHREADY = 13,
  GAME_MAPINDEX = 14,
  GAME_MATCHSTART = 15,
  GAME_CROSSDATA = 16,
  GAME_REMATCH = 17,
  GAME_SELFDISCONNECT = 18,
  GAME_ENEMYDISCONNECT = 19,
  IOS_SOUND = 20,
};

}  // namespace dm::game
