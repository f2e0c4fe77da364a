#pragma once
// A scene's own ambient, fog and sky: copies its fields into RenderSettings when enabled
// (a scene or prefab carries it so each stage can set its mood).
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderSettings.h"

namespace dm {

class EnvironmentSettings : public Component {
  DM_COMPONENT(EnvironmentSettings)

 public:
  RenderSettings settings;

  // Copies `settings` into RenderSettings::Get() (also after editing them at run time).
  void Apply() const;
  void OnEnable() override { Apply(); }
  void Fields(FieldVisitor& visitor) override;
};

}  // namespace dm
