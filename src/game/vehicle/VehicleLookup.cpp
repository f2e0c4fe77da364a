/*
 * Looks up the game view for vehicle components; a null `from` skips the parent search and goes
 * straight to the name.
 */
#include "game/vehicle/VehicleLookup.h"

#include "engine/core/Component.h"
#include "game/stage/GameView.h"

namespace dm::game {

GameView* FindGameView(const Component* from) {
  if (from != nullptr) {
    if (GameView* view = from->gameObject()->GetComponentInParent<GameView>()) return view;
  }
  return FindComponentOn<GameView>("GameView");
}

}  // namespace dm::game
