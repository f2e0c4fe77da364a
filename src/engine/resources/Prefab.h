#pragma once
// Object templates stored as data files (".prefab", JSON; the format is described in
// PrefabNode.h), loaded by path and turned into live objects:
//   GameObject* bus = InstantiatePrefab("Prefabs/InGame/Object/Bus_01", group->transform());
// A new instance is built whole before anything in it wakes: every component has its
// saved fields when its Awake runs, and every child exists when the root's Awake runs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

class GameObject;
class Transform;
struct PrefabNode;

class Prefab {
 public:
  static std::vector<std::string> FileExtensions() { return {"prefab"}; }
  static std::shared_ptr<Prefab> LoadFromFile(const std::string& file, const std::string& resourcePath);
  // From JSON text; `resourcePath` names it in log lines and gives the root its default name.
  static std::shared_ptr<Prefab> FromText(std::string_view text, const std::string& resourcePath);

  Prefab(std::string path, std::unique_ptr<PrefabNode> root);
  ~Prefab();
  Prefab(const Prefab&) = delete;
  Prefab& operator=(const Prefab&) = delete;

  const std::string& path() const { return path_; }
  const PrefabNode& root() const { return *root_; }

 private:
  std::string path_;
  std::unique_ptr<PrefabNode> root_;
};

// Nested prefabs may go this deep; deeper ones (a prefab that contains itself) are skipped.
inline constexpr int kMaxPrefabNesting = 8;

// A new instance under `parent` (the active scene's root when null). The prefab's root
// pose is local to `parent`, or a world pose with `worldPositionStays`. The root keeps the
// active flag the prefab gives it. Null when nothing could be built.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
// Loads and instantiates; a missing prefab is logged and gives null.
GameObject* InstantiatePrefab(std::string_view path, Transform* parent = nullptr);

}  // namespace dm
