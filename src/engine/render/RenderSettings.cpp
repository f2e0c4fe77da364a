/*
 * Keeps one settings object, created on first use and reset by assignment, so references from Get
 * stay valid.
 */
#include "engine/render/RenderSettings.h"

namespace dm {

RenderSettings& RenderSettings::Get() {
  static RenderSettings settings;
  return settings;
}

void RenderSettings::Reset() { Get() = RenderSettings(); }

}  // namespace dm
