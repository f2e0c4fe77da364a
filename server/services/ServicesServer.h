#pragma once
// The services server's HTTP face:
//   GET  /GdprServer/euip.aspx            "Yes" when the caller's address is in an EU network, else "No"
//   GET  /GdprServer/aosdesc.html         the consent detail page (also iosdesc.html)
//   GET  /reward?catalog=C&uuid=U&code=K  the gold a reward code grants this install, as decimal text ("0": none)
//   POST /analytics?uuid=U                analytics events, one JSON object per line
//   GET  /health                          "ok"
// Every value from the caller is checked against its format before it reaches storage.
#include <memory>
#include <string>
#include <thread>

#include "services/NetworkList.h"
#include "services/ServicesDb.h"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace dm::services {

struct ServicesConfig {
  std::string host = "127.0.0.1";
  int port = 8088;  // 0: any free port
  // Reverse proxies whose X-Forwarded-For is believed; anyone else's is ignored.
  NetworkList trustedProxies;
};

class ServicesServer {
 public:
  ServicesServer(ServicesDb& db, ServicesConfig config);
  ~ServicesServer();

  // Binds the socket; false when the address is taken or invalid.
  bool Bind();
  int port() const { return port_; }
  // Answers requests until Stop (blocking).
  void Serve();
  // Binds and serves on a thread of its own (tests, the game's own copy).
  bool Start();
  void Stop();

  // The caller's address: the socket's peer, or the last hop a trusted proxy reports.
  static std::string PeerAddress(const httplib::Request& request, const NetworkList& trustedProxies);

  static bool IsInstallId(const std::string& text);
  static bool IsRewardCode(const std::string& text);
  static bool IsCatalog(const std::string& text);

 private:
  void Route();

  ServicesDb& db_;
  ServicesConfig config_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace dm::services
