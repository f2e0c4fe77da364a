/*
 * Logs pointer events as text such as "down 0", with drag deltas kept apart.
 */
#include "UiTestUtil.h"

#include "engine/ui/PointerEventData.h"

namespace dm::test {

void PointerRecorder::Note(const char* what, const PointerEventData* d) {
  events.push_back(std::string(what) + " " + std::to_string(d->pointerId));
  GameObject* under = d->pointerCurrentRaycast.gameObject.get();
  // An empty name keeps this list in step with events.
  currentObjects.push_back(under != nullptr ? under->name() : "");
}

void PointerRecorder::OnDrag(const PointerEventData* d) {
  Note("drag", d);
  dragDeltas.push_back(d->delta);
}

}  // namespace dm::test
