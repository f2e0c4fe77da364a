#pragma once

namespace dm::game {

// Registers the in-game view and the popups around play: GameView, LoadingPopup and
// MultiStartPopup.
void RegisterPlayComponents();

}  // namespace dm::game
