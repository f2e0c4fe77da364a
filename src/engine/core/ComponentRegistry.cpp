/*
 * Maps type names to factories in one process-wide table, where registering a name again replaces
 * its factory.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>

#include "engine/core/Component.h"

namespace dm {
namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
  // Built on first use, so registration during static initialization works in any order. The
  // transparent comparator allows string_view lookups without a temporary string.
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> table;
  return table;
}
}  // namespace

void ComponentRegistry::Register(std::string name, Factory factory) { Table()[std::move(name)] = std::move(factory); }

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Table().find(name) != Table().end(); }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [name, factory] : Table()) out.push_back(name);
  return out;
}

}  // namespace dm
