#pragma once
// Which widgets lie under a screen point, topmost first. A widget counts when its
// graphic is enabled on an active object, is a raycast target, no canvas group above it
// lets pointers through, and the point falls inside its rectangle as the Transform places
// it (moved, scaled or rotated; a widget turned to face away does not count).
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/UITree.h"

namespace dm {

class GameObject;
class Graphic;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;       // the canvas layer it was found in
  glm::vec2 screenPosition{0.0f};
  glm::vec3 worldPosition{0.0f};  // the point on the widget
  int sortingOrder = 0;
  int depth = 0;  // 0 for the topmost hit, counting down the draw order
};

std::vector<RaycastResult> RaycastLayers(const std::vector<UILayer>& layers, const glm::vec2& screenPosition);

// The point of the widget's plane under the screen point, when it lies inside its rectangle.
bool HitsGraphic(Graphic& graphic, RenderMode mode, const glm::vec2& screenPosition, glm::vec3& worldHit);

}  // namespace dm
