#pragma once
namespace dm::game {
// Registers the bus and its controls: PlayerController, HandleButton, GearButton,
// BreakAccelButton, CameraControlButton and CameraTraking.
void RegisterVehicleComponents();
}  // namespace dm::game
