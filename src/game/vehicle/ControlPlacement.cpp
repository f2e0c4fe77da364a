#include "game/vehicle/ControlPlacement.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "game/ui/EdgePin.h"

namespace dm::game {

namespace {

bool Meet(const glm::vec2& a, const glm::vec2& halfA, const glm::vec2& b, const glm::vec2& halfB, float gap) {
  const glm::vec2 d = glm::abs(a - b);
  return d.x < halfA.x + halfB.x + gap && d.y < halfA.y + halfB.y + gap;
}

}  // namespace

std::vector<glm::vec2> PlaceScaledControls(const std::vector<ControlBox>& controls, const glm::vec2& canvasSize,
                                           float scale) {
  std::vector<glm::vec2> centres;
  std::vector<glm::vec2> halves;
  const float inset = SafeAreaInset();
  for (const ControlBox& control : controls) {
    const glm::vec2 half = control.size * scale * 0.5f;
    glm::vec2 centre = PinnedPosition(control.referencePosition, canvasSize);
    // Wholly on the canvas; a control wider than the room left stays centred in it. A box
    // the layout already lets stick out a little (its pictures are smaller) may still do so.
    const glm::vec2 overhang =
        glm::max(glm::abs(control.referencePosition) + control.size * 0.5f - kReferenceCanvas * 0.5f, glm::vec2(0.0f));
    const glm::vec2 room = canvasSize * 0.5f - glm::vec2(inset, 0.0f) - half + overhang;
    centre.x = room.x > 0.0f ? std::clamp(centre.x, -room.x, room.x) : 0.0f;
    centre.y = room.y > 0.0f ? std::clamp(centre.y, -room.y, room.y) : 0.0f;
    centres.push_back(centre);
    halves.push_back(half);
  }
  // A yielding control moves toward the middle of the screen until it clears the others.
  for (size_t j = 0; j < controls.size(); ++j) {
    if (!controls[j].yields) continue;
    for (size_t i = 0; i < controls.size(); ++i) {
      if (i == j || controls[i].yields) continue;
      if (!Meet(centres[j], halves[j], centres[i], halves[i], 0.0f)) continue;
      const float side = centres[j].x >= 0.0f ? -1.0f : 1.0f;
      centres[j].x = centres[i].x + side * (halves[i].x + halves[j].x + kControlGap);
    }
  }
  return centres;
}

}  // namespace dm::game
