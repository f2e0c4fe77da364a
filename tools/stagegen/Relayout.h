#pragma once
// The way back from a laid-out stage to its map: the map is placed under a "GameRoot" as if
// laid out by hand in the game scene, the stage harness rebuilds it through its record
// (GameController::RefreshObject: every number at 0.1, options truncated as on reading) and
// the record of the rebuilt tree is written. Editing a stage by hand is: lay it out, move
// objects, write it again with the same rules.
//
// Needs a runtime whose component types are registered (app::SetUp).
#include <string>
#include <string_view>

#include "app/Startup.h"
#include "game/stage/StageMap.h"

namespace dm::stagegen {

// The record of `map` laid out under a fresh "GameRoot" and refreshed by the harness. The
// laid-out objects are removed again afterwards.
game::GSE_MainClass Relayout(const game::GSE_MainClass& map, std::string_view source);

}  // namespace dm::stagegen
