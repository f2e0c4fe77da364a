/*
 * Runs ParseHttpUrl over ports at and beyond both ends of the valid range, and expects an empty
 * error exactly for the good ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/desktop/HttpUrl.h"

namespace dm {
namespace {

TEST(HttpUrl, PortsAreWholeNumbersFrom1To65535) {
  struct Case {
    const char* url;
    bool ok;
  };
  // Length counts as well as value: "00080" has five digits and passes, "000080" has six and is
  // refused although both mean 80.
  const Case cases[] = {
      {"http://h:1/", true},
      {"http://h:65535/x", true},
      {"http://[::1]:8080/", true},
      {"http://h:0/", false},
      {"http://h:65536/", false},
      {"http://h:00080/", true},
      {"http://h:000080/", false},
      {"http://h:/", false},
      {"http://h:8o/", false},
      {"http://h:-1/", false},
      // Twenty digits: read digit by digit it would overflow long long.
      {"http://h:99999999999999999999/", false},
      {"http://h:99999999999999999999999999999999999999999999999999/", false},
  };
  for (const Case& c : cases) {
    const HttpUrl parsed = ParseHttpUrl(c.url);
    EXPECT_EQ(parsed.error.empty(), c.ok) << c.url << ": " << parsed.error;
    if (!c.ok) {
      // The cap keeps the message from growing with the port it quotes.
      EXPECT_LE(parsed.error.size(), 40u) << "a hostile port is shown cut: " << parsed.error;
    }
  }
}

}  // namespace
}  // namespace dm
