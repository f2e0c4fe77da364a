/*
 * Draws all random values from one shared engine, which starts from a fixed seed, so even an
 * unseeded run repeats.
 */
#include "engine/core/Random.h"

namespace dm {

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine(0x5EED5EEDull);
  return engine;
}

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // The shift keeps 53 bits, whose largest value equals the divisor, so unit can reach exactly 1.
  const double unit = static_cast<double>(Engine()() >> 11) * (1.0 / 9007199254740991.0);
  return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace dm
