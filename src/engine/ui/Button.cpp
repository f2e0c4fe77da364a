/*
 * Clicks and direct calls share Press, which invokes onClick only while the button is active,
 * enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace dm {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData*) { Press(); }

}  // namespace dm
