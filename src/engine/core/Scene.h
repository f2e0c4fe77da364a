#pragma once
// A loaded scene: its path and its root objects in order. The runtime keeps one
// persistent scene for objects that survive scene loads.
#include <string>
#include <vector>

namespace dm {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string path, bool persistent = false)
      : path_(std::move(path)), persistent_(persistent) {}

  const std::string& path() const { return path_; }
  // The last part of the path: "Scene/Main" is named "Main".
  std::string name() const;
  bool persistent() const { return persistent_; }
  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  friend class GameObject;
  friend class Runtime;
  std::string path_;
  bool persistent_ = false;
  std::vector<GameObject*> roots_;
};

}  // namespace dm
