#pragma once
// The pictures of our house ads, painted by code so they need no files: a sunny street
// with a parking bay, the yellow Draymarch bus, and a gold coin for the reward card.
// Each call paints a new one (a few milliseconds), so no texture outlives its GL context.
#include <memory>

namespace dm {
class Sprite;
}

namespace dm::game::houseads {

// 640 x 360: sky, hills, the road and a marked parking bay (no bus).
std::shared_ptr<Sprite> StreetScene();
// 640 x 360: the street scene with the bus parked in its bay (the poster of the interstitial).
std::shared_ptr<Sprite> Poster();
// 256 x 120 on a transparent ground: the bus seen from the side, facing right.
std::shared_ptr<Sprite> BusSide();
// 96 x 96: a gold coin.
std::shared_ptr<Sprite> Coin();
// 4 x 4 white, for plain and rounded-less panels tinted by colour.
std::shared_ptr<Sprite> White();
// 64 x 64 white rounded square, nine-sliced with a 20 px border, for buttons and cards.
std::shared_ptr<Sprite> RoundedPanel();

}  // namespace dm::game::houseads
