#pragma once
// A directional light: the sun. It shines along its object's +z. The first enabled light
// lights the world; with `shadows` on it also casts the shadow of moving objects (the bus,
// traffic) in a square around what the main camera looks at. Static scenery receives that
// shadow but casts none, which keeps a large stage cheap.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/math/Color.h"

namespace dm {

class Light : public Component {
  DM_COMPONENT(Light)

 public:
  // The light that lights the world now: the first enabled one; null when there is none
  // (the renderer then uses a soft default sun without shadows).
  static Light* main();
  static const std::vector<Light*>& allLights();

  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.55f;  // 0: no darkening, 1: only ambient in shadow

  // Unit vector the light travels along (its object's forward).
  glm::vec3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Light() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  void Unregister();
  bool registered_ = false;
};

}  // namespace dm
