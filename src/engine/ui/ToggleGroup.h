#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff): turning one
// on turns the others off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm {

class Toggle;

class ToggleGroup : public Component {
  DM_COMPONENT(ToggleGroup)

 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Turns every other toggle of the group off (calling their listeners when `notify`).
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  const std::vector<Toggle*>& toggles() const { return toggles_; }
  // Turns them all off, even when switching off is not allowed.
  void SetAllTogglesOff(bool notify = true);
  // One on (the first that is) unless switching off is allowed, never more than one.
  void EnsureValidState();

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  std::vector<Toggle*> toggles_;
};

}  // namespace dm
