#pragma once
// A pressable widget: a press that lifts over the same button calls onClick's listeners,
// unless the button (or a canvas group above it) is not interactable.
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace dm {

class Button : public Selectable {
  DM_COMPONENT(Button)

 public:
  UIEvent<> onClick;

  // Calls the listeners as a click would (when interactable).
  void Press();

  void OnPointerClick(const PointerEventData* data) override;
};

}  // namespace dm
