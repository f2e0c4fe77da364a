/*
 * Makes MeshFilter known to ComponentRegistry, where PrefabBuilder looks up component types.
 */
#include "engine/resources/ResourceComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/resources/MeshFilter.h"

namespace dm {

void RegisterResourceComponents() { ComponentRegistry::Register<MeshFilter>(); }

}  // namespace dm
