#pragma once
// An on/off widget: a click flips isOn (within a group: turns it on and the others off)
// and calls onValueChanged with the new value. Its graphic (the checkmark) shows only
// while it is on.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace dm {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
  DM_COMPONENT(Toggle)

 public:
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Sets the value and calls the listeners when it changed. In a group that allows no
  // switching off, the one toggle that is on stays on.
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  Graphic* graphic() const;
  void SetGraphic(Graphic* graphic);

  ToggleGroup* group();
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData* data) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowGraphic();
  void ResolvePaths();

  bool isOn_ = true;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
  std::string graphicPath_;
  std::string groupPath_;
  bool pathsPending_ = false;
  bool registered_ = false;
};

}  // namespace dm
