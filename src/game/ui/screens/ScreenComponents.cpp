/*
 * Runs the four screen groups' registration functions in turn, behind one call.
 */
#include "game/ui/screens/ScreenComponents.h"

namespace dm::game {

void RegisterScreenComponents() {
  RegisterLobbyComponents();
  RegisterResultComponents();
  RegisterPopupComponents();
  RegisterShopComponents();
}

}  // namespace dm::game
