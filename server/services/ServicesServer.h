#pragma once
// The services server's HTTP face:
//   GET  /GdprServer/euip.aspx            "Yes" when the caller's address is in an EU network, else "No"
//   GET  /GdprServer/aosdesc.html         the consent detail page (also iosdesc.html)
//   POST /reward?catalogue=C&uuid=U&request=R[&code=K]
//                                         the gold granted to this install, as decimal text ("0": none);
//                                         the same request id gets the same answer until it is confirmed
//   POST /reward/confirm?uuid=U&request=R the game has credited and saved that gold: the payment is final
//   GET  /reward?catalogue=C&uuid=U[&code=K]  the same, final at once (installed games that do not confirm)
//   POST /analytics?uuid=U                analytics events, one JSON object per line; answers:
//                                         200 the count stored; 400 "malformed line N" (drop that line);
//                                         413 too many lines; 429 or 503 with Retry-After and the body
//                                         "retry in N s; ..." (try again later)
//   GET  /health                          "ok"
//   the online play services (OnlineService.h), when the server has an online store
// Every value from the caller is checked against its format before it reaches storage.
#include <memory>
#include <string>
#include <thread>

#include "services/AnalyticsQuota.h"
#include "services/HttpFront.h"
#include "services/HttpMessage.h"
#include "services/NetworkList.h"
#include "services/OnlineService.h"
#include "services/ServicesDb.h"

namespace dm::services {

// The most lines one analytics request may carry, and the deepest nesting of a line.
constexpr std::size_t kMaxAnalyticsLines = 1000;
constexpr std::size_t kMaxAnalyticsBody = 256 * 1024;
constexpr int kMaxJsonDepth = 32;

struct ServicesConfig {
  std::string host = "127.0.0.1";
  int port = 8088;  // 0: any free port
  // Reverse proxies whose X-Forwarded-For is believed; anyone else's is ignored. Their
  // connections are also exempt from the per-address connection cap.
  NetworkList trustedProxies;
  HttpFrontConfig http;  // connection bounds; trustedProxies is copied into it
  AnalyticsQuotaConfig analyticsQuota;
  std::int64_t analyticsMaxBytes = 1024LL * 1024 * 1024;
  std::int64_t analyticsMaxAgeSeconds = 90LL * 24 * 3600;
  OnlineLimits online;
};

class ServicesServer {
 public:
  // With an online store, the accounts, cloud saves, boards and achievements of
  // OnlineService are answered too.
  ServicesServer(ServicesDb& db, ServicesConfig config, OnlineStore* online = nullptr);
  ~ServicesServer();

  // Binds the socket; false when the address is taken or invalid (the reason in error()).
  bool Bind();
  int port() const { return port_; }
  const std::string& error() const { return error_; }
  // Answers requests until Stop (blocking).
  void Serve();
  // Binds and serves on a thread of its own (tests, the game's own copy).
  bool Start();
  // Safe from a signal handler.
  void Stop();
  int connectionCount() const { return front_.connectionCount(); }

  // One request, answered (the front calls this on a worker thread).
  HttpResponse Handle(const HttpRequest& request);

  // The caller's address: the socket's peer, or the last hop a trusted proxy reports.
  static std::string PeerAddress(const HttpRequest& request, const NetworkList& trustedProxies);

  static bool IsInstallId(const std::string& text);
  static bool IsRewardCode(const std::string& text);
  static bool IsCatalog(const std::string& text);
  static bool IsRequestId(const std::string& text);
  // False when JSON text nests arrays and objects deeper than `maxDepth` (strings are
  // skipped properly); checked before parsing so no parser or printer recurses deeply.
  static bool JsonDepthWithin(const std::string& text, int maxDepth);

 private:
  HttpResponse Reward(const HttpRequest& request, bool acknowledged);
  HttpResponse ConfirmReward(const HttpRequest& request);
  HttpResponse Analytics(const HttpRequest& request);

  ServicesDb& db_;
  ServicesConfig config_;
  AnalyticsQuota quota_;
  std::unique_ptr<OnlineService> online_;
  HttpFront front_;
  std::thread thread_;
  int port_ = 0;
  std::string error_;
};

}  // namespace dm::services
