#pragma once
// Small helpers the popups share: finding a widget by child name under the view, and
// giving a button or a switch exactly one handler (a reused view must not stack them).
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace dm::game::popup {

// The component T on the first object named `name` below `root` (depth first); null and a
// log line when the template lacks it.
template <class T>
T* Find(const Transform* root, const std::string& name) {
  Transform* t = root != nullptr ? root->FindDeep(name) : nullptr;
  T* found = t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
  if (found == nullptr) Log::Warning("Popup template lacks " + name);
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

}  // namespace dm::game::popup
