// Fuzz entry for the match protocol's decoder (libFuzzer; scripts/fuzz.sh builds and runs
// it). Any byte array either fails to decode or decodes to a message that encodes
// back to exactly the same bytes: the decoder accepts one form of each message only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "match/protocol/MatchProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dm::match;
  ClientMessage client;
  if (Decode(data, size, client) && Encode(client) != std::vector<uint8_t>(data, data + size)) std::abort();
  ServerMessage server;
  if (Decode(data, size, server) && Encode(server) != std::vector<uint8_t>(data, data + size)) std::abort();
  return 0;
}
