#pragma once
// Helpers every view shares for its widgets: finding one by child name under the view, and
// giving a button or a switch exactly one handler (a hidden view is reused, so handlers
// must not stack up).
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace dm::game::widgets {

// The direct child `name` of `parent`, else the first one below it (depth first).
inline Transform* Child(const Transform* parent, const std::string& name) {
  if (parent == nullptr) return nullptr;
  Transform* t = parent->Find(name);
  return t != nullptr ? t : parent->FindDeep(name);
}

// The component T on the child `name` below `parent`; null and a log line naming the
// template (`owner`) when it lacks it.
template <class T>
T* Find(const Transform* parent, const std::string& name, const char* owner) {
  Transform* t = Child(parent, name);
  T* found = t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
  if (found == nullptr) Log::Warning(std::string(owner) + " template lacks " + name);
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

}  // namespace dm::game::widgets
