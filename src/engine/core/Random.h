#pragma once
// The game's one random generator. Seeded from the command line or by tests so that
// runs repeat exactly.
#include <cstdint>
#include <random>

namespace dm {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float Value();
  static std::mt19937_64& Engine();
};

}  // namespace dm
