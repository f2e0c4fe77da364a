/*
 * Maps layer names to bit positions through one 32-slot table, built on first use. GetMask
 * resolves names through NameToLayer, so both read the same table.
 */
#include "engine/core/Layers.h"

#include <array>

namespace dm {
namespace {
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Player";
    n[9] = "Ghost";
    n[10] = "PatrolStop";
    n[11] = "HitObject";
    n[12] = "HitEndObject";
    n[13] = "Ground";
    n[14] = "Trigger";
    n[15] = "Traffic";
    n[16] = "Deco";
    n[17] = "Mirror";
    // The look of pickups (their trigger stays on "Trigger"): the mirrors leave them out.
    n[18] = "Pickup";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  const auto& n = Names();
  for (int i = 0; i < kCount; ++i) {
    // Unnamed slots hold empty strings; without the empty check, an empty name would match slot 3.
    if (!n[i].empty() && n[i] == name) return i;
  }
  return -1;
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (std::string_view name : names) {
    const int l = NameToLayer(name);
    // Unknown names add no bit. "Water" and "UI" give (1 << 4) | (1 << 5) = 48.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

}  // namespace dm
