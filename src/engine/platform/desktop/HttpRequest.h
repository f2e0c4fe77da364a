#pragma once
// One GET or POST running on a worker thread of its own, so that a stuck name lookup or a silent
// server never holds up the game past the time limit. The worker owns its connection; once
// the limit passes the request is abandoned: its socket is shut and its answer, if one still
// comes, is dropped. Internal to the desktop Http.
#include <chrono>
#include <memory>
#include <string>

#include "engine/platform/Http.h"

namespace dm {

class HttpRequest : public PendingHttp {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts the worker. A bad URL or limit finishes the request at once with an error.
  static std::shared_ptr<HttpRequest> Start(const std::string& url, float timeoutSeconds,
                                            const Http::Headers& headers = {});
  // The same as a POST of `body` (sent as `contentType`).
  static std::shared_ptr<HttpRequest> StartPost(const std::string& url, std::string body, std::string contentType,
                                                float timeoutSeconds, const Http::Headers& headers = {});

  // True once the answer is known (arrived, failed, or the limit passed); then `out` has it.
  bool Poll(HttpResponse& out) override;
  // Blocks until the answer is known and returns it.
  HttpResponse Wait();
  // Gives up now with this error (shutting down).
  void Abandon(const std::string& why) override;

  // Waits up to `maxSeconds` for abandoned workers to finish (at shutdown).
  static void WaitForWorkers(float maxSeconds);

  struct Shared;

 private:
  explicit HttpRequest(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  static std::shared_ptr<HttpRequest> Begin(const std::string& method, const std::string& url, std::string body,
                                            std::string contentType, float timeoutSeconds,
                                            const Http::Headers& headers);
  std::shared_ptr<Shared> shared_;
};

}  // namespace dm
