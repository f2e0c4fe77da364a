#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace hudgen {

using dm::paint::Canvas;

struct SpriteRecipe {
  std::string name;
  std::function<Canvas()> draw;
};

// Every picture of the in-game screen, by file name.
const std::vector<SpriteRecipe>& HudSprites();

}  // namespace hudgen
