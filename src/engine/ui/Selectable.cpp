/*
 * Reduces a widget's flags and presses to one tint on its target graphic. State changes and the
 * per-frame Update all end in ApplyTint, which picks the colour afresh, so no caller has to undo
 * an earlier tint.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFields.h"

namespace dm {

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  // A press does not survive being disabled, so enabling the widget again shows it unpressed.
  if (!interactable_) pressed_ = false;
  ApplyTint();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableFor(gameObject()); }

// The saved path is resolved on first use rather than in Fields, when the tree may not be
// complete. The flag is cleared first, so a path that finds nothing is tried once and the graphic
// on this object serves instead.
Graphic* Selectable::targetGraphic() const {
  if (resolvePath_) {
    auto* self = const_cast<Selectable*>(this);
    self->resolvePath_ = false;
    if (!targetGraphicPath_.empty()) {
      if (Transform* t = ResolveRelativePath(gameObject()->transform(), targetGraphicPath_)) {
        self->targetGraphic_ = t->gameObject()->GetComponent<Graphic>();
      }
    }
  }
  if (Graphic* g = targetGraphic_.get()) return g;
  return gameObject()->GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData*) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData*) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

// Canvas groups above can change at any time; the tint follows them each frame.
void Selectable::Update() { ApplyTint(); }

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic();
  if (g == nullptr) return;
  Color c = normalColor;
  // Disabled wins over pressed, even while the pointer is still held.
  if (!IsInteractable()) {
    c = disabledColor;
  } else if (pressed_) {
    c = pressedColor;
  }
  c *= colorMultiplier;
  c.a = std::min(c.a, 1.0f);
  g->SetTint(c);
}

void Selectable::Fields(FieldVisitor& visitor) {
  visitor.Field("interactable", interactable_);
  visitor.Field("normalColor", normalColor);
  visitor.Field("pressedColor", pressedColor);
  visitor.Field("disabledColor", disabledColor);
  visitor.Field("colorMultiplier", colorMultiplier);
  std::string path = targetGraphicPath_;
  // A live reference wins over the stored path, which may be out of date.
  if (!visitor.IsReading() && targetGraphic_.get() != nullptr) {
    path = RelativePath(gameObject()->transform(), targetGraphic_->gameObject()->transform());
  }
  visitor.Field("targetGraphic", path);
  if (visitor.IsReading()) {
    targetGraphicPath_ = path;
    resolvePath_ = true;
    targetGraphic_.reset();
  }
}

}  // namespace dm
