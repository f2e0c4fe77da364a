/*
 * A thin front for HttpRequest: Get blocks the calling thread until the answer or the time limit,
 * while the async forms hand the started request and its callback to PlatformSystem.
 */
#include "engine/platform/Http.h"

#include "engine/platform/PlatformSystem.h"
#include "engine/platform/desktop/HttpRequest.h"

namespace dm {

HttpResponse Http::Get(const std::string& url, float timeoutSeconds) {
  return HttpRequest::Start(url, timeoutSeconds)->Wait();
}

void Http::GetAsync(const std::string& url, float timeoutSeconds, Callback callback, const Headers& headers) {
  PlatformSystem::Get()->Track(HttpRequest::Start(url, timeoutSeconds, headers), std::move(callback));
}

void Http::PostAsync(const std::string& url, std::string body, std::string contentType, float timeoutSeconds,
                     Callback callback, const Headers& headers) {
  PlatformSystem::Get()->Track(
      HttpRequest::StartPost(url, std::move(body), std::move(contentType), timeoutSeconds, headers),
      std::move(callback));
}

void Http::WaitForAbandoned(float maxSeconds) { HttpRequest::WaitForWorkers(maxSeconds); }

// Fixed at compile time; HttpRequest asks this before starting a worker, so an https address fails
// at once in a build without TLS.
bool Http::SupportsHttps() {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
  return true;
#else
  return false;
#endif
}

}  // namespace dm
