#pragma once
// Small helpers the shop and the garage share: finding a widget by child name and giving a
// button or a toggle exactly one handler (a reused popup must not stack them).
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace dm::game::shop {

// The direct child `name` of `parent`, else the first one below it (depth first).
inline Transform* Child(const Transform* parent, const std::string& name) {
  if (parent == nullptr) return nullptr;
  Transform* t = parent->Find(name);
  return t != nullptr ? t : parent->FindDeep(name);
}

// The component T on the child `name` below `parent`; null and a log line when the
// template lacks it.
template <class T>
T* Find(const Transform* parent, const std::string& name) {
  Transform* t = Child(parent, name);
  T* found = t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
  if (found == nullptr) Log::Warning("Shop template lacks " + name);
  return found;
}

inline void Bind(Button* button, std::function<void()> handler) {
  if (button != nullptr) button->onClick.SetListener([handler = std::move(handler)] { handler(); });
}

inline void Bind(Toggle* toggle, std::function<void(bool)> handler) {
  if (toggle != nullptr) toggle->onValueChanged.SetListener(std::move(handler));
}

inline void SetActive(Component* widget, bool active) {
  if (widget != nullptr) widget->gameObject()->SetActive(active);
}

inline Transform* TransformOf(Component* widget) { return widget != nullptr ? widget->transform() : nullptr; }

}  // namespace dm::game::shop
