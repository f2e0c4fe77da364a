/*
 * Turns prefab text into a node tree and node trees into live objects. Both loaders go through
 * Parse and differ in where the text and the root's default name come from. Instantiate then has
 * PrefabBuilder build the objects, attaches them to the parent and activates them last.
 */
#include "engine/resources/Prefab.h"

#include <exception>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/json/Json.h"
#include "engine/resources/PrefabBuilder.h"
#include "engine/resources/PrefabNode.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/Resources.h"

namespace dm {
namespace {

// Accepts both slash kinds: "Prefabs/InGame/Object/Bus_01" gives "Bus_01", and a path without a
// slash is returned whole.
std::string LastSegment(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<Prefab> Parse(std::string_view text, const std::string& resourcePath, const std::string& rootName) {
  Json json;
  std::string error;
  if (!ParseJson(text, json, &error)) {
    Log::Error("Prefab " + resourcePath + ": " + error);
    return nullptr;
  }
  auto root = std::make_unique<PrefabNode>();
  try {
    if (!ParsePrefabNode(json, resourcePath, "", *root)) {
      Log::Error("Prefab " + resourcePath + ": the top level is not an object");
      return nullptr;
    }
  } catch (const std::exception& e) {
    Log::Error("Prefab " + resourcePath + ": " + e.what());
    return nullptr;
  }
  // The default name applies only to a root that has no name and does not refer to another prefab.
  if (!root->hasName && root->prefab.empty()) root->name = rootName;
  return std::make_shared<Prefab>(resourcePath, std::move(root));
}

}  // namespace

Prefab::Prefab(std::string path, std::unique_ptr<PrefabNode> root) : path_(std::move(path)), root_(std::move(root)) {}
// Defined here because the header only forward-declares PrefabNode, and unique_ptr needs the
// complete type to delete it.
Prefab::~Prefab() = default;

std::shared_ptr<Prefab> Prefab::FromText(std::string_view text, const std::string& resourcePath) {
  return Parse(text, resourcePath, LastSegment(resourcePath));
}

std::shared_ptr<Prefab> Prefab::LoadFromFile(const std::string& file, const std::string& resourcePath) {
  std::string text, problem;
  if (!ReadResourceFile(file, kJsonDefaultMaxBytes, text, problem)) {
    Log::Error("Prefab " + resourcePath + ": " + problem);
    return nullptr;
  }
  // The root is named after the file as it is on disk, whatever case the request used.
  return Parse(text, resourcePath, std::filesystem::path(file).stem().string());
}

// Both checks come before the build, so a refused call creates no objects.
GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
  if (Runtime::Current() == nullptr) {
    Log::Error("Instantiate " + prefab.path() + ": no runtime");
    return nullptr;
  }
  if (parent != nullptr && parent->gameObject()->IsDestroyed()) {
    Log::Error("Instantiate " + prefab.path() + ": the parent is destroyed");
    return nullptr;
  }
  bool active = true;
  GameObject* root = PrefabBuilder::BuildHeld(prefab.root(), prefab.path(), active);
  if (root == nullptr) return nullptr;
  // Parenting precedes SetActive, so the objects already sit under their parent when they wake.
  if (parent != nullptr) root->transform()->SetParent(parent, worldPositionStays);
  root->SetActive(active);  // wakes the whole tree, root first
  return root;
}

GameObject* InstantiatePrefab(std::string_view path, Transform* parent) {
  // This local shared_ptr keeps the prefab alive while Instantiate reads its nodes.
  const std::shared_ptr<Prefab> prefab = Resources::Load<Prefab>(path);
  if (!prefab) return nullptr;  // Load logged it
  return Instantiate(*prefab, parent);
}

}  // namespace dm
