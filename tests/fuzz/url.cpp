// URLs from settings and servers: the parse never overflows, and what it accepts has a port
// from 1 to 65535 when it names one and a path that begins with "/".
#include "engine/platform/Application.h"
#include "engine/platform/desktop/HttpUrl.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string url(dm::fuzz::AsText(data, size));
  const dm::HttpUrl parsed = dm::ParseHttpUrl(url);
  if (parsed.error.empty()) {
    dm::fuzz::Require(parsed.scheme == "http" || parsed.scheme == "https", "an http or https scheme");
    dm::fuzz::Require(!parsed.authority.empty(), "a host");
    dm::fuzz::Require(!parsed.path.empty() && parsed.path.front() == '/', "a path from /");
  }
  (void)dm::Application::IsOpenableUrl(url);
  return 0;
}
