/*
 * Keeps a list of enabled lights in the order they were enabled; main() returns its front.
 * Disabling, destruction and the destructor all go through Unregister, so the list holds no dead
 * pointers. A light switched off and on again moves to the end, which can change the main light.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"

namespace dm {
namespace {
std::vector<Light*>& Registry() {
  static std::vector<Light*> lights;
  return lights;
}
}  // namespace

Light* Light::main() { return Registry().empty() ? nullptr : Registry().front(); }
const std::vector<Light*>& Light::allLights() { return Registry(); }

glm::vec3 Light::direction() const { return transform()->forward(); }

void Light::OnEnable() {
  // The flag prevents a second entry when OnEnable is called twice.
  if (!registered_) {
    Registry().push_back(this);
    registered_ = true;
  }
}

void Light::Unregister() {
  if (!registered_) return;
  auto& lights = Registry();
  lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
  registered_ = false;
}

void Light::OnDisable() { Unregister(); }
void Light::OnDestroy() { Unregister(); }
Light::~Light() { Unregister(); }

void Light::Fields(FieldVisitor& v) {
  v.Field("color", color);
  v.Field("intensity", intensity);
  v.Field("shadows", shadows);
  v.Field("shadowStrength", shadowStrength);
}

}  // namespace dm
