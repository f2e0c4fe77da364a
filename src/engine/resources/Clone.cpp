// Instantiate(GameObject*): a copy of a live object tree. Components are copied through
// their saved fields (written to JSON and read back into a fresh component of the same
// registered type), so a copy holds what a prefab of the original would hold.
#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/json/Json.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"
#include "engine/resources/MeshFilter.h"

namespace dm {
namespace {

void CopyComponent(const Component& from, GameObject* to) {
  const char* type = from.TypeName();
  if (type == nullptr || type[0] == '\0') {
    Log::Warning("Instantiate: a component of " + from.gameObject()->name() +
                 " has no registered type name and is not copied");
    return;
  }
  if (!ComponentRegistry::Has(type)) {
    Log::Warning("Instantiate: component type \"" + std::string(type) + "\" of " + from.gameObject()->name() +
                 " is not registered and is not copied");
    return;
  }
  Component* copy = to->AddComponent(type);
  if (copy == nullptr) return;
  try {
    Json fields = Json::object();
    JsonWriter writer(fields);
    const_cast<Component&>(from).Fields(writer);  // writing only reads the fields
    JsonReader reader(fields);
    copy->Fields(reader);
    if (!reader.Ok()) Log::Warning("Instantiate: " + to->name() + ": " + type + ": " + reader.Error());
  } catch (const std::exception& e) {
    Log::Error("Instantiate: " + to->name() + ": " + type + ": " + e.what());
  }
  // A mesh made in code has no path to save; the copy shares it.
  if (auto* source = dynamic_cast<const MeshFilter*>(&from)) {
    auto* target = static_cast<MeshFilter*>(copy);
    if (!target->mesh) target->mesh = source->mesh;
  }
  if (!from.enabled()) copy->SetEnabled(false);
}

// Copies `from` and its subtree under `parent` (which is asleep, or null for the root).
GameObject* CopyTree(const GameObject& from, Transform* parent) {
  GameObject* to = GameObject::Create(from.name(), parent);
  if (parent == nullptr) to->SetActive(false);  // held asleep until the copy is complete
  else to->SetActive(from.activeSelf());
  to->SetLayer(from.layer());
  const Transform* t = from.transform();
  to->transform()->SetLocalPosition(t->localPosition());
  to->transform()->SetLocalRotation(t->localRotation());
  to->transform()->SetLocalScale(t->localScale());
  // Snapshots: a component's Awake elsewhere cannot run while we copy, but be safe anyway.
  const auto components = from.components();
  for (const auto& c : components) {
    if (!c->IsDestroyed()) CopyComponent(*c, to);
  }
  const auto children = from.transform()->children();
  for (const Transform* child : children) {
    if (!child->gameObject()->IsDestroyed()) CopyTree(*child->gameObject(), to->transform());
  }
  return to;
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (original == nullptr || original->IsDestroyed()) {
    Log::Error("Instantiate: the original object is missing");
    return nullptr;
  }
  if (parent != nullptr && parent->gameObject()->IsDestroyed()) {
    Log::Error("Instantiate " + original->name() + ": the parent is destroyed");
    return nullptr;
  }
  GameObject* copy = CopyTree(*original, nullptr);
  if (parent != nullptr) {
    copy->transform()->SetParent(parent, false);  // the original's local pose, under the new parent
  } else {
    copy->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
    copy->transform()->SetLocalScale(original->transform()->lossyScale());
  }
  copy->SetActive(original->activeSelf());
  return copy;
}

}  // namespace dm
