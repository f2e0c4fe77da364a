/*
 * Loads scene files and builds their roots into the active scene. Text is parsed once into
 * PrefabNodes, which the resource store caches as a SceneFile; each Build then makes new objects
 * from them. Building has two phases: all roots are made and held inactive, then those meant to be
 * active are woken together. InstallSceneBuilder connects this to the Runtime.
 */
#include "engine/resources/SceneFile.h"

#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/json/Json.h"
#include "engine/resources/PrefabBuilder.h"
#include "engine/resources/PrefabNode.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/Resources.h"

namespace dm {

SceneFile::SceneFile(std::string path, std::vector<PrefabNode> roots) : path_(std::move(path)), roots_(std::move(roots)) {}
// Defined here because the header only declares PrefabNode, and destroying the vector needs the
// full type.
SceneFile::~SceneFile() = default;

std::shared_ptr<SceneFile> SceneFile::FromText(std::string_view text, const std::string& resourcePath) {
  Json json;
  std::string error;
  if (!ParseJson(text, json, &error)) {
    Log::Error("Scene " + resourcePath + ": " + error);
    return nullptr;
  }
  const auto roots = json.is_object() ? json.find("roots") : json.end();
  if (!json.is_object() || roots == json.end() || !roots->is_array()) {
    Log::Error("Scene " + resourcePath + ": it has no \"roots\" list");
    return nullptr;
  }
  std::vector<PrefabNode> nodes;
  // An exception drops the whole scene, while a root that is not an object costs only itself.
  try {
    nodes.reserve(roots->size());
    for (size_t i = 0; i < roots->size(); ++i) {
      PrefabNode node;
      if (ParsePrefabNode((*roots)[i], resourcePath, "", node)) {
        nodes.push_back(std::move(node));
      } else {
        Log::Error("Scene " + resourcePath + ": root " + std::to_string(i) + " is not an object; skipped");
      }
    }
  } catch (const std::exception& e) {
    Log::Error("Scene " + resourcePath + ": " + e.what());
    return nullptr;
  }
  return std::make_shared<SceneFile>(resourcePath, std::move(nodes));
}

std::shared_ptr<SceneFile> SceneFile::LoadFromFile(const std::string& file, const std::string& resourcePath) {
  std::string text, problem;
  if (!ReadResourceFile(file, kJsonDefaultMaxBytes, text, problem)) {
    Log::Error("Scene " + resourcePath + ": " + problem);
    return nullptr;
  }
  return FromText(text, resourcePath);
}

int SceneFile::Build() const {
  std::vector<std::pair<Ref<GameObject>, bool>> built;
  built.reserve(roots_.size());
  for (const PrefabNode& node : roots_) {
    bool active = true;
    // A root that could not be built is left out, and the others go on.
    if (GameObject* go = PrefabBuilder::BuildHeld(node, path_, active)) built.emplace_back(go, active);
  }
  std::vector<GameObject*> wake;
  for (auto& [go, active] : built) {
    // Inactive roots are not woken but still count. With three roots, one inactive and one whose
    // prefab is missing, one wakes and the result is 2.
    if (go && active) wake.push_back(go.get());
  }
  GameObject::ActivateTogether(wake);
  return static_cast<int>(built.size());
}

void InstallSceneBuilder(Runtime& runtime) {
  runtime.SetSceneBuilder([](const std::string& path, Scene& scene) {
    const std::shared_ptr<SceneFile> file = Resources::Load<SceneFile>(path);
    if (!file) return false;
    // PrefabBuilder creates objects in the active scene and takes no scene argument, so any other
    // `scene` would stay empty while its objects landed elsewhere.
    if (Runtime::Get().activeScene() != &scene) {
      Log::Error("Scene " + path + ": not the active scene while it is built");
      return false;
    }
    file->Build();
    return true;
  });
}

}  // namespace dm
