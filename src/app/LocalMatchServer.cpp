#include "app/LocalMatchServer.h"

#include <memory>

#include "match/server/MatchServer.h"

namespace dm::app {
namespace {
std::unique_ptr<match::MatchServer>& Server() {
  // Stopped by its destructor at the end of the program if nobody stopped it before.
  static std::unique_ptr<match::MatchServer> server;
  return server;
}
}  // namespace

bool StartLocalMatchServer(std::uint16_t port, std::string* error) {
  std::unique_ptr<match::MatchServer>& server = Server();
  if (server != nullptr && server->Running()) return true;
  auto started = std::make_unique<match::MatchServer>();
  match::ServerOptions options;
  // This machine's players only: a server for a LAN or the internet is draymarch-matchd.
  options.bind = "127.0.0.1";
  options.port = port;
  options.hosts = 1;
  if (!started->Start(options, error)) return false;
  server = std::move(started);
  return true;
}

void StopLocalMatchServer() {
  if (Server() != nullptr) Server()->Stop();
  Server().reset();
}

}  // namespace dm::app
