/*
 * Builds a live object tree from a PrefabNode tree by recursion. Node creates one object, or has
 * NestedRoot load another prefab and build its root in that place, then adds the node's components
 * and recurses into its children. The first object created stays inactive through the build, and
 * the active flag it should have goes to the caller to apply. One Build serves one BuildHeld call,
 * so the held root and the object count span all nested prefabs.
 */
#include "engine/resources/PrefabBuilder.h"

#include <exception>
#include <set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/FieldVisitor.h"
#include "engine/json/JsonReader.h"
#include "engine/math/Euler.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/PrefabNode.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/Resources.h"

namespace dm {
namespace {

// More objects than any stage needs in one template; stops a file whose nested prefabs
// multiply out of hand.
constexpr int kMaxObjectsPerInstance = 100000;

// Collects the names a component's Fields() lists, to point out members of a saved
// component that nothing reads (usually a misspelt field).
class FieldNameCollector final : public FieldVisitor {
 public:
  bool IsReading() const override { return false; }
  using FieldVisitor::Field;
  void Field(const char* name, std::int32_t&) override { names.insert(name); }
  void Field(const char* name, std::int64_t&) override { names.insert(name); }
  void Field(const char* name, float&) override { names.insert(name); }
  void Field(const char* name, bool&) override { names.insert(name); }
  void Field(const char* name, std::string&) override { names.insert(name); }
  void Field(const char* name, glm::vec2&) override { names.insert(name); }
  void Field(const char* name, glm::vec3&) override { names.insert(name); }
  void Field(const char* name, glm::vec4&) override { names.insert(name); }
  void Field(const char* name, glm::ivec3&) override { names.insert(name); }
  void Field(const char* name, std::vector<std::int32_t>&) override { names.insert(name); }
  void Field(const char* name, std::vector<float>&) override { names.insert(name); }
  void Field(const char* name, std::vector<bool>&) override { names.insert(name); }
  void Field(const char* name, std::vector<std::string>&) override { names.insert(name); }
  void Field(const char* name, std::vector<glm::vec3>&) override { names.insert(name); }

  std::set<std::string, std::less<>> names;

 protected:
  // Takes the record's own name and does not run the visit callback, so names inside a record
  // never mix with the component's top-level ones.
  void RecordField(const char* name, const VisitRecord&) override { names.insert(name); }
  void RecordListField(const char* name, std::size_t, const ResetList&, const VisitElement&) override {
    names.insert(name);
  }
};

class Build {
 public:
  explicit Build(bool& rootActive) : rootActive_(rootActive) {}

  // Returns null when the node's own object could not be made; its components and children are
  // then dropped with it. `nesting` counts prefab-in-prefab steps, not depth in the tree: children
  // keep their parent's value.
  GameObject* Node(const PrefabNode& node, Transform* parent, const std::string& source, int nesting) {
    GameObject* go = nullptr;
    if (!node.prefab.empty()) {
      go = NestedRoot(node, parent, source, nesting);
      if (go == nullptr) return nullptr;
      // The nested root already carries its own prefab's values, so only members the instance
      // really gave are applied. A nested root at x = 5 stays there unless the instance has a
      // valid "position".
      if (node.hasName) go->SetName(node.name);
      if (node.hasActive) SetActive(go, node.active);
      if (node.hasLayer) go->SetLayer(node.layer);
      if (node.hasPosition) go->transform()->SetLocalPosition(node.position);
      if (node.hasRotation) go->transform()->SetLocalRotation(QuatFromEuler(node.rotation));
      if (node.hasScale) go->transform()->SetLocalScale(node.scale);
    } else {
      if (++objects_ > kMaxObjectsPerInstance) {
        // The count keeps rising past the limit, so the message appears once, at object 100001,
        // and later ones are skipped silently.
        if (objects_ == kMaxObjectsPerInstance + 1) {
          Log::Error("Prefab " + source + ": more than " + std::to_string(kMaxObjectsPerInstance) +
                     " objects in one instance; the rest is skipped");
        }
        return nullptr;
      }
      go = GameObject::Create(node.name, parent);
      if (held_ == nullptr) {
        // The first object made is the root: hold it asleep until the tree is complete.
        go->SetActive(false);
        held_ = go;
      }
      // Must come after held_ is set: for the root this records the flag, while a direct call
      // would undo the hold.
      SetActive(go, node.active);
      go->SetLayer(node.layer);
      go->transform()->SetLocalPosition(node.position);
      go->transform()->SetLocalRotation(QuatFromEuler(node.rotation));
      go->transform()->SetLocalScale(node.scale);
    }
    // For an instance these come on top of the components and children that NestedRoot has already
    // built from the nested prefab.
    AddComponents(go, node, source);
    for (const PrefabNode& child : node.children) Node(child, go->transform(), source, nesting);
    return go;
  }

 private:
  GameObject* NestedRoot(const PrefabNode& node, Transform* parent, const std::string& source, int nesting) {
    // Also ends a prefab that contains itself, directly or through others, since each round raises
    // `nesting` by one.
    if (nesting >= kMaxPrefabNesting) {
      Log::Error("Prefab " + source + ": nested prefabs deeper than " + std::to_string(kMaxPrefabNesting) +
                 " at \"" + Printable(node.prefab) + "\"; skipped");
      return nullptr;
    }
    const std::shared_ptr<Prefab> nested = Resources::Load<Prefab>(node.prefab);
    if (!nested) {
      Log::Error("Prefab " + source + ": nested prefab \"" + Printable(node.prefab) + "\" is missing; skipped");
      return nullptr;
    }
    // `nested` keeps the parsed tree alive while Node walks it by reference. Log lines from here
    // on name the nested prefab's path as their source.
    return Node(nested->root(), parent, nested->path(), nesting + 1);
  }

  // The last write wins for the root. If a nested root says active and the instance says "active":
  // false, rootActive_ goes from true to false and the object itself stays asleep.
  void SetActive(GameObject* go, bool active) {
    if (go == held_) {
      rootActive_ = active;
    } else {
      go->SetActive(active);
    }
  }

  static void AddComponents(GameObject* go, const PrefabNode& node, const std::string& source) {
    for (const PrefabComponentEntry& entry : node.components) {
      if (!ComponentRegistry::Has(entry.type)) {
        if (!entry.reportedUnknownType) {
          Log::Error("Prefab " + source + ": " + go->name() + ": unknown component type \"" + Printable(entry.type) +
                     "\"; skipped");
          entry.reportedUnknownType = true;
        }
        continue;
      }
      Component* c = go->AddComponent(entry.type);
      if (c == nullptr) continue;
      const bool report = !entry.checkedFields;
      // Set before the fields are read, so the check is not repeated for later copies even if
      // reading throws. The parsed entry is shared by all copies, which makes the flag work across
      // them.
      entry.checkedFields = true;
      try {
        JsonReader reader(entry.fields);
        c->Fields(reader);
        if (report && !reader.Ok()) {
          Log::Error("Prefab " + source + ": " + go->name() + ": " + entry.type + ": " + reader.Error() +
                     "; that field keeps its default");
        }
        if (report) ReportUnreadMembers(*c, entry, go->name(), source);
      } catch (const std::exception& e) {
        Log::Error("Prefab " + source + ": " + go->name() + ": " + entry.type + ": " + e.what());
      }
      // Applied after the fields, and also when reading them threw: the component stays on the
      // object either way.
      if (!entry.enabled) c->SetEnabled(false);
    }
  }

  static void ReportUnreadMembers(Component& c, const PrefabComponentEntry& entry, const std::string& object,
                                  const std::string& source) {
    FieldNameCollector collector;
    // The component lists its own fields, so there is no separate table of names to keep in step
    // with the code.
    c.Fields(collector);
    for (const auto& [key, value] : entry.fields.items()) {
      if (collector.names.find(key) == collector.names.end()) {
        Log::Warning("Prefab " + source + ": " + object + ": " + entry.type + " has no field \"" + Printable(key) +
                     "\"; ignored");
      }
    }
  }

  bool& rootActive_;
  GameObject* held_ = nullptr;
  int objects_ = 0;
};

}  // namespace

GameObject* PrefabBuilder::BuildHeld(const PrefabNode& node, const std::string& source, bool& active) {
  // Stands if the build fails before any object sets the flag.
  active = true;
  return Build(active).Node(node, nullptr, source, 0);
}

}  // namespace dm
