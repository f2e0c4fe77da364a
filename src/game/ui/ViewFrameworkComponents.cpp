/*
 * Registers LanguageLabel and EdgePin with the component registry, so both are known by type after
 * one call.
 */
#include "game/ui/ViewFrameworkComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/EdgePin.h"
#include "game/ui/LanguageLabel.h"

namespace dm::game {

void RegisterViewFrameworkComponents() {
  ComponentRegistry::Register<LanguageLabel>();
  ComponentRegistry::Register<EdgePin>();
}

}  // namespace dm::game
