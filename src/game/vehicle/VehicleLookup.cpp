/*
 * Looks up the in-game view, trying the component's own parents first and the object name only
 * when that finds nothing.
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

void RefreshGameView(const Component* from) {
  if (GameView* view = FindGameView(from)) view->Refresh();
}

}  // namespace dm::game
