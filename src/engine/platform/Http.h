#pragma once
// HTTP GET and POST with a time limit (the consent check and the game's web services).
//
// Get blocks the calling thread for at most the limit; GetAsync returns at once and
// delivers its answer on the game thread, from PlatformSystem's EarlyUpdate, never later
// than the limit. Answers are capped at kMaxBodyBytes. http:// always works; https://
// works when the installed cpp-httplib was built with OpenSSL (Debian's is), else it
// fails with a clear error.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dm {

struct HttpResponse {
  bool ok = false;    // an answer with a 2xx status arrived in time
  int status = 0;     // the HTTP status, 0 when no answer arrived
  std::string body;   // the answer's body (also for non-2xx statuses)
  std::string error;  // why ok is false; empty when ok
};

// A request whose answer is on its way, as the platform's HTTP client keeps it; PlatformSystem
// polls it on the game thread.
class PendingHttp {
 public:
  virtual ~PendingHttp() = default;
  // True once the answer is known (arrived, failed, or the limit passed); then `out` has it.
  virtual bool Poll(HttpResponse& out) = 0;
  // Gives up now with this error (shutting down).
  virtual void Abandon(const std::string& why) = 0;
};

// Implemented by the platform's HTTP client (platform/desktop/ on the desktop).
class Http {
 public:
  static constexpr std::size_t kMaxBodyBytes = 4u << 20;

  static HttpResponse Get(const std::string& url, float timeoutSeconds);

  using Callback = std::function<void(const HttpResponse&)>;
  // Extra request headers (an account's "Authorization").
  using Headers = std::vector<std::pair<std::string, std::string>>;
  // Needs a Runtime (the answer comes through its PlatformSystem, added when absent).
  static void GetAsync(const std::string& url, float timeoutSeconds, Callback callback, const Headers& headers = {});
  // POSTs `body` as `contentType`, with the same limit and delivery as GetAsync.
  static void PostAsync(const std::string& url, std::string body, std::string contentType, float timeoutSeconds,
                        Callback callback, const Headers& headers = {});

  static bool SupportsHttps();
  // Waits up to `maxSeconds` for abandoned requests to let go of their connections (at
  // shutdown).
  static void WaitForAbandoned(float maxSeconds);
};

}  // namespace dm
