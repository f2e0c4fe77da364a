#include "engine/core/MonoSingleton.h"

#include <cctype>
#include <cstdlib>
#include <cxxabi.h>

namespace dm {

// typeid names are mangled; the object is named after the class without its namespace.
std::string SingletonObjectName(const char* typeName) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : typeName;
  std::free(demangled);
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

GameObject* FindOrCreateManagersObject() {
  if (GameObject* existing = GameObject::Find("_Managers")) return existing;
  GameObject* go = GameObject::Create("_Managers");
  DontDestroyOnLoad(go);
  return go;
}

}  // namespace dm
