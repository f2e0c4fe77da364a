#pragma once
// Component types by name, so prefab and scene files can name the components to add.
// Each module registers its types once at start-up (Register<T>() for a class that
// uses DM_COMPONENT).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

class Component;

// Inside a component class: names the type for the registry and for saved files.
#define DM_COMPONENT(Type)                              \
 public:                                                \
  static constexpr const char* kTypeName = #Type;       \
  const char* TypeName() const override { return kTypeName; }

class ComponentRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Component>()>;

  static void Register(std::string name, Factory factory);
  template <class T> static void Register() {
    Register(T::kTypeName, [] { return std::make_shared<T>(); });
  }
  static std::shared_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace dm
