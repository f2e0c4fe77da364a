#pragma once
// Base of everything that lives in a scene (objects and components), and Ref<T>, the
// handle that turns null once its target is destroyed.
#include <cstdint>
#include <memory>

namespace dm {

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // True from the moment the object is torn down (its OnDestroy has run).
  bool IsDestroyed() const { return destroyed_; }
  std::uint64_t GetInstanceID() const { return id_; }

 protected:
  void MarkDestroyed() { destroyed_ = true; }

 private:
  std::uint64_t id_ = 0;
  bool destroyed_ = false;
};

// A weak reference to a scene object or component: get() is null after the target is
// destroyed, so references across scenes and lifetimes never dangle.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target != nullptr) weak_ = target->weak_from_this();
  }

  T* get() const {
    if (target_ == nullptr || weak_.expired()) return nullptr;
    return target_->IsDestroyed() ? nullptr : target_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<Object> weak_;
};

}  // namespace dm
