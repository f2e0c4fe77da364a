#pragma once
// Small builders for UI tests: a canvas on the 1280 x 720 reference size and widgets on it.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace dm::test {

inline GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
  GameObject* go = GameObject::Create(name);
  auto* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  return go;
}

// A rectangle anchored at the parent's centre unless told otherwise.
inline RectTransform* MakeRect(GameObject* parent, const std::string& name, glm::vec2 anchored, glm::vec2 size,
                               glm::vec2 anchorMin = {0.5f, 0.5f}, glm::vec2 anchorMax = {0.5f, 0.5f},
                               glm::vec2 pivot = {0.5f, 0.5f}) {
  GameObject* go = GameObject::Create(name, parent->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(anchored);
  return rt;
}

inline Image* MakeImage(GameObject* parent, const std::string& name, glm::vec2 anchored, glm::vec2 size) {
  RectTransform* rt = MakeRect(parent, name, anchored, size);
  return rt->gameObject()->AddComponent<Image>();
}

// Screen position of a canvas point (reference canvas at 1280 x 720: the same numbers
// shifted to the bottom-left origin).
inline glm::vec2 ScreenAt(glm::vec2 canvasPointFromCentre) { return canvasPointFromCentre + glm::vec2(640, 360); }

// A component that takes pointer events and writes down what it got.
class PointerRecorder : public Component {
 public:
  std::vector<std::string> events;
  std::vector<glm::vec2> dragDeltas;
  std::vector<std::string> currentObjects;  // the widget under the pointer at each event

  bool WantsPointerEvents() const override { return true; }
  void OnPointerDown(const PointerEventData* d) override { Note("down", d); }
  void OnDrag(const PointerEventData* d) override;
  void OnPointerUp(const PointerEventData* d) override { Note("up", d); }
  void OnPointerClick(const PointerEventData* d) override { Note("click", d); }
  void Clear() {
    events.clear();
    dragDeltas.clear();
    currentObjects.clear();
  }

 private:
  void Note(const char* what, const PointerEventData* d);
};

}  // namespace dm::test
