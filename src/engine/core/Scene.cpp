/*
 * Names a scene by its path's last part, computed per call.
 */
#include "engine/core/Scene.h"

namespace dm {

std::string Scene::name() const {
  const size_t slash = path_.find_last_of('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

}  // namespace dm
