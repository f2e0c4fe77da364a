/*
 * Answers the HTTP requests of the game: health, consent pages, rewards and analytics, with
 * remaining paths offered to the optional online service. The front end passes each request to
 * Handle, which picks a handler by path and method; handlers check the shape of every parameter
 * before the database or quota sees it. Bind must succeed before Serve; Start does both, with
 * Serve on a thread of its own that the destructor joins.
 */
#include "services/ServicesServer.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

#include <nlohmann/json.hpp>

namespace dm::services {

namespace {

const char* const kConsentPage = R"html(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Draymarch: your data</title>
<style>body{font-family:sans-serif;max-width:40em;margin:2em auto;line-height:1.5;color:#1b2433}
h1{color:#2f86e6}</style></head><body>
<h1>How Draymarch uses your data</h1>
<p>Draymarch shows ads to keep the game free. With your consent, our ad service may use an
advertising identifier to show ads that suit you and to count how often ads are seen.</p>
<p>Without your consent you still see ads, but they are not chosen from your interests.</p>
<p>We record anonymous game events (such as a stage started or cleared) to improve the game.
They carry the install code shown in the options, never your name.</p>
<p>You can change your choice at any time from the game's options, "Consent settings".</p>
</body></html>
)html";

// The cast to unsigned char matters: the ctype functions are undefined for negative values, which
// a plain char above 127 can be.
bool AllOf(const std::string& text, size_t minSize, size_t maxSize, int (*allowed)(int)) {
  if (text.size() < minSize || text.size() > maxSize) return false;
  return std::all_of(text.begin(), text.end(), [&](char c) { return allowed(static_cast<unsigned char>(c)) != 0; });
}

int IsUpperHex(int c) { return std::isdigit(c) || (c >= 'A' && c <= 'F'); }
int IsCodeChar(int c) { return std::isalnum(c) || c == '-'; }
int IsCatalogChar(int c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; }

void Log(const std::string& line) { std::fprintf(stderr, "services: %s\n", line.c_str()); }

HttpResponse Text(int status, std::string body) {
  HttpResponse response;
  response.Set(status, std::move(body));
  return response;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// The initializers after config_ read the member, because the parameter has been moved from by
// then. Without an online store online_ stays null and Handle skips it.
ServicesServer::ServicesServer(ServicesDb& db, ServicesConfig config, OnlineStore* online)
    : db_(db),
      config_(std::move(config)),
      quota_(config_.analyticsQuota, db.database()),
      online_(online != nullptr ? std::make_unique<OnlineService>(*online, config_.online, config_.trustedProxies)
                                : nullptr),
      front_(
          [this] {
            HttpFrontConfig http = config_.http;
            // The configuration can lower the body limit but not raise it above kMaxAnalyticsBody.
            http.limits.maxBodyBytes = std::min(http.limits.maxBodyBytes, kMaxAnalyticsBody);
            http.uncappedAddresses = config_.trustedProxies;
            return http;
          }(),
          [this](const HttpRequest& request) { return Handle(request); }) {
  db_.SetRetention(config_.analyticsMaxBytes, config_.analyticsMaxAgeSeconds);
}

// Stop comes before join, or join would wait for a Serve that nobody has told to end. The thread
// is joinable only if Start created it.
ServicesServer::~ServicesServer() {
  Stop();
  if (thread_.joinable()) thread_.join();
}

bool ServicesServer::IsInstallId(const std::string& text) { return AllOf(text, 12, 12, IsUpperHex); }
bool ServicesServer::IsRewardCode(const std::string& text) { return AllOf(text, 1, 32, IsCodeChar); }
bool ServicesServer::IsCatalog(const std::string& text) { return AllOf(text, 1, 32, IsCatalogChar); }
bool ServicesServer::IsRequestId(const std::string& text) { return AllOf(text, 8, 64, IsCodeChar); }

// Counts open brackets without building anything, so over-deep text is turned away before the
// parser sees it. With maxDepth 1, "[[1]]" fails at its second bracket. Whether brackets match is
// left to the parser.
bool ServicesServer::JsonDepthWithin(const std::string& text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string and brackets after it
        // are not counted.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// The header counts only when the direct peer is a trusted proxy; otherwise the connection's own
// address is used. From "a, b" the result is "b".
std::string ServicesServer::PeerAddress(const HttpRequest& request, const NetworkList& trustedProxies) {
  std::string peer = request.remoteAddr;
  if (!trustedProxies.Contains(peer) || !request.HasHeader("X-Forwarded-For")) return peer;
  // The proxy appends the address it saw last; anything before it the caller could forge.
  std::string forwarded = request.Header("X-Forwarded-For");
  const size_t comma = forwarded.rfind(',');
  if (comma != std::string::npos) forwarded = forwarded.substr(comma + 1);
  // For a value of spaces alone, find_first_not_of gives npos and this erases everything; the next
  // line then works on an empty string and the peer address is returned.
  forwarded.erase(0, forwarded.find_first_not_of(' '));
  forwarded.erase(forwarded.find_last_not_of(' ') + 1);
  return forwarded.empty() ? peer : forwarded;
}

HttpResponse ServicesServer::Handle(const HttpRequest& req) {
  const std::string& path = req.path;
  const bool get = req.method == "GET";
  const bool post = req.method == "POST";
  if (path == "/health" && get) return Text(200, "ok");
  if (path == "/GdprServer/euip.aspx" && get) {
    // The networks are read from the database for each request, so an added block counts without a
    // restart.
    const bool eu = db_.EuNetworks().Contains(PeerAddress(req, config_.trustedProxies));
    return Text(200, eu ? "Yes" : "No");
  }
  if ((path == "/GdprServer/aosdesc.html" || path == "/GdprServer/iosdesc.html") && get) {
    HttpResponse page = Text(200, kConsentPage);
    page.contentType = "text/html; charset=utf-8";
    return page;
  }
  if (path == "/reward" && (get || post)) return Reward(req, post);
  if (path == "/reward/confirm" && post) return ConfirmReward(req);
  if (path == "/analytics" && post) return Analytics(req);
  if (online_) {
    if (auto answer = online_->Handle(req)) return std::move(*answer);
  }
  // Reached with one of these paths only when the method did not fit above, hence 405 rather than
  // 404.
  for (const char* known : {"/health", "/GdprServer/euip.aspx", "/GdprServer/aosdesc.html", "/GdprServer/iosdesc.html",
                            "/reward", "/reward/confirm", "/analytics"}) {
    if (path == known) return Text(405, "method not allowed");
  }
  return Text(404, "not found");
}

// With a code this redeems it; without one it pays the install's waiting grants. A POST is
// acknowledged: it needs a request id, and repeating that id gets the gold again until
// ConfirmReward makes it final. A GET is final at once, so a lost answer is not paid again.
HttpResponse ServicesServer::Reward(const HttpRequest& req, bool acknowledged) {
  const std::string catalog = req.Param("catalogue");
  const std::string uuid = req.Param("uuid");
  const std::string requestId = req.Param("request");
  const bool typed = req.HasParam("code");
  // Upper case comes before both check and lookup, so "abc-1" finds a code stored as "ABC-1".
  const std::string code = Upper(req.Param("code"));
  // A code parameter that is present but empty is refused, not taken as a request for grants.
  if (!IsCatalog(catalog) || !IsInstallId(uuid) || (typed && !IsRewardCode(code)) ||
      (acknowledged && !IsRequestId(requestId))) {
    Log("reward request with a malformed catalogue number, install code, request id or reward code refused");
    return Text(400, "0");
  }
  int gold = 0;
  if (acknowledged) {
    gold = typed ? db_.Redeem(code, catalog, uuid, requestId) : db_.PayGrants(uuid, catalog, requestId);
  } else {
    gold = typed ? db_.Redeem(code, catalog, uuid) : db_.ClaimGrants(uuid, catalog);
  }
  Log("reward for install " + uuid + (acknowledged ? " (request " + requestId + ")" : "") + ": " +
      std::to_string(gold) + " gold");
  return Text(200, std::to_string(gold));
}

// Only rows not yet confirmed are changed, so the game may repeat a confirmation whose answer it
// lost and still gets "ok".
HttpResponse ServicesServer::ConfirmReward(const HttpRequest& req) {
  const std::string uuid = req.Param("uuid");
  const std::string requestId = req.Param("request");
  if (!IsInstallId(uuid) || !IsRequestId(requestId)) return Text(400, "malformed install code or request id");
  if (!db_.ConfirmPayment(uuid, requestId)) return Text(500, "storage failed");
  return Text(200, "ok");
}

// Takes a batch whole or not at all: every line is checked first, then the quota is asked, and
// only then are the lines stored in one transaction. One bad line therefore leaves nothing stored.
HttpResponse ServicesServer::Analytics(const HttpRequest& req) {
  const std::string uuid = req.Param("uuid");
  if (!IsInstallId(uuid)) return Text(400, "malformed install code");
  std::vector<std::string> lines;
  size_t start = 0;
  size_t lineNumber = 0;
  while (start < req.body.size()) {
    size_t end = req.body.find('\n', start);
    if (end == std::string::npos) end = req.body.size();
    const std::string line = req.body.substr(start, end - start);
    // After a last line without a newline, start passes the end of the body and the loop stops.
    start = end + 1;
    ++lineNumber;
    if (line.empty()) continue;
    if (lines.size() >= kMaxAnalyticsLines) {
      return Text(413, "at most " + std::to_string(kMaxAnalyticsLines) + " lines per request");
    }
    nlohmann::json event;
    // A line nested too deeply leaves event null, which is no object, so it is refused like a
    // syntax error. The false makes parse return a discarded value instead of throwing.
    if (JsonDepthWithin(line, kMaxJsonDepth)) event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_discarded() || !event.is_object()) {
      // The uploader drops the line named here and sends the others again.
      return Text(400, "malformed line " + std::to_string(lineNumber));
    }
    // Stores the compact form, without line breaks or spare spaces: {"a": 1} shrinks from 8 bytes
    // to 7. The quota below counts these stored bytes, not the received ones.
    lines.push_back(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  std::int64_t bytes = 0;
  for (const std::string& line : lines) bytes += static_cast<std::int64_t>(line.size());
  const AnalyticsQuota::Answer quota =
      quota_.Take(uuid, static_cast<std::int64_t>(lines.size()), bytes, static_cast<std::int64_t>(std::time(nullptr)));
  if (quota.verdict != AnalyticsQuota::Verdict::Take) {
    // 429 says this install has used its share; any other refusal becomes 503, which concerns the
    // server as a whole. Both carry the wait in the body and in Retry-After.
    const bool install = quota.verdict == AnalyticsQuota::Verdict::InstallOverQuota;
    const std::string when = "retry in " + std::to_string(quota.retryAfterSeconds) + " s; ";
    HttpResponse later = Text(install ? 429 : 503, when + (install ? "this install's event quota is used up"
                                                                   : "the server takes no more events now"));
    later.headers.emplace_back("Retry-After", std::to_string(quota.retryAfterSeconds));
    return later;
  }
  if (!db_.AddEvents(uuid, lines)) return Text(500, "storage failed");
  return Text(200, std::to_string(lines.size()));
}

bool ServicesServer::Bind() {
  if (!front_.Bind(config_.host, config_.port, error_)) return false;
  // Taken from the front end rather than the configuration, so port_ is set only once binding has
  // succeeded.
  port_ = front_.port();
  return true;
}

void ServicesServer::Serve() { front_.Serve(); }

bool ServicesServer::Start() {
  if (!Bind()) return false;
  thread_ = std::thread([this] { Serve(); });
  // Waits up to about two seconds for the new thread to report that it is running, so a caller
  // seeing true can connect at once. On false the thread still exists, and the destructor stops
  // and joins it.
  for (int i = 0; i < 2000 && !front_.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return front_.running();
}

void ServicesServer::Stop() { front_.Stop(); }

}  // namespace dm::services
