#pragma once
// Pictures of the play-services screens, painted at run time: the achievement trophy (gold
// when unlocked, grey while locked) and one badge per leaderboard.
#include <memory>

namespace dm {
class Sprite;
}

namespace dm::game::playservices {

// 128 x 128.
std::shared_ptr<Sprite> Trophy(bool unlocked);
// 128 x 128: 0 stars, 1 races (chequered flag), 2 challenge gold (coin stack).
std::shared_ptr<Sprite> LeaderboardBadge(int leaderboard);
// 128 x 128: a round avatar for the local player.
std::shared_ptr<Sprite> Avatar();

}  // namespace dm::game::playservices
