#pragma once
// The shop's and the garage's widget helpers (see game/ui/WidgetHelpers.h).
#include <string>

#include "game/ui/WidgetHelpers.h"

namespace dm::game::shop {

using widgets::Bind;
using widgets::Child;
using widgets::SetActive;
using widgets::TransformOf;

template <class T>
T* Find(const Transform* parent, const std::string& name) {
  return widgets::Find<T>(parent, name, "Shop");
}

}  // namespace dm::game::shop
