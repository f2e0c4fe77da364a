#pragma once
// One HTTP request as the services server's front has read it, and the answer a handler
// gives. Only what the services need: origin-form targets, query parameters, a whole body.
#include <string>
#include <utility>
#include <vector>

namespace dm::services {

struct HttpRequest {
  std::string method;   // "GET", "POST", ...
  std::string target;   // as sent: "/reward?uuid=..."
  std::string path;     // the target before '?'
  std::string version;  // "HTTP/1.1" or "HTTP/1.0"
  std::vector<std::pair<std::string, std::string>> headers;  // in order, names as sent
  std::vector<std::pair<std::string, std::string>> params;   // query, percent-decoded, in order
  std::string body;     // de-chunked when sent chunked
  std::string remoteAddr;
  bool keepAlive = true;

  // Header names match without regard to case; the first of several wins.
  bool HasHeader(const std::string& name) const;
  std::string Header(const std::string& name) const;
  bool HasParam(const std::string& name) const;
  std::string Param(const std::string& name) const;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "text/plain";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // extra ones (Retry-After, Allow)

  void Set(int code, std::string text) {
    status = code;
    body = std::move(text);
  }
  // The bytes on the wire; `keepAlive` false adds "Connection: close".
  std::string Serialize(bool keepAlive) const;
  static const char* Reason(int status);
};

// "a%20b+c" -> "a b c"; a '%' not followed by two hex digits stays as it is.
std::string PercentDecode(const std::string& text);
// The query part of a target as name/value pairs.
std::vector<std::pair<std::string, std::string>> ParseQuery(const std::string& query);

}  // namespace dm::services
