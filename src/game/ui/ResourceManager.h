#pragma once
// The cached resource loader of the view framework and the audio manager. A cached path
// answers from the cache even if the store would now give something else.
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/MonoSingleton.h"
#include "engine/resources/Resources.h"

namespace dm::game {

class ResourceManager : public MonoSingleton<ResourceManager> {
 public:
  static constexpr size_t _MaxCachedCount = 30;

  template <class T>
  std::shared_ptr<T> Load(const std::string& path, bool isCaching) {
    if (auto it = _cachedResources.find(path); it != _cachedResources.end()) {
      if (it->second.type != std::type_index(typeid(T))) return nullptr;
      return std::static_pointer_cast<T>(it->second.resource);
    }
    std::shared_ptr<T> loaded = Resources::Exists<T>(path) ? Resources::Load<T>(path) : nullptr;
    if (_cachedResources.size() > _MaxCachedCount) _cachedResources.clear();
    if (isCaching && loaded) _cachedResources[path] = {std::type_index(typeid(T)), loaded};
    return loaded;
  }
  size_t cachedCount() const { return _cachedResources.size(); }
  void Clear() { _cachedResources.clear(); }

 private:
  struct Entry {
    std::type_index type = std::type_index(typeid(void));
    std::shared_ptr<void> resource;
  };
  std::map<std::string, Entry> _cachedResources;
};

}  // namespace dm::game
