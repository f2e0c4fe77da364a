#pragma once
// The pictures of the lobby and the popups, by resource path under Sprites/ (without
// ".png"). Each screen keeps its recipes in its own file; main.cpp writes them all.
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace uiart {

using dm::paint::Canvas;

struct Picture {
  std::string path;  // e.g. "02_lobby/btn_stage_lock"
  std::function<Canvas()> draw;
  // Nine-slice border in pixels (left, bottom, right, top), written beside the picture as
  // "<path>.sprite" when any is set, so panels stretch without blurring their corners.
  int border[4] = {0, 0, 0, 0};
};

const std::vector<Picture>& CommonPictures();    // Common.cpp: panels, buttons, stars, coins
const std::vector<Picture>& LobbyPictures();     // Lobby.cpp: title, stage buttons, flags, intro
const std::vector<Picture>& ResultPictures();    // Result.cpp: result and pause popups, reward road
const std::vector<Picture>& OptionPictures();    // Option.cpp: option, play-services and small popups
const std::vector<Picture>& ShopPictures();      // Shop.cpp: shop offers, garage icons, turntable
const std::vector<Picture>& ServicePictures();   // Service.cpp: consent, host toasts, play-services screens
const std::vector<Picture>& MatchPictures();     // Match.cpp: the race pairing screen

}  // namespace uiart
