#pragma once
// Base of the widgets a finger presses (Button, Toggle). It takes the pointer when
// pressed and tints its target graphic: normal, pressed while held, disabled while not
// interactable (its own flag and every canvas group above). Drags that start on it go to
// the nearest widget above that takes drags (a scrolling list), which then takes the
// pointer over from it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace dm {

class Graphic;

class Selectable : public Component {
 public:
  Color normalColor = Colors::White;
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1.0f;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Its own flag and the canvas groups above it both allow presses.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  // The graphic tinted by state: the image on the same object unless set.
  Graphic* targetGraphic() const;

  bool WantsPointerEvents() const override { return true; }
  // A press on a button is not a drag: drags go on to a widget above it.
  virtual bool WantsDragEvents() const { return false; }
  void OnPointerDown(const PointerEventData* data) override;
  void OnPointerUp(const PointerEventData* data) override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Fields(FieldVisitor& visitor) override;

 protected:
  void ApplyTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  Ref<Graphic> targetGraphic_;
  std::string targetGraphicPath_;
  bool resolvePath_ = false;
};

}  // namespace dm
