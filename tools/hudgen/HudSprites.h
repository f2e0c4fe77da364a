#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace hudgen {

using dm::paint::Canvas;

struct SpriteRecipe {
  std::string name;
  std::function<Canvas()> draw;
  // Sliced-image border in pixels: left, bottom, right, top (all 0: none). A picture drawn
  // with a hollow centre (a frame) leaves everything inside the border transparent, so the
  // screen can skip that part.
  std::array<int, 4> border{};
  bool hollow = false;
};

// Every picture of the in-game screen, by file name.
const std::vector<SpriteRecipe>& HudSprites();

}  // namespace hudgen
