#pragma once
// A named object in a scene: one Transform, an ordered list of components, an active
// flag and a layer. Objects are made by GameObject::Create or Instantiate and removed by
// Destroy; they are owned by the runtime, so hold other objects through Ref<T>.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace dm {

class Component;
class Scene;
class Runtime;

class GameObject : public Object {
 public:
  // Makes an active object under `parent`, or at the root of the active scene.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // The first active object with this name in the loaded scenes; "a/b/c" is a path
  // from a root object. Null when none.
  static GameObject* Find(std::string_view nameOrPath);

  explicit GameObject(std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  // Activates several inactive roots as one: every one is active before the first Awake
  // runs, so a scene's objects can find each other while they wake.
  static void ActivateTogether(const std::vector<GameObject*>& objects);

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  void SetLayerRecursively(int layer);

  template <class T, class... Args> T* AddComponent(Args&&... args);
  // Adds a component registered by type name; null (and a log line) if unknown.
  Component* AddComponent(std::string_view typeName);
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class Transform;
  friend class Runtime;
  friend class Scene;
  friend void DontDestroyOnLoad(GameObject*);

  Component* AttachComponent(std::shared_ptr<Component> component);
  void OnHierarchyActiveChanged(bool wasActiveInHierarchy);
  void ActivateTree();
  void DeactivateTree();
  int RootIndex() const;
  void SetRootIndex(int index);
  void LeaveRootList();
  void JoinRootList();
  void MoveToScene(Scene* scene);

  std::string name_;
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  int layer_ = 0;
  bool activeSelf_ = true;
};

// Scheduled for the end of the frame: the object, its children and their components.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Torn down at once (memory is released at the end of the frame).
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Keeps the object (its root, really) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);
// A copy of a live object tree (components copied through their saved fields).
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

}  // namespace dm

#include "engine/core/Component.h"

namespace dm {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto c = std::make_shared<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  AttachComponent(std::move(c));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_.children()) {
    for (T* t : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace dm
