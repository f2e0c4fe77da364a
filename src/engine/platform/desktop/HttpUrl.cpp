/*
 * Splits an absolute http or https URL into scheme, authority and path in one pass from left to
 * right. Each check that fails fills error and returns at once, so the other fields are only
 * meaningful while error is empty.
 */
#include "engine/platform/desktop/HttpUrl.h"

#include <cctype>

#include "engine/core/TextCut.h"

namespace dm {

HttpUrl ParseHttpUrl(const std::string& url) {
  HttpUrl out;
  for (const char c : url) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
      out.error = "the URL contains a space or a control character";
      return out;
    }
  }
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos || schemeEnd == 0) {
    out.error = "not an absolute http or https URL";
    return out;
  }
  for (size_t i = 0; i < schemeEnd; ++i) {
    out.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  }
  if (out.scheme != "http" && out.scheme != "https") {
    out.error = "unsupported scheme \"" + out.scheme + "\" (only http and https)";
    return out;
  }
  const size_t hostStart = schemeEnd + 3;
  const size_t hostEnd = url.find_first_of("/?#", hostStart);
  out.authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  if (out.authority.empty()) {
    out.error = "the URL names no host";
    return out;
  }
  if (out.authority.find('@') != std::string::npos) {
    out.error = "user names in URLs are not supported";
    return out;
  }
  // A port, when given, must be a number from 1 to 65535 (brackets guard IPv6 literals).
  const size_t colon = out.authority.rfind(':');
  const size_t bracket = out.authority.rfind(']');
  // In "[::1]" the last colon lies before the bracket and is no port separator; in "[::1]:80" it
  // lies after.
  if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
    const std::string port = out.authority.substr(colon + 1);
    // At most five digits are read, so the number cannot overflow however long the text is.
    long value = 0;
    bool digits = !port.empty() && port.size() <= 5;
    for (std::size_t i = 0; digits && i < port.size(); ++i) {
      const char c = port[i];
      if (!std::isdigit(static_cast<unsigned char>(c))) digits = false;
      value = value * 10 + (c - '0');
    }
    if (!digits || value < 1 || value > 65535) {
      out.error = "bad port \"" + CutUtf8(port, 16) + "\"";
      return out;
    }
    // An authority such as ":80" has a valid port but nothing before it.
    if (colon == 0) {
      out.error = "the URL names no host";
      return out;
    }
  }
  std::string rest = hostEnd == std::string::npos ? std::string() : url.substr(hostEnd);
  const size_t fragment = rest.find('#');
  if (fragment != std::string::npos) rest.erase(fragment);
  if (rest.empty() || rest.front() != '/') rest.insert(rest.begin(), '/');
  out.path = rest;
  return out;
}

}  // namespace dm
