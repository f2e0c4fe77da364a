#pragma once
// A behaviour attached to a GameObject. The runtime calls the hooks in this order:
// Awake (object active for the first time), OnEnable, Start (before the first
// FixedUpdate/Update), then every frame FixedUpdate (per physics step), Update,
// LateUpdate; OnDisable when the object or the component goes inactive; OnDestroy last.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace dm {

class GameObject;
class Transform;
class FieldVisitor;
class Collider;
struct Collision;
struct PointerEventData;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object active in the hierarchy: the component receives updates.
  bool isActiveAndEnabled() const { return live_; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

  // Routines run once per frame after Update and stop when this component is destroyed
  // or its object goes inactive. The routine runs at once up to its first wait.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

  // Physics events (sent after each physics step).
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}

  // Pointer events: the UI sends them to the nearest object, from the hit widget up,
  // that has a component answering WantsPointerEvents().
  virtual bool WantsPointerEvents() const { return false; }
  virtual void OnPointerDown(const PointerEventData* data) {}
  virtual void OnDrag(const PointerEventData* data) {}
  virtual void OnPointerUp(const PointerEventData* data) {}
  virtual void OnPointerClick(const PointerEventData* data) {}

  // The fields saved in prefabs and copied by Instantiate.
  virtual void Fields(FieldVisitor& visitor) {}
  // The registered type name (see ComponentRegistry); empty for unregistered types.
  virtual const char* TypeName() const { return ""; }

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  int liveIndex_ = -1;  // slot in the runtime's update list while live
};

}  // namespace dm

#include "engine/core/GameObject.h"

namespace dm {
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
}  // namespace dm
