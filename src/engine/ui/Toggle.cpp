/*
 * Keeps an on/off value in step with the alpha of its graphic and with the rules of an optional
 * group. Clicks and both setters go through Set(), where the group can overrule a switch-off
 * before the graphic and the listeners learn of it. References read from a file stay paths until
 * ResolvePaths() looks them up once. registered_ tells whether this toggle has entered itself in
 * its group's list, so that enabling, disabling and destroying keep the two in step.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIFields.h"

namespace dm {

void Toggle::ResolvePaths() {
  if (!pathsPending_) return;
  // Cleared before the lookups because SetGroup() can run listeners, and a call from them back
  // into this toggle must not start resolving again. A path that leads nowhere is therefore not
  // retried.
  pathsPending_ = false;
  Transform* self = gameObject()->transform();
  if (!graphicPath_.empty()) {
    if (Transform* t = ResolveRelativePath(self, graphicPath_)) graphic_ = t->gameObject()->GetComponent<Graphic>();
  }
  if (!groupPath_.empty()) {
    if (Transform* t = ResolveRelativePath(self, groupPath_)) SetGroup(t->gameObject()->GetComponent<ToggleGroup>());
  }
}

Graphic* Toggle::graphic() const {
  const_cast<Toggle*>(this)->ResolvePaths();
  return graphic_.get();
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

ToggleGroup* Toggle::group() {
  ResolvePaths();
  return group_.get();
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
  ToggleGroup* old = group_.get();
  if (old != nullptr && registered_) old->UnregisterToggle(this);
  registered_ = false;
  group_ = newGroup;
  // An inactive toggle only remembers its group; OnEnable() registers it later.
  if (newGroup != nullptr && isActiveAndEnabled()) {
    newGroup->RegisterToggle(this);
    registered_ = true;
    if (isOn_) newGroup->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool value, bool notify) {
  ResolvePaths();
  if (isOn_ == value) return;
  const bool before = isOn_;
  isOn_ = value;
  ToggleGroup* g = group_.get();
  if (g != nullptr && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // isOn_ is changed before the group is asked, so AnyTogglesOn() sees the new value. Switching
    // off the only toggle that is on, with allowSwitchOff false, finds none on and sets isOn_ back
    // to true; it then equals `before`, so this toggle's listeners are not called.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  ShowGraphic();
  if (notify && before != isOn_) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  Graphic* g = graphic_.get();
  if (g == nullptr) return;
  Color t = g->tint();
  t.a = isOn_ ? 1.0f : 0.0f;
  g->SetTint(t);
}

void Toggle::OnPointerClick(const PointerEventData*) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ResolvePaths();
  if (ToggleGroup* g = group_.get(); g != nullptr && !registered_) {
    g->RegisterToggle(this);
    registered_ = true;
    // Joining on enable switches the others off silently, without calling their listeners.
    if (isOn_) g->NotifyToggleOn(this, false);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.get(); g != nullptr && registered_) g->UnregisterToggle(this);
  registered_ = false;
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get(); g != nullptr && registered_) g->UnregisterToggle(this);
  registered_ = false;
}

void Toggle::Start() {
  ResolvePaths();
  ShowGraphic();
}

void Toggle::Fields(FieldVisitor& visitor) {
  Selectable::Fields(visitor);
  visitor.Field("isOn", isOn_);
  std::string graphicPath = graphicPath_;
  std::string groupPath = groupPath_;
  // When saving, live references replace the stored paths, so objects moved since loading get
  // their present path. A reference that is not resolved keeps the path it was read with.
  if (!visitor.IsReading()) {
    Transform* self = gameObject()->transform();
    if (graphic_.get() != nullptr) graphicPath = RelativePath(self, graphic_->gameObject()->transform());
    if (group_.get() != nullptr) groupPath = RelativePath(self, group_->gameObject()->transform());
  }
  visitor.Field("graphic", graphicPath);
  visitor.Field("group", groupPath);
  if (visitor.IsReading()) {
    graphicPath_ = graphicPath;
    groupPath_ = groupPath;
    pathsPending_ = true;
    // On an inactive object the paths stay pending until OnEnable(), Start(), Set() or a getter
    // needs them.
    if (isActiveAndEnabled()) ResolvePaths();
    ShowGraphic();
  }
}

}  // namespace dm
