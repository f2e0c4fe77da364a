#pragma once
// Finding the result and pause popups' widgets by their child names, and small helpers for
// showing, hiding and fading them.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace dm::game::result {

// The object at `path` below `root` ("imgPopup/imgGold/lblGold"); when the template nests it
// elsewhere, the first object named like the path's last part. Null and a log line when absent.
inline GameObject* FindObject(const Transform* root, std::string_view path) {
  if (root == nullptr) return nullptr;
  Transform* t = root->Find(path);
  if (t == nullptr) {
    const size_t slash = path.rfind('/');
    t = root->FindDeep(slash == std::string_view::npos ? path : path.substr(slash + 1));
  }
  if (t == nullptr) Log::Warning("Popup template lacks " + std::string(path));
  return t != nullptr ? t->gameObject() : nullptr;
}

template <class T>
T* FindWidget(const Transform* root, std::string_view path) {
  GameObject* object = FindObject(root, path);
  T* widget = object != nullptr ? object->GetComponent<T>() : nullptr;
  if (object != nullptr && widget == nullptr) Log::Warning("Popup widget " + std::string(path) + " lacks its component");
  return widget;
}

inline void SetActive(GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}
inline void SetActive(Component* widget, bool active) {
  if (widget != nullptr) widget->gameObject()->SetActive(active);
}

inline void SetAlpha(Graphic* graphic, float alpha) {
  if (graphic != nullptr) graphic->color.a = alpha;
}

inline void SetLocalPosition(Component* widget, const glm::vec3& position) {
  if (widget != nullptr) widget->transform()->SetLocalPosition(position);
}

}  // namespace dm::game::result
