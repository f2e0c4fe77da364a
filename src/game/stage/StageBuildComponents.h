#pragma once
namespace dm::game {

// The stage builder, the stage harness, the ghost bus, the tutorial and the camera preview.
void RegisterStageBuildComponents();

}  // namespace dm::game
