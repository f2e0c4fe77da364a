/*
 * Keeps active flags, component hooks and scene root lists in step across a tree of objects. A
 * flag change compares the hierarchy state before and after, and walks the tree only if it
 * differs. Components go live in the runtime just before OnEnable and dead just before OnDisable,
 * whether the walk or AttachComponent triggers it. Object creation and teardown are left to the
 * runtime.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace dm {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  GameObject* go = Runtime::Get().NewObject(std::move(name));
  if (parent != nullptr) go->transform()->SetParent(parent, false);
  return go;
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return Runtime::Get().Find(nameOrPath); }

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
    if (!t->gameObject()->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Must be read before the flag changes. Under an inactive parent both readings are false, so no
  // hooks run.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  OnHierarchyActiveChanged(was);
}

void GameObject::ActivateTogether(const std::vector<GameObject*>& objects) {
  // Flags are set in a first pass and hooks run in a second. The old state is kept per object,
  // since it can't be worked out afterwards.
  std::vector<std::pair<GameObject*, bool>> woken;
  for (GameObject* go : objects) {
    if (go == nullptr || go->activeSelf_) continue;
    woken.emplace_back(go, go->activeInHierarchy());
    go->activeSelf_ = true;
  }
  for (auto& [go, was] : woken) {
    if (!go->IsDestroyed()) go->OnHierarchyActiveChanged(was);
  }
}

void GameObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (Transform* c : transform_.children()) c->gameObject()->SetLayerRecursively(layer);
}

void GameObject::OnHierarchyActiveChanged(bool wasActiveInHierarchy) {
  const bool now = activeInHierarchy();
  if (now == wasActiveInHierarchy || IsDestroyed()) return;
  if (now) {
    ActivateTree();
  } else {
    DeactivateTree();
  }
}

// Awake (first time) and OnEnable for this object and every descendant that is active.
void GameObject::ActivateTree() {
  if (!activeSelf_ || IsDestroyed()) return;
  Runtime& rt = Runtime::Get();
  const auto comps = components_;  // hooks may add components
  for (const auto& c : comps) {
    // Checked again for each component, because an earlier hook may have destroyed it, made it
    // live or deactivated the object.
    if (c->IsDestroyed() || c->live_ || !activeInHierarchy()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    // Awake may have changed any of these. A disabled component still gets Awake, but not
    // OnEnable.
    if (c->enabled_ && !c->live_ && activeInHierarchy() && !c->IsDestroyed()) {
      rt.MakeLive(c.get());
      c->OnEnable();
    }
  }
  // Copied because hooks may change the child list during the walk.
  const auto children = transform_.children();
  for (Transform* child : children) child->gameObject()->ActivateTree();
}

void GameObject::DeactivateTree() {
  Runtime& rt = Runtime::Get();
  const auto comps = components_;
  for (const auto& c : comps) {
    // Components that never went live are passed over, so OnDisable always pairs with an earlier
    // activation.
    if (!c->live_) continue;
    rt.MakeDead(c.get());
    c->OnDisable();
  }
  const auto children = transform_.children();
  for (Transform* child : children) child->gameObject()->DeactivateTree();
}

Component* GameObject::AttachComponent(std::shared_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  // Owner and list entry are in place before Awake, so the hook can reach its object and sibling
  // components. On an inactive object the hooks wait for ActivateTree.
  components_.push_back(std::move(component));
  if (activeInHierarchy() && !IsDestroyed()) {
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && !c->live_ && activeInHierarchy() && !c->IsDestroyed()) {
      Runtime::Get().MakeLive(c);
      c->OnEnable();
    }
  }
  return c;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  std::shared_ptr<Component> c = ComponentRegistry::Create(typeName);
  if (!c) {
    Log::Error("Unknown component type \"" + std::string(typeName) + "\" on " + name_);
    return nullptr;
  }
  return AttachComponent(std::move(c));
}

int GameObject::RootIndex() const {
  // Zero also stands for "not in a root list", so it does not prove that the object is first.
  if (scene_ == nullptr) return 0;
  const auto& roots = scene_->roots_;
  auto it = std::find(roots.begin(), roots.end(), this);
  return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void GameObject::SetRootIndex(int index) {
  if (scene_ == nullptr) return;
  auto& roots = scene_->roots_;
  auto it = std::find(roots.begin(), roots.end(), this);
  if (it == roots.end()) return;
  roots.erase(it);
  // Clamped against the list after removal: moving A in A, B, C to index 5 inserts at 2 and gives
  // B, C, A.
  roots.insert(roots.begin() + std::clamp(index, 0, static_cast<int>(roots.size())), this);
}

void GameObject::LeaveRootList() {
  if (scene_ == nullptr) return;
  auto& roots = scene_->roots_;
  roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
}

void GameObject::JoinRootList() {
  if (scene_ == nullptr) scene_ = Runtime::Get().activeScene();
  // Appends without looking for a duplicate, so callers must leave the old list first.
  if (scene_ != nullptr) scene_->roots_.push_back(this);
}

void GameObject::MoveToScene(Scene* scene) {
  // Changes only the scene pointers down the tree; the root lists are the caller's job.
  scene_ = scene;
  for (Transform* c : transform_.children()) c->gameObject()->MoveToScene(scene);
}

void Destroy(GameObject* object) {
  if (object != nullptr) Runtime::Get().ScheduleDestroy(object);
}
void Destroy(Component* component) {
  if (component != nullptr) Runtime::Get().ScheduleDestroy(component);
}
void DestroyImmediate(GameObject* object) {
  if (object != nullptr) Runtime::Get().TearDown(object);
}
void DestroyImmediate(Component* component) {
  if (component != nullptr) Runtime::Get().TearDown(component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  GameObject* root = object->transform()->root()->gameObject();
  Scene* persistent = Runtime::Get().persistentScene();
  if (root->scene() == persistent) return;
  // Leaving must come before the move, because LeaveRootList edits the list of whichever scene the
  // object currently points to.
  root->LeaveRootList();
  root->MoveToScene(persistent);
  root->JoinRootList();
}

}  // namespace dm
