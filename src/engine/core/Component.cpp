/*
 * Links a component to its object and to the runtime's update list and routines. enabled_ is what
 * was asked for, while live_ tells whether updates arrive, which also takes an active object.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace dm {

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object just the flag changes, and no hook runs here.
  if (IsDestroyed() || !gameObject_->activeInHierarchy()) return;
  Runtime& rt = Runtime::Get();
  if (enabled && !live_) {
    // A component first enabled late gets its one Awake here, before it joins the update list.
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    rt.MakeLive(this);
    OnEnable();
  } else if (!enabled && live_) {
    rt.MakeDead(this);
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // An inactive object gets an empty handle and the routine never starts.
  if (IsDestroyed() || !gameObject_->activeInHierarchy()) return {};
  return Runtime::Get().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { Runtime::Get().routines().Stop(handle); }

}  // namespace dm
