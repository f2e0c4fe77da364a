/*
 * Runs the component registration of each game folder in turn, so one call makes the whole game's
 * types known. A folder that gets its own Register function needs its call added to this list.
 */
#include "game/GameComponents.h"

#include "game/match/MatchComponents.h"
#include "game/objects/ObjectComponents.h"
#include "game/platform/ServiceScreenComponents.h"
#include "game/stage/StageComponents.h"
#include "game/ui/ViewFrameworkComponents.h"
#include "game/ui/screens/ScreenComponents.h"
#include "game/vehicle/VehicleComponents.h"

namespace dm::game {

// Each folder of the game registers its own components.
void RegisterGameComponents() {
  RegisterStageComponents();
  RegisterVehicleComponents();
  RegisterObjectComponents();
  RegisterMatchComponents();
  RegisterViewFrameworkComponents();
  RegisterScreenComponents();
  RegisterServiceScreenComponents();
}

}  // namespace dm::game
