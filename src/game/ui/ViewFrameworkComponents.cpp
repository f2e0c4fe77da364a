#include "game/ui/ViewFrameworkComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/LanguageLabel.h"

namespace dm::game {

void RegisterViewFrameworkComponents() { ComponentRegistry::Register<LanguageLabel>(); }

}  // namespace dm::game
