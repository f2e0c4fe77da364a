/*
 * Builds an identifier from local time, a seeded 15-bit number and random node bytes.
 * M_Create_UUID gathers these, packs them into a torv_uuid_t and lets Format write the text.
 * Creation overwrites the static seed that _rand advances.
 */
#include "game/progress/UUID.h"

#include <cstdio>
#include <random>

#include "game/progress/Ticks.h"

namespace dm::game {

std::uint64_t UUID::g_nSeed = 0;

std::uint64_t UUID::Timestamp() {
  const auto ticks = static_cast<std::uint64_t>(LocalNowTicks());
  return (ticks - static_cast<std::uint64_t>(kTicksAt1970)) * 10u + 122'192'928'000'000'000ull;
}

std::uint64_t UUID::SecondsNow() {
  const double seconds = static_cast<double>(LocalNowTicks() - kTicksAt1970) / static_cast<double>(kTicksPerSecond);
  return static_cast<std::uint64_t>(seconds);
}

// Advances the shared seed, so each result depends on earlier calls; from seed 0 the first value
// is 38.
std::uint32_t UUID::_rand() {
  g_nSeed = g_nSeed * 214013ull + 2531011ull;
  return static_cast<std::uint32_t>((g_nSeed >> 16) & 0x7FFF);
}

std::string UUID::Format(const torv_uuid_t& u) {
  char text[64];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", u.time_low, u.time_mid,
                u.time_hi_and_version, u.clock_seq_hi_and_reserved, u.clock_seq_low, u.node[0], u.node[1], u.node[2],
                u.node[3], u.node[4], u.node[5]);
  return text;
}

std::string UUID::M_Create_UUID() {
  const std::uint64_t t = Timestamp();
  // The node must differ between installations started in the same second, so it comes
  // from the system's entropy source, not from the game's seeded generator.
  std::uint8_t bytes[16] = {};
  std::random_device entropy;
  std::uniform_int_distribution<int> dist(0, 65534);
  for (int i = 0; i <= 12; i += 2) {
    const int v = dist(entropy);
    bytes[i] = static_cast<std::uint8_t>(v & 0xFF);
    bytes[i + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
  // The lowest bit of the first byte is the multicast bit, which a network card's own address
  // leaves clear, so a random node cannot match one: 0x34 becomes 0x35.
  bytes[0] |= 0x01;

  g_nSeed = SecondsNow();
  const std::uint32_t c = _rand();

  torv_uuid_t u;
  u.time_low = static_cast<std::uint32_t>(t & 0xFFFFFFFFu);
  u.time_mid = static_cast<std::uint16_t>((t >> 32) & 0xFFFFu);
  u.time_hi_and_version = static_cast<std::uint16_t>(0x1000u | ((t >> 48) & 0xFFFFu));
  // Keeps six bits and sets the top two to binary 10, the standard UUID variant: c = 0x7FFF gives
  // 0xBF here and 0xFF below.
  u.clock_seq_hi_and_reserved = static_cast<std::uint8_t>(((c >> 8) & 0x3Fu) | 0x80u);
  u.clock_seq_low = static_cast<std::uint8_t>(c & 0xFFu);
  for (int i = 0; i < 6; ++i) u.node[i] = bytes[i];
  return Format(u);
}

}  // namespace dm::game
