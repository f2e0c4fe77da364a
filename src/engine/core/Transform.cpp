/*
 * Keeps a tree of poses in which only local values are stored and world values are worked out by
 * walking up the parents. Setters of world values convert into the parent's space and end in the
 * local setters, which mark the whole subtree as changed; the world matrix is rebuilt at the next
 * read. Reparenting and sibling order are handled here too, with the GameObject keeping the order
 * of transforms that have no parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Euler.h"

namespace dm {

// Does not stop at children that are already dirty, because their version has to rise as well. It
// also keeps the rule that nothing below a dirty transform holds a clean matrix.
void Transform::Invalidate() {
  worldDirty_ = true;
  ++version_;
  for (Transform* c : children_) c->Invalidate();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  Invalidate();
}

void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  Invalidate();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  Invalidate();
}

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(QuatFromEuler(d)); }

// The reference points at the cache, so its contents change on a read after a later move.
const glm::mat4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    // Built as translation * rotation * scale, so a point is scaled first, then turned, then
    // moved.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    local = glm::scale(local, localScale_);
    world_ = parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

// Inverted afresh at each call, and only meaningful while no scale up the chain is zero.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

// Multiplied from the quaternions up the chain, not taken from the matrix, which has scale mixed
// in.
glm::quat Transform::rotation() const {
  return parent_ != nullptr ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }

// A per-axis product that ignores rotations between the levels, so it is exact only when they do
// not mix the axes.
glm::vec3 Transform::lossyScale() const {
  return parent_ != nullptr ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
  if (parent_ == nullptr) {
    SetLocalPosition(p);
  } else {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2.
    SetLocalPosition(glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)));
  }
}

void Transform::SetRotation(const glm::quat& q) {
  if (parent_ == nullptr) {
    SetLocalRotation(q);
  } else {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(glm::inverse(parent_->rotation()) * q);
  }
}

void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(QuatFromEuler(d)); }

// Each conversion depends on the parent alone, so neither step disturbs the other; version_ rises
// twice.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetRotation(q);
  SetPosition(p);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
// A Self delta is rotated but not scaled, so its length is in world units.
void Transform::Translate(const glm::vec3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  // A target at almost the same spot gives no direction, so the rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, worldUp));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  if (parent_ != nullptr) {
    list = &parent_->children_;
  } else {
    return gameObject_->RootIndex();
  }
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) {
    gameObject_->SetRootIndex(index);
    return;
  }
  auto& list = parent_->children_;
  // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C.
  list.erase(std::find(list.begin(), list.end(), this));
  const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + clamped, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself, which is how SetParent also refuses to parent an object
// to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

// Only unlinks; the caller must invalidate and put the object into the root list or under a new
// parent.
void Transform::DetachFromParent() {
  if (parent_ == nullptr) return;
  auto& list = parent_->children_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent != nullptr && newParent->IsChildOf(this)) return;  // would make a loop
  // The world pose has to be read before the links change, since it is derived through the old
  // parent.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  const bool wasActive = gameObject_->activeInHierarchy();

  if (parent_ == nullptr) gameObject_->LeaveRootList();
  DetachFromParent();
  parent_ = newParent;
  if (newParent != nullptr) {
    newParent->children_.push_back(this);
    gameObject_->MoveToScene(newParent->gameObject()->scene());
  } else {
    gameObject_->JoinRootList();
  }
  Invalidate();

  if (worldPositionStays) {
    SetRotation(worldRot);
    SetPosition(worldPos);
    const glm::vec3 parentScale = newParent != nullptr ? newParent->lossyScale() : glm::vec3(1.0f);
    // World scale 6 under a parent of scale 2 gives local 3; under a parent scale of 0 the world
    // figure is kept as it is.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
    SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)});
  }
  // Comes last, so that it meets the finished links and pose.
  gameObject_->OnHierarchyActiveChanged(wasActive);
}

// An empty path returns this transform. Among children of the same name the first wins, and there
// is no going back to try the second when the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// Looks through a child's whole subtree before its next sibling, and does not test this transform
// itself.
Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->gameObject()->name() == name) return c;
    if (Transform* t = c->FindDeep(name)) return t;
  }
  return nullptr;
}

}  // namespace dm
