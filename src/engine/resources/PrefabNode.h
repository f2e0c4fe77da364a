#pragma once
// The parsed form of one object in a prefab or scene file:
//   {"name": "Bus_01", "active": true, "layer": "Player",
//    "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "Rigidbody", "mass": 1500.0, ...}],
//    "children": [ ...objects... ]}
// or an instance of another prefab with overrides:
//   {"prefab": "Prefabs/InGame/Object/Bus_01", "name": "Bus", "position": [...], "active": false}
// which may add "components" and "children" of its own. In a component, "type" names the
// registered type and "enabled": false disables it; every other member is a saved field
// (so no component may call a field "type" or "enabled").
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/json/Json.h"

namespace dm {

struct PrefabComponentEntry {
  std::string type;
  Json fields = Json::object();
  bool enabled = true;
  // Problems are reported on the first instance only, not once per copy.
  mutable bool reportedUnknownType = false;
  mutable bool checkedFields = false;
};

struct PrefabNode {
  std::string prefab;  // non-empty: an instance of this prefab; the values below override it
  std::string name = "GameObject";
  bool active = true;
  int layer = 0;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler degrees
  glm::vec3 scale{1.0f};
  bool hasName = false, hasActive = false, hasLayer = false;
  bool hasPosition = false, hasRotation = false, hasScale = false;
  std::vector<PrefabComponentEntry> components;
  std::vector<PrefabNode> children;
};

// Reads one object (and its children) from JSON. Problems are logged as
// "Prefab <source>: <object path>: <problem>" and the bad member or child is skipped;
// returns false only when `json` is not an object at all.
bool ParsePrefabNode(const Json& json, const std::string& source, const std::string& objectPath, PrefabNode& out);

}  // namespace dm
