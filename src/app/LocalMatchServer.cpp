#include "app/LocalMatchServer.h"

namespace dm::app {

bool StartLocalMatchServer(std::uint16_t port, std::string* error) {
  if (error != nullptr) *error = "this build has no match server of its own";
  return false;
}

void StopLocalMatchServer() {}

}  // namespace dm::app
