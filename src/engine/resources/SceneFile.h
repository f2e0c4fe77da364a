#pragma once
// Scene files: "Scene/Main" is the resource "Scene/Main.scene", a JSON object
//   {"roots": [ ...objects in the prefab format (PrefabNode.h)... ]}
// whose roots become the scene's root objects in order. Every root is built before the
// first one wakes; then they wake in file order. So an Awake already sees the whole scene
// in Scene::roots(), while GameObject::Find (active objects only) finds a later root
// from Start on.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

class Runtime;
struct PrefabNode;

class SceneFile {
 public:
  static std::vector<std::string> FileExtensions() { return {"scene"}; }
  static std::shared_ptr<SceneFile> LoadFromFile(const std::string& file, const std::string& resourcePath);
  static std::shared_ptr<SceneFile> FromText(std::string_view text, const std::string& resourcePath);

  SceneFile(std::string path, std::vector<PrefabNode> roots);
  ~SceneFile();

  const std::string& path() const { return path_; }
  const std::vector<PrefabNode>& roots() const { return roots_; }

  // Builds the roots into the active scene and wakes them; returns how many were made.
  int Build() const;

 private:
  std::string path_;
  std::vector<PrefabNode> roots_;
};

// Makes Runtime::LoadScene and LoadSceneAsync build scenes from scene files.
void InstallSceneBuilder(Runtime& runtime);

}  // namespace dm
