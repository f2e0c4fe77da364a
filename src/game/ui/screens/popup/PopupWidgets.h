#pragma once
// The popups' widget helpers (see game/ui/WidgetHelpers.h); their lookups search the whole
// view depth first.
#include <string>

#include "game/ui/WidgetHelpers.h"

namespace dm::game::popup {

using widgets::Bind;
using widgets::SetActive;
using widgets::TransformOf;

template <class T>
T* Find(const Transform* root, const std::string& name) {
  Transform* t = root != nullptr ? root->FindDeep(name) : nullptr;
  T* found = t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
  if (found == nullptr) Log::Warning("Popup template lacks " + name);
  return found;
}

}  // namespace dm::game::popup
