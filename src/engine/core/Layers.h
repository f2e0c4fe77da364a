#pragma once
// Layers by name. The first ones match what scenes and prefabs name; the game's own
// follow from 8 on.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dm {

class Layers {
 public:
  static constexpr int kCount = 32;
  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // A mask with the bits of the named layers set.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace dm
