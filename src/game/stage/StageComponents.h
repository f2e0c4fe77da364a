#pragma once
namespace dm::game {

// The stage folder's components: the stage builder, the stage harness and the in-game view.
void RegisterStageComponents();

}  // namespace dm::game
