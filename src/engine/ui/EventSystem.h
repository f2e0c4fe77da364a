#pragma once
// Routes every pointer (the mouse and each touch finger) to the widgets on its own, so
// one finger turns the steering wheel while another holds a pedal.
//
// A pointer going down hits the widgets of every canvas, topmost first, and the nearest
// object from the hit widget up whose component WantsPointerEvents() gets OnPointerDown
// and keeps that pointer: OnDrag (with the movement) as it moves, OnPointerUp when it
// lifts, wherever it is by then, and OnPointerClick when it lifts over that same object.
// A press on a button or toggle inside something that takes drags (a scrolling list)
// hands the pointer over once it moves past the drag threshold: the button gets its
// pointer-up without a click and the list gets the drags.
//
// A RuntimeSystem in EarlyUpdate, after the InputSystem. Tests may also drive it with
// ProcessPointerDown/Move/Up directly.
#include <map>
#include <set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/RuntimeSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIRaycast.h"

namespace dm {

class GameObject;

class EventSystem : public RuntimeSystem {
 public:
  // The runtime's event system, added (after the input system) when it has none.
  static EventSystem* Get();
  // The one in the current runtime, or null.
  static EventSystem* current();

  // Pixels a pointer moves before a press inside a dragged widget becomes a drag.
  float pixelDragThreshold = 10.0f;

  // Every widget under a screen point, topmost first.
  std::vector<RaycastResult> RaycastAll(const glm::vec2& screenPosition);
  // The topmost widget's object under the point, or null.
  GameObject* ObjectAt(const glm::vec2& screenPosition);
  // The widget object under a pointer now (id -1 the mouse, pressed or not), or null.
  GameObject* ObjectUnderPointer(int pointerId);
  // True when the pointer (the mouse when -1) is over a widget.
  bool IsPointerOverGameObject(int pointerId = -1);
  // The state of a pointer that is held, or null.
  const PointerEventData* PointerData(int pointerId) const;

  // Pointer events straight in (what EarlyUpdate does from Input's pointers).
  void ProcessPointerDown(int pointerId, const glm::vec2& position);
  void ProcessPointerMove(int pointerId, const glm::vec2& position);
  void ProcessPointerUp(int pointerId, const glm::vec2& position);
  // The pointer is taken away: pointer-up without a click.
  void ProcessPointerCancel(int pointerId);

  void EarlyUpdate() override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  void Release(int pointerId, const glm::vec2* position, bool allowClick);
  // The nearest object from `hit` up with a component that takes pointer events;
  // `forDrag` skips presses-only widgets (buttons, toggles).
  static GameObject* FindHandler(GameObject* hit, bool forDrag);
  PointerRaycast Topmost(const glm::vec2& position);

  std::map<int, PointerEventData> pointers_;
  std::set<int> fromInput_;  // pointers started from Input (let go when Input forgets them)
};

}  // namespace dm
