/*
 * Runs each request on a detached thread and lets the caller poll or block for the answer. Worker
 * and handle meet in one Shared block: its mutex guards done, result and client, while the other
 * fields are filled in before the thread starts and only read afterwards. The worker, a Poll past
 * the deadline and Abandon may each try to end the request; Finish keeps whichever comes first. A
 * worker can therefore outlive its request, and a global count lets shutdown wait for such
 * stragglers.
 */
#include "engine/platform/desktop/HttpRequest.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "engine/platform/desktop/HttpUrl.h"

namespace dm {

// Owned jointly by the handle and the worker, so it lasts until the later of the two lets go.
struct HttpRequest::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  HttpResponse result;
  // Points at a local of RunRequest, so it may be used only with the mutex held; the worker clears
  // it under the same lock before that local dies.
  httplib::Client* client = nullptr;  // set while the worker's connection is open
  Clock::time_point deadline;
  float limitSeconds = 0.0f;
  bool post = false;
  std::string body;
  std::string contentType;
  Http::Headers headers;
};

namespace {

constexpr float kMinLimitSeconds = 0.001f;
constexpr float kMaxLimitSeconds = 600.0f;

// Detached threads cannot be joined, so this count is the only way to tell that they have ended.
std::atomic<int> g_liveWorkers{0};

std::string SecondsText(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
  return text;
}

std::string TimedOut(float limit) { return "no answer within " + SecondsText(limit) + " s"; }

// Call with the mutex held: records the answer unless one is already known.
void Finish(HttpRequest::Shared& s, HttpResponse response) {
  if (s.done) return;
  s.result = std::move(response);
  s.done = true;
  s.changed.notify_all();
}

std::string Describe(httplib::Error error) {
  switch (error) {
    case httplib::Error::Connection: return "could not connect (refused or unreachable)";
    case httplib::Error::ConnectionTimeout: return "the connection timed out";
    case httplib::Error::Read: return "the answer could not be read";
    case httplib::Error::Write: return "the request could not be sent";
    case httplib::Error::ExceedRedirectCount: return "too many redirects";
    case httplib::Error::SSLConnection: return "the TLS connection failed";
    case httplib::Error::SSLLoadingCerts: return "the TLS certificates could not be loaded";
    case httplib::Error::SSLServerVerification: return "the server's TLS certificate was not accepted";
    default: return httplib::to_string(error);
  }
}

void RunRequest(const std::shared_ptr<HttpRequest::Shared>& shared, const HttpUrl url) {
  const float limit = shared->limitSeconds;
  // Splits the limit for httplib: 2.5 s becomes 2 seconds and 500000 microseconds.
  const auto seconds = static_cast<time_t>(limit);
  const auto micros = static_cast<time_t>(std::lround((limit - static_cast<float>(seconds)) * 1e6f));

  httplib::Client client(url.scheme + "://" + url.authority);
  HttpResponse response;
  if (!client.is_valid()) {
    response.error = "the host \"" + url.authority + "\" cannot be used";
    std::lock_guard<std::mutex> lock(shared->mutex);
    Finish(*shared, std::move(response));
    return;
  }
  // These limits apply to single steps such as connecting or one wait for data, so a slow trickle
  // could outlast them all; the overall deadline is checked separately.
  client.set_connection_timeout(seconds, micros);
  client.set_read_timeout(seconds, micros);
  client.set_write_timeout(seconds, micros);
  client.set_follow_location(true);
  httplib::Headers headers;
  for (const auto& [name, value] : shared->headers) headers.emplace(name, value);
  client.set_default_headers(std::move(headers));
  {
    // Testing done and publishing the client under one lock leaves no gap in which Abandon could
    // find no client to stop while the request still goes ahead.
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (shared->done) return;  // abandoned before it began
    shared->client = &client;
  }

  std::string body;
  bool tooLarge = false;
  bool late = false;
  const auto deadline = shared->deadline;
  // Returning false makes httplib cancel the transfer, and its error would not say why; the two
  // flags keep the reason. Size is tested before appending, so body never grows past the maximum.
  const auto receive = [&](const char* data, size_t length) {
    if (HttpRequest::Clock::now() >= deadline) {
      late = true;
      return false;
    }
    if (body.size() + length > Http::kMaxBodyBytes) {
      tooLarge = true;
      return false;
    }
    body.append(data, length);
    return true;
  };
  // A GET is streamed through receive, but a POST answer arrives whole in the result, so its size
  // is checked only afterwards.
  httplib::Result result = shared->post ? client.Post(url.path.c_str(), shared->body, shared->contentType.c_str())
                                        : client.Get(url.path, receive);
  if (shared->post && result && result->body.size() > Http::kMaxBodyBytes) {
    tooLarge = true;
    // Replaced by a failed result so that the chain below reaches its tooLarge branch instead of
    // reporting success.
    result = httplib::Result(nullptr, httplib::Error::Read);
  } else if (shared->post && result) {
    body = result->body;
  }

  if (result && HttpRequest::Clock::now() > deadline) {
    response.error = TimedOut(limit);  // it came, but too late to count
  } else if (result) {
    response.status = result->status;
    response.body = std::move(body);
    // A 404 still delivers its status and body, but with ok false and the error "HTTP status 404".
    response.ok = response.status >= 200 && response.status < 300;
    if (!response.ok) response.error = "HTTP status " + std::to_string(response.status);
  } else if (tooLarge) {
    response.error = "the answer is larger than " + std::to_string(Http::kMaxBodyBytes) + " bytes";
  } else if (late || HttpRequest::Clock::now() >= deadline) {
    response.error = TimedOut(limit);
  } else {
    response.error = Describe(result.error());
  }

  std::lock_guard<std::mutex> lock(shared->mutex);
  shared->client = nullptr;
  Finish(*shared, std::move(response));
}

}  // namespace

std::shared_ptr<HttpRequest> HttpRequest::Start(const std::string& url, float timeoutSeconds,
                                                const Http::Headers& headers) {
  return Begin("GET", url, "", "", timeoutSeconds, headers);
}

std::shared_ptr<HttpRequest> HttpRequest::StartPost(const std::string& url, std::string body, std::string contentType,
                                                    float timeoutSeconds, const Http::Headers& headers) {
  return Begin("POST", url, std::move(body), std::move(contentType), timeoutSeconds, headers);
}

std::shared_ptr<HttpRequest> HttpRequest::Begin(const std::string& method, const std::string& url, std::string body,
                                                std::string contentType, float timeoutSeconds,
                                                const Http::Headers& headers) {
  auto shared = std::make_shared<Shared>();
  shared->headers = headers;
  shared->post = method == "POST";
  shared->body = std::move(body);
  shared->contentType = contentType.empty() ? "application/octet-stream" : std::move(contentType);
  float limit = timeoutSeconds;
  // NaN, infinities, zero and negative limits all become 0.001 s; the next line brings 1000 down
  // to 600.
  if (!std::isfinite(limit) || limit < kMinLimitSeconds) limit = kMinLimitSeconds;
  limit = std::min(limit, kMaxLimitSeconds);
  shared->limitSeconds = limit;
  shared->deadline = Clock::now() + std::chrono::microseconds(static_cast<long long>(limit * 1e6f));
  // The constructor is private, so std::make_shared could not call it.
  auto request = std::shared_ptr<HttpRequest>(new HttpRequest(shared));

  const HttpUrl parsed = ParseHttpUrl(url);
  if (!parsed.error.empty() || (parsed.scheme == "https" && !Http::SupportsHttps())) {
    HttpResponse failed;
    failed.error = method + " " + url + ": " +
                   (parsed.error.empty() ? "https is not available: this cpp-httplib was built without TLS"
                                         : parsed.error);
    std::lock_guard<std::mutex> lock(shared->mutex);
    Finish(*shared, std::move(failed));
    return request;
  }

  // Counted before the thread exists, so a WaitForWorkers call right after this cannot miss it.
  ++g_liveWorkers;
  // The lambda holds its own copies, so the caller may drop the handle while the worker is still
  // running.
  std::thread([shared, parsed] {
    RunRequest(shared, parsed);
    --g_liveWorkers;
  }).detach();
  return request;
}

bool HttpRequest::Poll(HttpResponse& out) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  // The deadline takes effect here, not in a timer: the first Poll after it records the timeout
  // and stops the client, so that a worker blocked on its socket can return.
  if (!shared_->done && Clock::now() >= shared_->deadline) {
    if (shared_->client != nullptr) shared_->client->stop();
    HttpResponse late;
    late.error = TimedOut(shared_->limitSeconds);
    Finish(*shared_, std::move(late));
  }
  if (!shared_->done) return false;
  // Copied rather than moved, so later calls give the same answer again.
  out = shared_->result;
  return true;
}

HttpResponse HttpRequest::Wait() {
  {
    // The inner scope releases the mutex before Poll locks it again; std::mutex is not recursive.
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->changed.wait_until(lock, shared_->deadline, [&] { return shared_->done; });
  }
  HttpResponse out;
  while (!Poll(out)) {
    // wait_until may wake a hair before the deadline; Poll settles it at the deadline.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return out;
}

void HttpRequest::Abandon(const std::string& why) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  // An answer that is already known stays; otherwise the error is recorded at once, without
  // waiting for the worker to end.
  if (shared_->done) return;
  if (shared_->client != nullptr) shared_->client->stop();
  HttpResponse dropped;
  dropped.error = why;
  Finish(*shared_, std::move(dropped));
}

void HttpRequest::WaitForWorkers(float maxSeconds) {
  const auto until = Clock::now() + std::chrono::milliseconds(static_cast<long long>(maxSeconds * 1000.0f));
  // Counts all running workers, abandoned or not, and gives up when the time is over even if some
  // remain.
  while (g_liveWorkers.load() > 0 && Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace dm
