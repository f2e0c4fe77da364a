/*
 * Pushes a component's lighting, fog and sky values into the global RenderSettings, correcting
 * some out-of-range ones on the way, and lists the same values for a field visitor.
 */
#include "engine/render/EnvironmentSettings.h"

#include <algorithm>

#include "engine/json/FieldVisitor.h"

namespace dm {

void EnvironmentSettings::Apply() const {
  RenderSettings s = settings;
  // Keeps the fog range from being empty or reversed: start 50 with end 20 becomes end 50.01. Only
  // the copy is corrected, so `settings` keeps the entered values.
  s.fogEndDistance = std::max(s.fogEndDistance, s.fogStartDistance + 0.01f);
  s.shadowAreaSize = std::max(s.shadowAreaSize, 1.0f);
  s.shadowMapResolution = std::clamp(s.shadowMapResolution, 256, 4096);
  RenderSettings::Get() = s;
}

void EnvironmentSettings::Fields(FieldVisitor& v) {
  v.Field("ambientSkyColor", settings.ambientSkyColor);
  v.Field("ambientGroundColor", settings.ambientGroundColor);
  v.Field("ambientIntensity", settings.ambientIntensity);
  v.Field("fog", settings.fog);
  v.Field("fogColor", settings.fogColor);
  v.Field("fogStartDistance", settings.fogStartDistance);
  v.Field("fogEndDistance", settings.fogEndDistance);
  v.Field("skyTopColor", settings.skyTopColor);
  v.Field("skyHorizonColor", settings.skyHorizonColor);
  v.Field("skyGroundColor", settings.skyGroundColor);
  v.Field("shadowAreaSize", settings.shadowAreaSize);
  v.Field("shadowMapResolution", settings.shadowMapResolution);
}

}  // namespace dm
