/*
 * Registers the vehicle component types with ComponentRegistry in a single call. SteerButton,
 * HornButton and ParkingSensor belong to the set along with the driving controls and the camera.
 * Each type is passed as a template argument, so a new component needs its include above and its
 * own line here.
 */
#include "game/vehicle/VehicleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/vehicle/BreakAccelButton.h"
#include "game/vehicle/CameraControlButton.h"
#include "game/vehicle/CameraTraking.h"
#include "game/vehicle/GearButton.h"
#include "game/vehicle/HandleButton.h"
#include "game/vehicle/HornButton.h"
#include "game/vehicle/ParkingSensor.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/SteerButton.h"

namespace dm::game {

void RegisterVehicleComponents() {
  ComponentRegistry::Register<PlayerController>();
  ComponentRegistry::Register<HandleButton>();
  ComponentRegistry::Register<GearButton>();
  ComponentRegistry::Register<BreakAccelButton>();
  ComponentRegistry::Register<CameraControlButton>();
  ComponentRegistry::Register<CameraTraking>();
  ComponentRegistry::Register<SteerButton>();
  ComponentRegistry::Register<HornButton>();
  ComponentRegistry::Register<ParkingSensor>();
}

}  // namespace dm::game
