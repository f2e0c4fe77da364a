#pragma once
// What a pointer event tells the widget it reaches: which pointer (the mouse is -1,
// touch fingers 0 and up), where it is and was pressed (window pixels, origin at the
// bottom-left), how far it moved since the last event, and which objects it pressed,
// drags and is over now.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace dm {

class GameObject;
class Graphic;

struct PointerRaycast {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  glm::vec3 worldPosition{0.0f};
  glm::vec2 screenPosition{0.0f};
  bool isValid() const { return gameObject.get() != nullptr; }
};

struct PointerEventData {
  int pointerId = -1;
  glm::vec2 position{0.0f};
  glm::vec2 pressPosition{0.0f};
  glm::vec2 delta{0.0f};
  // The object that took the press (it gets the pointer-up), and the one taking drags.
  Ref<GameObject> pointerPress;
  Ref<GameObject> pointerDrag;
  // The topmost widget under the pointer, at the press and now.
  PointerRaycast pointerPressRaycast;
  PointerRaycast pointerCurrentRaycast;
  bool eligibleForClick = false;
  bool dragging = false;
  int clickCount = 0;
  float clickTime = 0.0f;

  GameObject* pointerEnter() const { return pointerCurrentRaycast.gameObject.get(); }
};

}  // namespace dm
