/*
 * Turns the JSON of one object into a PrefabNode, checking the shape of each member but not
 * whether prefabs or component types exist; that is left to PrefabBuilder. ParsePrefabNode makes a
 * NodeParser for each object, and ReadChildren calls ParsePrefabNode again, so parsing follows the
 * tree. A bad member is logged and leaves its default, and the rest of the object is still read.
 * The has... flags record which values were really given, which PrefabBuilder needs to override a
 * nested prefab.
 */
#include "engine/resources/PrefabNode.h"

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourcePath.h"

namespace dm {
namespace {

// Writes `out` only when all three numbers are good, so [1, 2, "x"] leaves the old value whole
// rather than half replaced.
bool ReadVec3(const Json& j, glm::vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  glm::vec3 v(0.0f);
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    v[i] = j[i].get<float>();
    // A number beyond the range of a float, such as 1e39, ends up infinite and is refused here.
    if (!std::isfinite(v[i])) return false;
  }
  out = v;
  return true;
}

class NodeParser {
 public:
  NodeParser(const std::string& source, const std::string& objectPath) : source_(source), path_(objectPath) {}

  void Problem(const std::string& what) const {
    Log::Error("Prefab " + source_ + ": " + (path_.empty() ? std::string("(root)") : path_) + ": " + what);
  }

  void Parse(const Json& j, PrefabNode& out) {
    // The name first, so later messages can say which object they are about.
    const auto name = j.find("name");
    if (name != j.end()) {
      if (name->is_string()) {
        out.name = name->get<std::string>();
        out.hasName = true;
        // A child "Wheel" under "Bus" reports as "Bus/Wheel". An object without a name keeps its
        // parent's path.
        path_ = path_.empty() ? out.name : path_ + "/" + out.name;
      } else {
        Problem("\"name\" is not a text");
      }
    }
    for (const auto& [key, value] : j.items()) {
      // Already handled above; without this it would be reported as an unknown member.
      if (key == "name") continue;
      if (key == "prefab") {
        if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
          out.prefab = value.get<std::string>();
        } else {
          Problem("\"prefab\" is not a resource path");
        }
      } else if (key == "active") {
        if (value.is_boolean()) {
          out.active = value.get<bool>();
          out.hasActive = true;
        } else {
          Problem("\"active\" is not true or false");
        }
      } else if (key == "layer") {
        ReadLayer(value, out);
      } else if (key == "position") {
        Vec3(key, value, out.position, out.hasPosition);
      } else if (key == "rotation") {
        Vec3(key, value, out.rotation, out.hasRotation);
      } else if (key == "scale") {
        Vec3(key, value, out.scale, out.hasScale);
      } else if (key == "components") {
        ReadComponents(value, out);
      } else if (key == "children") {
        ReadChildren(value, out);
      } else {
        Problem("unknown member \"" + Printable(key) + "\" ignored");
      }
    }
  }

 private:
  void Vec3(const std::string& key, const Json& value, glm::vec3& field, bool& has) {
    if (ReadVec3(value, field)) {
      has = true;
    } else {
      Problem("\"" + key + "\" is not [x, y, z]; left at its default");
    }
  }

  void ReadLayer(const Json& value, PrefabNode& out) {
    if (!value.is_string()) {
      Problem("\"layer\" is not a layer name; Default used");
      return;
    }
    const int layer = Layers::NameToLayer(value.get_ref<const std::string&>());
    if (layer < 0) {
      Problem("unknown layer \"" + Printable(value.get_ref<const std::string&>()) + "\"; Default used");
      return;
    }
    out.layer = layer;
    // Set only for a known layer, because PrefabBuilder replaces a nested prefab's layer whenever
    // this flag is true.
    out.hasLayer = true;
  }

  void ReadComponents(const Json& value, PrefabNode& out) {
    if (!value.is_array()) {
      Problem("\"components\" is not a list");
      return;
    }
    for (size_t i = 0; i < value.size(); ++i) {
      const Json& c = value[i];
      const auto type = c.is_object() ? c.find("type") : c.end();
      // The order matters: `type` may be dereferenced only once it is known to have been found in
      // an object.
      if (!c.is_object() || type == c.end() || !type->is_string() || type->get_ref<const std::string&>().empty()) {
        Problem("component " + std::to_string(i) + " has no \"type\"; skipped");
        continue;
      }
      PrefabComponentEntry entry;
      entry.type = type->get<std::string>();
      for (const auto& [key, field] : c.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
          if (field.is_boolean()) {
            entry.enabled = field.get<bool>();
          } else {
            Problem(entry.type + ": \"enabled\" is not true or false");
          }
          continue;
        }
        // Copied unchecked, since only the component knows its fields; PrefabBuilder reads them
        // through a JsonReader and reports leftovers.
        entry.fields[key] = field;
      }
      out.components.push_back(std::move(entry));
    }
  }

  void ReadChildren(const Json& value, PrefabNode& out) {
    if (!value.is_array()) {
      Problem("\"children\" is not a list");
      return;
    }
    out.children.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      PrefabNode child;
      // The child's parser gets a copy of path_, so one child's name does not leak into the path
      // of the next.
      if (ParsePrefabNode(value[i], source_, path_, child)) {
        out.children.push_back(std::move(child));
      } else {
        Problem("child " + std::to_string(i) + " is not an object; skipped");
      }
    }
  }

  const std::string& source_;
  std::string path_;
};

}  // namespace

// Absent members keep what `out` holds, and components and children are appended, so pass a fresh
// PrefabNode.
bool ParsePrefabNode(const Json& json, const std::string& source, const std::string& objectPath, PrefabNode& out) {
  if (!json.is_object()) return false;
  NodeParser(source, objectPath).Parse(json, out);
  return true;
}

}  // namespace dm
