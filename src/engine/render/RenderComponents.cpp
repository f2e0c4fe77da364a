/*
 * Registers the render components through one explicit call, so a type added to this list becomes
 * known to the registry when that call runs and not before.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/EnvironmentSettings.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace dm {

void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>();
  ComponentRegistry::Register<Light>();
  ComponentRegistry::Register<MeshRenderer>();
  ComponentRegistry::Register<ParticleSystem>();
  ComponentRegistry::Register<EnvironmentSettings>();
}

}  // namespace dm
