#pragma once
// Field helpers shared by the widgets: enumerations saved by name ("MiddleCenter"),
// object references saved as a path relative to the component's own object.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/FieldVisitor.h"

namespace dm {

class Transform;

// True when `text` equals one of `names` (any case); `index` is then its position.
bool FindName(std::string_view text, const std::vector<const char*>& names, std::size_t& index);
void LogUnknownName(const char* field, const std::string& text);

// Saves enumeration E as the name at its value's index in `names`. A reader keeps the
// value (and logs) when the name is unknown.
template <class E>
void EnumField(FieldVisitor& visitor, const char* field, E& value, const std::vector<const char*>& names) {
  const std::size_t current = static_cast<std::size_t>(value);
  std::string text = current < names.size() ? names[current] : "";
  visitor.Field(field, text);
  if (!visitor.IsReading()) return;
  std::size_t index = 0;
  if (FindName(text, names, index)) {
    value = static_cast<E>(index);
  } else {
    LogUnknownName(field, text);
  }
}

// A path from `from` to another object: "" is `from` itself, ".." its parent, "../x" a
// sibling, "a/b" a descendant. Null when it leads nowhere.
Transform* ResolveRelativePath(Transform* from, std::string_view path);
// The relative path from `from` to `to` (for saving); "" when `to` is `from` or unrelated.
std::string RelativePath(const Transform* from, const Transform* to);

}  // namespace dm
