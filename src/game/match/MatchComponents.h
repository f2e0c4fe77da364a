#pragma once
namespace dm::game {

// The match folder's components: the ghost bus and the match countdown popup.
void RegisterMatchComponents();

}  // namespace dm::game
