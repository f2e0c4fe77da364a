/*
 * Turns pointer positions into widget events. EarlyUpdate settles the layout, then feeds Input's
 * pointers to the Process methods, which raycast, pick handlers and keep one PointerEventData per
 * held pointer in pointers_. That record ties a press to its later moves and release. Handlers may
 * call back in here and change the map, so state is stored before events go out, and events carry
 * copies.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITree.h"

namespace dm {
namespace {

using Handler = void (Component::*)(const PointerEventData*);

// Sends the event to every live component of the object that takes pointer events.
void Send(GameObject* target, Handler handler, const PointerEventData& data) {
  if (target == nullptr) return;
  const auto components = target->components();  // handlers may add or remove components
  for (const auto& c : components) {
    // Tested again for each component, because a handler that ran just before may have destroyed
    // or disabled this one.
    if (c->IsDestroyed() || !c->isActiveAndEnabled() || !c->WantsPointerEvents()) continue;
    (c.get()->*handler)(&data);
  }
}

}  // namespace

EventSystem* EventSystem::Get() {
  Runtime& rt = Runtime::Get();
  if (auto* existing = rt.GetSystem<EventSystem>()) return existing;
  InputSystem::Get();  // pointers must be read before they are routed
  return rt.AddSystem<EventSystem>();
}

// Unlike Get, this adds nothing when the runtime or the system is absent.
EventSystem* EventSystem::current() {
  Runtime* rt = Runtime::Current();
  return rt != nullptr ? rt->GetSystem<EventSystem>() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const glm::vec2& screenPosition) {
  return RaycastLayers(UITree::PrepareAndCollect(), screenPosition);
}

GameObject* EventSystem::ObjectAt(const glm::vec2& screenPosition) {
  const auto hits = RaycastAll(screenPosition);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

GameObject* EventSystem::ObjectUnderPointer(int pointerId) {
  // A mouse that is not pressed may have no Pointer entry, so its hover position is read directly.
  // Pointers Input does not know, such as ones fed straight to ProcessPointerDown, fall back to
  // their last recorded position below.
  if (pointerId == kMousePointerId && Input::GetPointer(pointerId) == nullptr) return ObjectAt(Input::mousePosition());
  const Pointer* p = Input::GetPointer(pointerId);
  if (p != nullptr) return ObjectAt(p->position);
  const auto it = pointers_.find(pointerId);
  return it != pointers_.end() ? ObjectAt(it->second.position) : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) { return ObjectUnderPointer(pointerId) != nullptr; }

const PointerEventData* EventSystem::PointerData(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it != pointers_.end() ? &it->second : nullptr;
}

PointerRaycast EventSystem::Topmost(const glm::vec2& position) {
  PointerRaycast cast;
  cast.screenPosition = position;
  const auto hits = RaycastAll(position);
  if (!hits.empty()) {
    cast.gameObject = hits.front().gameObject;
    cast.graphic = hits.front().graphic;
    cast.worldPosition = hits.front().worldPosition;
  }
  return cast;
}

// Climbs from the hit object through its parents, so a press on a label can reach the button
// holding it. Only a Selectable can decline drags; other components that take pointer events are
// accepted for both searches.
GameObject* EventSystem::FindHandler(GameObject* hit, bool forDrag) {
  for (Transform* t = hit != nullptr ? hit->transform() : nullptr; t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      if (c->IsDestroyed() || !c->isActiveAndEnabled() || !c->WantsPointerEvents()) continue;
      if (forDrag) {
        const auto* selectable = dynamic_cast<const Selectable*>(c.get());
        if (selectable != nullptr && !selectable->WantsDragEvents()) continue;
      }
      return t->gameObject();
    }
  }
  return nullptr;
}

void EventSystem::ProcessPointerDown(int pointerId, const glm::vec2& position) {
  if (pointers_.count(pointerId) != 0) ProcessPointerCancel(pointerId);  // a lost release
  PointerEventData data;
  data.pointerId = pointerId;
  data.position = position;
  data.pressPosition = position;
  data.pointerPressRaycast = Topmost(position);
  data.pointerCurrentRaycast = data.pointerPressRaycast;
  GameObject* hit = data.pointerPressRaycast.gameObject.get();
  // For a button inside a scrolling list, press is the button and drag is the list. For a widget
  // that takes both, they are the same object and dragging starts as true.
  GameObject* press = FindHandler(hit, false);
  GameObject* drag = FindHandler(hit, true);
  data.pointerPress = press;
  data.pointerDrag = drag;
  data.eligibleForClick = press != nullptr;
  // A widget that takes both gets its drags from the first movement.
  data.dragging = drag != nullptr && drag == press;
  // Stored before the event is sent, so a handler can already look the pointer up. The event gets
  // the local copy, which stays valid if the handler cancels the pointer.
  pointers_[pointerId] = data;
  Send(press, &Component::OnPointerDown, data);
}

void EventSystem::ProcessPointerMove(int pointerId, const glm::vec2& position) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  PointerEventData& data = it->second;
  data.delta = position - data.position;
  // No movement means no new raycast and no OnDrag; the previous raycast stays current.
  if (data.delta == glm::vec2(0.0f)) return;
  data.position = position;
  data.pointerCurrentRaycast = Topmost(position);
  GameObject* drag = data.pointerDrag.get();
  if (drag == nullptr) return;
  if (!data.dragging) {
    // Measured from the press point, not the last position, so slow movement adds up. A press at
    // (100, 100) becomes a drag at (106, 108), which is exactly 10 pixels away.
    if (glm::length(position - data.pressPosition) < pixelDragThreshold) return;
    data.dragging = true;
    // The dragged widget takes the pointer over from the button it started on.
    if (GameObject* press = data.pointerPress.get(); press != nullptr && press != drag) {
      // The press is cleared before OnPointerUp goes out, so the later release sends the button
      // neither a second pointer-up nor a click.
      data.eligibleForClick = false;
      data.pointerPress = nullptr;
      const PointerEventData copy = data;
      Send(press, &Component::OnPointerUp, copy);
    }
  }
  // OnPointerUp may have erased the entry, which would leave `data` dangling, so the pointer is
  // looked up afresh.
  auto again = pointers_.find(pointerId);
  if (again == pointers_.end()) return;  // a handler let go of it
  const PointerEventData copy = again->second;
  Send(copy.pointerDrag.get(), &Component::OnDrag, copy);
}

void EventSystem::ProcessPointerUp(int pointerId, const glm::vec2& position) { Release(pointerId, &position, true); }

void EventSystem::ProcessPointerCancel(int pointerId) { Release(pointerId, nullptr, false); }

// Common end of a lift and a cancel. A lift passes its position and first runs as a move, which
// delivers the last drag and refreshes the raycast the click test uses; a cancel passes null and
// skips that.
void EventSystem::Release(int pointerId, const glm::vec2* position, bool allowClick) {
  if (position != nullptr) ProcessPointerMove(pointerId, *position);
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  PointerEventData data = it->second;
  // Erased before any event goes out, so handlers see the pointer as no longer held and a nested
  // release finds nothing to do.
  pointers_.erase(it);
  data.delta = glm::vec2(0.0f);
  GameObject* press = data.pointerPress.get();
  // Also the way out for a press that was handed over to a drag.
  if (press == nullptr) return;
  Send(press, &Component::OnPointerUp, data);
  // The Ref is read again because OnPointerUp may have destroyed the object. The click also needs
  // the widget now under the pointer to resolve to the same handler, so sliding off a button and
  // lifting there gives no click.
  if (allowClick && data.eligibleForClick && data.pointerPress.get() != nullptr &&
      FindHandler(data.pointerCurrentRaycast.gameObject.get(), false) == press) {
    data.clickCount = 1;
    Send(press, &Component::OnPointerClick, data);
  }
}

void EventSystem::EarlyUpdate() {
  // Canvases follow the window and layouts settle every frame, pointers or not, so game
  // code reading widget positions sees this frame's layout.
  UITree::Prepare();
  const std::vector<Pointer> current = Input::Pointers();  // handlers may inject more
  std::vector<int> seen;
  for (const Pointer& p : current) {
    seen.push_back(p.id);
    // Moves and lifts of a pointer whose press was not recorded are ignored.
    const bool known = pointers_.count(p.id) != 0;
    switch (p.phase) {
      case PointerPhase::Began:
        ProcessPointerDown(p.id, p.position);
        // Only pointers that began in Input are tracked here, so ones driven directly through the
        // Process methods are not cancelled by the check at the end.
        fromInput_.insert(p.id);
        break;
      case PointerPhase::Moved:
        if (known) ProcessPointerMove(p.id, p.position);
        break;
      case PointerPhase::Stationary:
        break;
      case PointerPhase::Ended:
        if (known) ProcessPointerUp(p.id, p.position);
        fromInput_.erase(p.id);
        break;
      case PointerPhase::Canceled:
        if (known) ProcessPointerCancel(p.id);
        fromInput_.erase(p.id);
        break;
    }
  }
  // Pointers that vanished without being lifted (input was reset) are let go.
  std::vector<int> lost;
  // Gathered first and released afterwards, since erasing from the set while looping over it would
  // invalidate the iterator.
  for (int id : fromInput_) {
    if (std::find(seen.begin(), seen.end(), id) == seen.end()) lost.push_back(id);
  }
  for (int id : lost) {
    fromInput_.erase(id);
    // Does nothing if the pointer has already been released.
    ProcessPointerCancel(id);
  }
}

void EventSystem::OnSceneUnloading(Scene&) {
  // Presses on objects of the old scene end with it (their Refs turn null); nothing to send.
}

}  // namespace dm
