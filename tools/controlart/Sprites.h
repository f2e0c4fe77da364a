#pragma once
// The pictures of the driving controls: the steering wheel, the gear selector and the two
// pedals, each drawn at the size its widget shows it (one pixel a UI unit).
#include <string>
#include <vector>

#include "Canvas.h"

namespace dm::controlart {

struct Sprite {
  std::string name;  // file name without ".png"
  dm::paint::Canvas picture;
};

// Every control picture, in a fixed order.
std::vector<Sprite> BuildControlSprites();

// Where the pictures go, under the assets root.
inline constexpr const char* kSpriteFolder = "Sprites/03_ingame/control";

}  // namespace dm::controlart
