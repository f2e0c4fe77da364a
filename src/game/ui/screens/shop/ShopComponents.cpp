/*
 * Puts the shop and garage popup types into the component registry through a single call.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/ui/screens/ScreenComponents.h"
#include "game/ui/screens/shop/GaragePopup.h"
#include "game/ui/screens/shop/ShopPopup.h"

namespace dm::game {

void RegisterShopComponents() {
  ComponentRegistry::Register<ShopPopup>();
  ComponentRegistry::Register<GaragePopup>();
}

}  // namespace dm::game
