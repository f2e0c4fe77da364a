/*
 * Holds the run's one multiplayer client; installing another destroys the previous one, so
 * pointers from Current() must not outlive a SetCurrent().
 */
#include "engine/services/RealTimeMultiplayerClient.h"

namespace dm {

namespace {
std::unique_ptr<RealTimeMultiplayerClient>& Slot() {
  static std::unique_ptr<RealTimeMultiplayerClient> client;
  return client;
}
}  // namespace

RealTimeMultiplayerClient* RealTimeMultiplayerClient::Current() { return Slot().get(); }

void RealTimeMultiplayerClient::SetCurrent(std::unique_ptr<RealTimeMultiplayerClient> client) {
  Slot() = std::move(client);
}

}  // namespace dm
