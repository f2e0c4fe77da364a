#pragma once
// Address blocks in CIDR form ("192.0.2.0/24", "2001:db8::/32") and the test whether a
// peer's address falls in one of them; the consent check answers "Yes" for the blocks
// listed as EU networks.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dm::services {

struct Network {
  bool v6 = false;
  std::array<std::uint8_t, 16> address{};
  int prefix = 0;
};

// Null when the text is not an address block.
std::optional<Network> ParseNetwork(const std::string& cidr);

class NetworkList {
 public:
  void Add(const Network& network) { networks_.push_back(network); }
  // False for text that is not an address.
  bool Contains(const std::string& address) const;
  size_t size() const { return networks_.size(); }

 private:
  std::vector<Network> networks_;
};

}  // namespace dm::services
