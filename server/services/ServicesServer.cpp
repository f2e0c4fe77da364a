/*
 * Answers HTTP requests by checking their parameters and passing them to the database, with short
 * text replies. The constructor sets the limits and registers the routes; Bind must then succeed
 * before Serve, which blocks, while Start does both with Serve on its own thread. Stop ends the
 * loop and joins that thread, and the destructor calls it. Handlers can run at the same time and
 * share db_ and config_, so the database must outlive the server and config_ stays unchanged once
 * serving begins.
 */
#include "services/ServicesServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace dm::services {

namespace {

constexpr size_t kMaxAnalyticsBody = 256 * 1024;
// The refusal text in the analytics route spells this number out, so change both together.
constexpr size_t kMaxAnalyticsLines = 1000;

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

// Both size bounds are inclusive. The cast matters because the ctype functions are undefined for
// negative values, which bytes from 0x80 up give where char is signed.
bool AllOf(const std::string& text, size_t minSize, size_t maxSize, int (*allowed)(int)) {
  if (text.size() < minSize || text.size() > maxSize) return false;
  return std::all_of(text.begin(), text.end(), [&](char c) { return allowed(static_cast<unsigned char>(c)) != 0; });
}

// Lower-case letters are refused: install codes are matched as sent, whereas reward codes are
// upper-cased first.
int IsUpperHex(int c) { return std::isdigit(c) || (c >= 'A' && c <= 'F'); }
int IsCodeChar(int c) { return std::isalnum(c) || c == '-'; }
int IsCatalogChar(int c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; }

void Log(const std::string& line) { std::fprintf(stderr, "services: %s\n", line.c_str()); }

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

ServicesServer::ServicesServer(ServicesDb& db, ServicesConfig config)
    : db_(db), config_(std::move(config)), http_(std::make_unique<httplib::Server>()) {
  // Applies to request bodies on every route, not only analytics.
  http_->set_payload_max_length(kMaxAnalyticsBody);
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  Route();
}

ServicesServer::~ServicesServer() { Stop(); }

bool ServicesServer::IsInstallId(const std::string& text) { return AllOf(text, 12, 12, IsUpperHex); }
bool ServicesServer::IsRewardCode(const std::string& text) { return AllOf(text, 1, 32, IsCodeChar); }
bool ServicesServer::IsCatalog(const std::string& text) { return AllOf(text, 1, 32, IsCatalogChar); }

std::string ServicesServer::PeerAddress(const httplib::Request& request, const NetworkList& trustedProxies) {
  std::string peer = request.remote_addr;
  // The header counts only when the socket's peer is a listed proxy; otherwise any caller could
  // choose its own address.
  if (!trustedProxies.Contains(peer) || !request.has_header("X-Forwarded-For")) return peer;
  // The proxy appends the address it saw last; anything before it the caller could forge.
  std::string forwarded = request.get_header_value("X-Forwarded-For");
  const size_t comma = forwarded.rfind(',');
  if (comma != std::string::npos) forwarded = forwarded.substr(comma + 1);
  forwarded.erase(0, forwarded.find_first_not_of(' '));
  // For a value of spaces only, the erase above has emptied the string; npos + 1 wraps to 0, this
  // erase does nothing, and the socket's peer is returned.
  forwarded.erase(forwarded.find_last_not_of(' ') + 1);
  return forwarded.empty() ? peer : forwarded;
}

void ServicesServer::Route() {
  http_->Get("/health", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });

  http_->Get("/GdprServer/euip.aspx", [this](const httplib::Request& req, httplib::Response& res) {
    // The list is read from the database on each request, so a block added from the command line
    // takes effect without a restart.
    const bool eu = db_.EuNetworks().Contains(PeerAddress(req, config_.trustedProxies));
    res.set_content(eu ? "Yes" : "No", "text/plain");
  });
  for (const char* page : {"/GdprServer/aosdesc.html", "/GdprServer/iosdesc.html"}) {
    http_->Get(page, [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kConsentPage, "text/html; charset=utf-8");
    });
  }

  http_->Get("/reward", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string catalog = req.get_param_value("catalogue");
    const std::string uuid = req.get_param_value("uuid");
    // Presence, not content, picks the path: without a code parameter the request collects waiting
    // grants, while an empty code is refused because IsRewardCode needs at least one character.
    const bool typed = req.has_param("code");
    const std::string code = Upper(req.get_param_value("code"));
    if (!IsCatalog(catalog) || !IsInstallId(uuid) || (typed && !IsRewardCode(code))) {
      Log("reward request with a malformed catalogue number, install code or reward code refused");
      res.status = 400;
      // The body stays a decimal number even on a refusal, so a client that reads only the body
      // sees no gold.
      res.set_content("0", "text/plain");
      return;
    }
    const int gold = typed ? db_.Redeem(code, catalog, uuid) : db_.ClaimGrants(uuid, catalog);
    Log("reward code for install " + uuid + ": " + std::to_string(gold) + " gold");
    res.set_content(std::to_string(gold), "text/plain");
  });

  http_->Post("/analytics", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string uuid = req.get_param_value("uuid");
    if (!IsInstallId(uuid)) {
      res.status = 400;
      res.set_content("malformed install code", "text/plain");
      return;
    }
    std::vector<std::string> lines;
    std::istringstream in(req.body);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing.
      const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (event.is_discarded() || !event.is_object() || lines.size() >= kMaxAnalyticsLines) {
        res.status = 400;
        res.set_content("each line must be one JSON object (at most 1000 lines)", "text/plain");
        return;
      }
      // Stores the event serialised anew, without the sender's spacing, so it stays on one line.
      lines.push_back(event.dump());
    }
    if (!db_.AddEvents(uuid, lines)) {
      res.status = 500;
      res.set_content("storage failed", "text/plain");
      return;
    }
    res.set_content(std::to_string(lines.size()), "text/plain");
  });
}

bool ServicesServer::Bind() {
  if (config_.port == 0) {
    // Returns the port the system picked, or a negative value on failure; port() then reports the
    // real port instead of 0.
    port_ = http_->bind_to_any_port(config_.host);
    return port_ > 0;
  }
  if (!http_->bind_to_port(config_.host, config_.port)) return false;
  port_ = config_.port;
  return true;
}

void ServicesServer::Serve() { http_->listen_after_bind(); }

bool ServicesServer::Start() {
  if (!Bind()) return false;
  thread_ = std::thread([this] { Serve(); });
  // Waits about 2 seconds at most (2000 sleeps of 1 ms) so that the caller can send requests as
  // soon as Start returns true. On false the thread may still exist; Stop or the destructor joins
  // it.
  for (int i = 0; i < 2000 && !http_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return http_->is_running();
}

// A second call finds no thread to join, so an explicit Stop followed by the destructor works. Do
// not call it from thread_ itself, since a thread cannot join itself.
void ServicesServer::Stop() {
  if (http_) http_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace dm::services
