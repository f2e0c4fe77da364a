/*
 * Lets handlers look up headers and query parameters of a parsed request, and turns an answer into
 * the bytes to send. The lookups share one linear search that differs only in whether case counts.
 * Query text is split at its separators first and percent-decoded piece by piece afterwards, so an
 * escaped separator stays part of its name or value. Nothing here keeps state between calls.
 */
#include "services/HttpMessage.h"

#include <strings.h>

namespace dm::services {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The result points into the list itself, so it holds only until that list changes; null means no
// entry has the name.
const std::string* Find(const std::vector<std::pair<std::string, std::string>>& list, const std::string& name,
                        bool ignoreCase) {
  for (const auto& [key, value] : list) {
    if (ignoreCase ? ::strcasecmp(key.c_str(), name.c_str()) == 0 : key == name) return &value;
  }
  return nullptr;
}

}  // namespace

bool HttpRequest::HasHeader(const std::string& name) const { return Find(headers, name, true) != nullptr; }
// A missing header and one with an empty value both give an empty string; HasHeader tells them
// apart.
std::string HttpRequest::Header(const std::string& name) const {
  const std::string* value = Find(headers, name, true);
  return value != nullptr ? *value : "";
}
bool HttpRequest::HasParam(const std::string& name) const { return Find(params, name, false) != nullptr; }
std::string HttpRequest::Param(const std::string& name) const {
  const std::string* value = Find(params, name, false);
  return value != nullptr ? *value : "";
}

const char* HttpResponse::Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
  }
}

std::string HttpResponse::Serialize(bool keepAlive) const {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
  out += "Content-Type: " + contentType + "\r\n";
  // Taken from the body itself, so a client on a kept-alive connection can tell where this answer
  // ends.
  out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
  if (!keepAlive) out += "Connection: close\r\n";
  out += "\r\n";
  out += body;
  return out;
}

std::string PercentDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // One pass, and decoded characters are not looked at again: "%2541" gives "%41", not "A".
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> ParseQuery(const std::string& query) {
  std::vector<std::pair<std::string, std::string>> params;
  size_t start = 0;
  // A final '&' leaves start equal to the size, which gives one more, empty part; empty parts are
  // skipped, so "a=1&&b" gives (a, 1) and (b, "").
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string part = query.substr(start, end - start);
    if (!part.empty()) {
      const size_t eq = part.find('=');
      if (eq == std::string::npos) {
        params.emplace_back(PercentDecode(part), "");
      } else {
        // Only the first '=' divides, so "a=b=c" has the value "b=c".
        params.emplace_back(PercentDecode(part.substr(0, eq)), PercentDecode(part.substr(eq + 1)));
      }
    }
    start = end + 1;
  }
  return params;
}

}  // namespace dm::services
