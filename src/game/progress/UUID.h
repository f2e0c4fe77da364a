#pragma once
// The install identifier's generator: a text in the layout of a time-based UUID whose last
// 12 digits (the node) come from random bytes.
#include <cstdint>
#include <string>

namespace dm::game {

struct torv_uuid_t {
  std::uint32_t time_low = 0;
  std::uint16_t time_mid = 0;
  std::uint16_t time_hi_and_version = 0;
  std::uint8_t clock_seq_hi_and_reserved = 0;
  std::uint8_t clock_seq_low = 0;
  std::uint8_t node[6] = {};
};

class UUID {
 public:
  // 36 upper-case hexadecimal digits in groups of 8-4-4-4-12.
  static std::string M_Create_UUID();

  // The seed step of the clock sequence: bits 16 to 30 of the new seed.
  static std::uint32_t _rand();
  static std::uint64_t g_nSeed;

  // The pieces, exposed for tests.
  static std::uint64_t Timestamp();
  static std::uint64_t SecondsNow();
  static std::string Format(const torv_uuid_t& u);
};

}  // namespace dm::game
