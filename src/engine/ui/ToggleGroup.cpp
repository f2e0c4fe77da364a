/*
 * Holds plain, non-owning pointers to the toggles that registered themselves and limits how many
 * are on. A toggle switched on calls NotifyToggleOn(), which switches the others off through their
 * own Set(); that in turn asks the group's AnyTogglesOn() and allowSwitchOff. Since the pointers
 * do not keep toggles alive, a toggle has to unregister before it goes away.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/json/FieldVisitor.h"
#include "engine/ui/Toggle.h"

namespace dm {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (toggle != nullptr && std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) {
    toggles_.push_back(toggle);
  }
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), toggle), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  const auto others = toggles_;  // listeners may change the group
  for (Toggle* t : others) {
    if (t == toggle) continue;
    if (notify) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : toggles_) {
    if (t->isOn()) on.push_back(t);
  }
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool keep = allowSwitchOff;
  // Without this, Toggle::Set() would turn the last toggle straight back on. The loop runs on a
  // copy because listeners may change the list.
  allowSwitchOff = true;
  const auto all = toggles_;
  for (Toggle* t : all) {
    if (notify) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
  allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
  // The toggle that registered first is chosen, and its listeners are called; surplus ones below
  // go off silently.
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
  const std::vector<Toggle*> on = ActiveToggles();
  if (on.size() > 1) {
    for (std::size_t i = 1; i < on.size(); ++i) on[i]->SetIsOnWithoutNotify(false);
  }
}

void ToggleGroup::Start() { EnsureValidState(); }
void ToggleGroup::OnEnable() { EnsureValidState(); }

void ToggleGroup::OnDestroy() {
  const auto all = toggles_;
  toggles_.clear();
  for (Toggle* t : all) {
    // Toggles still pointing here are marked as unregistered, so they do not try to leave this
    // group later.
    if (t->group_.get() == this) t->registered_ = false;
  }
}

void ToggleGroup::Fields(FieldVisitor& visitor) { visitor.Field("allowSwitchOff", allowSwitchOff); }

}  // namespace dm
