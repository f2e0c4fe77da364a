#include "engine/core/ComponentRegistry.h"
#include "game/ui/screens/ScreenComponents.h"

namespace dm::game {

void RegisterLobbyComponents() {}

}  // namespace dm::game
