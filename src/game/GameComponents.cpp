/*
 * Runs the registration functions of six game modules in a fixed order, so that one call makes the
 * component types of all six known.
 */
#include "game/GameComponents.h"

#include "game/objects/ObjectComponents.h"
#include "game/platform/ServiceScreenComponents.h"
#include "game/stage/PlayComponents.h"
#include "game/stage/StageBuildComponents.h"
#include "game/ui/screens/ScreenComponents.h"
#include "game/vehicle/VehicleComponents.h"

namespace dm::game {

void RegisterGameComponents() {
  RegisterStageBuildComponents();
  RegisterPlayComponents();
  RegisterVehicleComponents();
  RegisterObjectComponents();
  RegisterScreenComponents();
  RegisterServiceScreenComponents();
}

}  // namespace dm::game
