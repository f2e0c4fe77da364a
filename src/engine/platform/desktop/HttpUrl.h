#pragma once
// Splits an http or https URL into what the HTTP client needs. Internal to Http.
#include <string>

namespace dm {

struct HttpUrl {
  std::string scheme;     // "http" or "https"
  std::string authority;  // host[:port] as written
  std::string path;       // from the first '/', with the query; "/" when absent
  std::string error;      // non-empty when the URL cannot be used
};

HttpUrl ParseHttpUrl(const std::string& url);

}  // namespace dm
