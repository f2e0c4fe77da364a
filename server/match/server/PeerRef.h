#pragma once
// Where a connected player lives: which of the server's ENet hosts, which peer slot of it,
// and the connection id ENet gave that connection. A slot is reused by later connections;
// the connection id tells a stale reference from a live one.
#include <cstdint>

namespace dm::match {

struct PeerRef {
  int host = -1;
  uint32_t slot = 0;
  uint32_t connectId = 0;

  bool Valid() const { return host >= 0; }
  bool operator==(const PeerRef&) const = default;
};

}  // namespace dm::match
