#pragma once
// A transparency group: its alpha multiplies the alpha of every widget below it (groups
// nest by multiplying), `interactable` false makes the buttons and toggles below it
// ignore presses, and `blocksRaycasts` false lets pointers pass through its widgets.
// A group with ignoreParentGroups stops the groups above it from counting.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace dm {

class CanvasGroup : public Component {
  DM_COMPONENT(CanvasGroup)

 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // What the enabled groups from `object` up give it.
  static float AlphaFor(const GameObject* object);
  static bool InteractableFor(const GameObject* object);

  void Awake() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  Ref<RectTransform> registeredIn_;
};

}  // namespace dm
