/*
 * Turns CIDR text into address blocks and tests whether an address falls in one of a list of them.
 * Blocks and single addresses go through the same parser, so both are compared as network-order
 * bytes plus a family flag. Text that does not parse gives no block and matches none.
 */
#include "services/NetworkList.h"

#include <arpa/inet.h>

#include <cstring>

namespace dm::services {

namespace {

// Reads an IPv4 or IPv6 address; IPv4-mapped IPv6 addresses read as IPv4.
bool ParseAddress(const std::string& text, bool& v6, std::array<std::uint8_t, 16>& out) {
  out.fill(0);
  in_addr a4{};
  if (::inet_pton(AF_INET, text.c_str(), &a4) == 1) {
    v6 = false;
    std::memcpy(out.data(), &a4, 4);
    return true;
  }
  in6_addr a6{};
  if (::inet_pton(AF_INET6, text.c_str(), &a6) == 1) {
    static const std::uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(&a6, kMapped, 12) == 0) {
      v6 = false;
      std::memcpy(out.data(), reinterpret_cast<const std::uint8_t*>(&a6) + 12, 4);
    } else {
      v6 = true;
      std::memcpy(out.data(), &a6, 16);
    }
    return true;
  }
  return false;
}

bool PrefixMatches(const Network& n, const std::array<std::uint8_t, 16>& a) {
  const int full = n.prefix / 8;
  if (std::memcmp(n.address.data(), a.data(), static_cast<size_t>(full)) != 0) return false;
  const int rest = n.prefix % 8;
  if (rest == 0) return true;
  const std::uint8_t mask = static_cast<std::uint8_t>(0xff << (8 - rest));
  return (n.address[static_cast<size_t>(full)] & mask) == (a[static_cast<size_t>(full)] & mask);
}

}  // namespace

std::optional<Network> ParseNetwork(const std::string& cidr) {
  const size_t slash = cidr.find('/');
  Network n;
  if (!ParseAddress(cidr.substr(0, slash), n.v6, n.address)) return std::nullopt;
  const int maxPrefix = n.v6 ? 128 : 32;
  n.prefix = maxPrefix;
  if (slash != std::string::npos) {
    const std::string bits = cidr.substr(slash + 1);
    // At most three digits keeps std::stoi from throwing on a huge number.
    if (bits.empty() || bits.size() > 3 || bits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    n.prefix = std::stoi(bits);
    if (n.prefix > maxPrefix) return std::nullopt;
  }
  return n;
}

bool NetworkList::Contains(const std::string& address) const {
  bool v6 = false;
  std::array<std::uint8_t, 16> a{};
  if (!ParseAddress(address, v6, a)) return false;
  for (const Network& n : networks_) {
    if (n.v6 == v6 && PrefixMatches(n, a)) return true;
  }
  return false;
}

}  // namespace dm::services
