// Fuzzes the services server's request handling: raw bytes as a client would send them,
// read by the request parser (in the pieces the first byte chooses, as slow or fast
// clients deliver them), then each complete request answered by the real handlers on an
// in-memory database.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "services/HttpRequestParser.h"
#include "services/ServicesDb.h"
#include "services/ServicesServer.h"

namespace {

dm::services::ServicesServer& Server() {
  static std::unique_ptr<dm::services::ServicesDb> db = [] {
    std::string error;
    auto d = dm::services::ServicesDb::Open(":memory:", error);
    d->AddRewardCode("WELCOME", 250, 1000000, "", error);
    d->AddGrant("0123456789AB", 100, "", error);
    d->AddEuNetwork("127.0.0.0/8", error);
    return d;
  }();
  static std::unique_ptr<dm::services::ServicesServer> server = [] {
    dm::services::ServicesConfig config;
    config.port = 0;
    // Quotas off and a small store: every input reaches the parsers, memory stays flat.
    config.analyticsQuota.installEventsPerHour = INT64_MAX / 4;
    config.analyticsQuota.installBytesPerHour = INT64_MAX / 4;
    config.analyticsQuota.globalEventsPerMinute = INT64_MAX / 4;
    config.analyticsQuota.globalBytesPerMinute = INT64_MAX / 4;
    config.analyticsMaxBytes = 1 << 20;
    return std::make_unique<dm::services::ServicesServer>(*db, std::move(config));
  }();
  return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  dm::services::HttpLimits limits;
  limits.maxHeadBytes = 4096;
  limits.maxHeaderCount = 32;
  limits.maxBodyBytes = 64 * 1024;
  dm::services::HttpRequestParser parser(limits);
  const std::size_t piece = 1 + data[0] % 64;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  std::size_t left = size - 1;
  int answered = 0;
  while (answered < 8) {
    dm::services::HttpRequestParser::State state = parser.Advance();
    while (state == dm::services::HttpRequestParser::State::NeedMore && left > 0) {
      const std::size_t n = left < piece ? left : piece;
      state = parser.Feed(bytes, n);
      bytes += n;
      left -= n;
    }
    if (state != dm::services::HttpRequestParser::State::Complete) break;
    dm::services::HttpRequest request = parser.request();
    request.remoteAddr = "127.0.0.1";
    const dm::services::HttpResponse response = Server().Handle(request);
    (void)response.Serialize(request.keepAlive);
    ++answered;
    parser.Next();
  }
  return 0;
}
