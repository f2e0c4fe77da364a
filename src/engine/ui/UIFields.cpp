/*
 * Converts between saved text and live values: names to enumeration indexes, and object references
 * to paths and back. RelativePath() builds a path that ResolveRelativePath() can walk again from
 * the same object, step by step through object names.
 */
#include "engine/ui/UIFields.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace dm {

bool FindName(std::string_view text, const std::vector<const char*>& names, std::size_t& index) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string_view name(names[i]);
    // Lengths must match, so a mere prefix is not accepted. The casts below matter because
    // tolower() is undefined for negative char values.
    if (name.size() != text.size()) continue;
    bool same = true;
    for (std::size_t c = 0; c < name.size() && same; ++c) {
      same = std::tolower(static_cast<unsigned char>(name[c])) == std::tolower(static_cast<unsigned char>(text[c]));
    }
    if (same) {
      index = i;
      return true;
    }
  }
  return false;
}

void LogUnknownName(const char* field, const std::string& text) {
  Log::Warning(std::string("UI field \"") + field + "\": unknown value \"" + text + "\", keeping the previous one");
}

Transform* ResolveRelativePath(Transform* from, std::string_view path) {
  Transform* at = from;
  while (at != nullptr && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty steps are skipped, so "a//b" and "a/b/" lead to the same object as "a/b".
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      at = at->parent();
    } else {
      at = at->Find(step);
    }
  }
  return at;
}

std::string RelativePath(const Transform* from, const Transform* to) {
  if (from == nullptr || to == nullptr || from == to) return "";
  // Up from `from` until an ancestor of `to` (or `to` itself) is reached.
  std::string up;
  const Transform* common = from;
  // From Menu/A/X to Menu/B this climbs X, A, Menu and gathers "../..", then the loop below adds
  // "B", giving "../../B".
  while (common != nullptr && !(to == common || to->IsChildOf(common))) {
    common = common->parent();
    up += up.empty() ? ".." : "/..";
  }
  if (common == nullptr) return "";
  std::string down;
  for (const Transform* t = to; t != common; t = t->parent()) {
    down = down.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + down;
  }
  if (up.empty()) return down;
  return down.empty() ? up : up + "/" + down;
}

}  // namespace dm
