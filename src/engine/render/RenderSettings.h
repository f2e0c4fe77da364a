#pragma once
// The look of the world that is not tied to one object: ambient light, fog and the sky
// gradient cameras with Skybox clear flags draw, and the reach of the bus shadow. One set
// for the process; an EnvironmentSettings component in a scene applies its own when enabled.
#include "engine/math/Color.h"

namespace dm {

struct RenderSettings {
  // Hemispheric ambient: surfaces facing up get `ambientSkyColor`, facing down
  // `ambientGroundColor`, blended by the normal's y.
  Color ambientSkyColor{0.52f, 0.57f, 0.64f, 1.0f};
  Color ambientGroundColor{0.40f, 0.38f, 0.36f, 1.0f};
  float ambientIntensity = 1.0f;

  // Linear fog by distance from the camera.
  bool fog = true;
  Color fogColor{0.80f, 0.88f, 0.96f, 1.0f};
  float fogStartDistance = 70.0f;
  float fogEndDistance = 260.0f;

  // The sky: `skyHorizonColor` at the horizon to `skyTopColor` overhead; below the horizon
  // it fades to `skyGroundColor`.
  Color skyTopColor{0.36f, 0.60f, 0.90f, 1.0f};
  Color skyHorizonColor{0.80f, 0.88f, 0.96f, 1.0f};
  Color skyGroundColor{0.62f, 0.66f, 0.66f, 1.0f};

  // The shadow map covers a square of this side around what the main camera looks at.
  float shadowAreaSize = 60.0f;
  int shadowMapResolution = 1024;

  static RenderSettings& Get();
  // Back to the defaults above (tests).
  static void Reset();
};

}  // namespace dm
