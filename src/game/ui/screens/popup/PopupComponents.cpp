#include "engine/core/ComponentRegistry.h"
#include "game/ui/screens/ScreenComponents.h"

namespace dm::game {

void RegisterPopupComponents() {}

}  // namespace dm::game
