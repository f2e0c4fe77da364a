#pragma once
// The lazily created, persistent singleton base of the game's managers. The first call to
// Instance() finds an existing T in the loaded scenes or makes one on a new object named
// after the type under "_Managers" (which survives scene loads), then calls Initialize().
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace dm {

std::string SingletonObjectName(const char* typeName);
GameObject* FindOrCreateManagersObject();

template <class T>
class MonoSingleton : public Component {
 public:
  static T* Instance() {
    if (T* live = _instance.get()) return live;
    T* found = Runtime::Get().FindObjectOfType<T>();
    if (found == nullptr) {
      GameObject* managers = FindOrCreateManagersObject();
      GameObject* go = GameObject::Create(SingletonObjectName(typeid(T).name()), managers->transform());
      found = go->AddComponent<T>();
      _instanceObject = go;
      DontDestroyOnLoad(go);
    }
    _instance = found;
    found->Initialize();
    return found;
  }

  // True when an instance exists, without creating one.
  static bool Exists() { return _instance.get() != nullptr; }

  virtual void Initialize() {}
  virtual void Destroy() {
    _instance.reset();
    if (GameObject* go = _instanceObject.get()) dm::Destroy(go);
    _instanceObject.reset();
  }

  void OnApplicationQuit() override { Destroy(); }

 protected:
  static inline Ref<T> _instance;
  static inline Ref<GameObject> _instanceObject;
};

}  // namespace dm
