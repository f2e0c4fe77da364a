#pragma once
// Turns parsed prefab and scene objects into live objects.
#include <string>

namespace dm {

class GameObject;
struct PrefabNode;

class PrefabBuilder {
 public:
  // Builds `node` and everything below it as a new root object of the active scene. The
  // root is held inactive, so nothing in the tree has woken yet; `active` receives the
  // flag it is meant to have. `source` names the file in log lines. Null when nothing
  // could be built (a nested prefab that is missing, say).
  static GameObject* BuildHeld(const PrefabNode& node, const std::string& source, bool& active);
};

}  // namespace dm
