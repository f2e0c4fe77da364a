// The request reader of the services server: framing, bounds and the status each broken
// request gets, fed whole and byte by byte (a slow client must read the same).
#include <gtest/gtest.h>

#include "services/HttpRequestParser.h"

namespace dm::services {
namespace {

using State = HttpRequestParser::State;

// Bounds small enough for short literals to cross them: a declared length of 17 is one byte over
// the body limit, a fifth header is one over the count, and a run of 300 letters outgrows the
// 256-byte head. Raising a bound here means lengthening the rows in the table below that rely on
// it.
HttpLimits SmallLimits() {
  HttpLimits limits;
  limits.maxHeadBytes = 256;
  limits.maxHeaderCount = 4;
  limits.maxBodyBytes = 16;
  return limits;
}

// Feeds `bytes` whole or one at a time; the state after the last byte.
State Parse(HttpRequestParser& parser, const std::string& bytes, bool byteByByte) {
  if (!byteByByte) return parser.Feed(bytes.data(), bytes.size());
  State state = State::NeedMore;
  for (const char c : bytes) {
    // The pointer is to this iteration's copy of the byte, so the parser must have taken the byte
    // in by the time Feed returns.
    state = parser.Feed(&c, 1);
    // A verdict may come before the input ends, as when a head outgrows its limit partway through
    // the letters. Stopping here keeps that first verdict instead of feeding more bytes to a
    // parser that has already decided.
    if (state != State::NeedMore) break;
  }
  return state;
}

// Each row runs twice, and both runs must reach the same state, so a result that depends on how
// the bytes were split shows up as a failure of one run. In the row with chunks over the limit, 9
// + 8 = 17 passes the limit of 16 as soon as the second size line is read, before its data
// arrives.
TEST(HttpRequestParserTest, EveryRequestGetsItsVerdictWholeOrByteByByte) {
  const struct {
    const char* name;
    std::string bytes;
    State state;
    int status;       // when Failed
    const char* body;  // when Complete
  } cases[] = {
      {"plain get", "GET /health HTTP/1.1\r\nHost: x\r\n\r\n", State::Complete, 0, ""},
      {"length body", "POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", State::Complete, 0, "hello"},
      {"chunked with extension and trailer",
       "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3;x=y\r\nabc\r\n2\r\nde\r\n0\r\nT: 1\r\n\r\n",
       State::Complete, 0, "abcde"},
      {"leading empty lines", "\r\n\r\nGET / HTTP/1.0\r\n\r\n", State::Complete, 0, ""},
      {"head not complete", "GET / HTTP/1.1\r\nHost: x\r\n", State::NeedMore, 0, ""},
      {"body not complete", "POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nhel", State::NeedMore, 0, ""},
      {"length over the limit", "POST /a HTTP/1.1\r\nContent-Length: 17\r\n\r\n", State::Failed, 413, ""},
      {"huge length", "POST /a HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", State::Failed, 400, ""},
      {"chunks over the limit", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n9\r\n123456789\r\n8\r\n",
       State::Failed, 413, ""},
      {"chunk size overflow", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFF\r\n", State::Failed,
       400, ""},
      {"chunk without its CRLF", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nabc", State::Failed, 400, ""},
      {"length and chunked", "POST /a HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n",
       State::Failed, 400, ""},
      {"two lengths", "POST /a HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n", State::Failed, 400, ""},
      {"other coding", "POST /a HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", State::Failed, 501, ""},
      {"other version", "GET / HTTP/2.0\r\n\r\n", State::Failed, 505, ""},
      {"absolute target", "GET http://x/ HTTP/1.1\r\n\r\n", State::Failed, 400, ""},
      {"header without colon", "GET / HTTP/1.1\r\nnonsense\r\n\r\n", State::Failed, 400, ""},
      {"folded header", "GET / HTTP/1.1\r\nA: 1\r\n continued\r\n\r\n", State::Failed, 400, ""},
      {"too many headers", "GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\nE: 5\r\n\r\n", State::Failed, 431, ""},
      {"head too large", "GET / HTTP/1.1\r\nA: " + std::string(300, 'a'), State::Failed, 431, ""},
      {"trailers too large",
       "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nT: " + std::string(300, 't'), State::Failed, 431, ""},
  };
  for (const auto& c : cases) {
    for (const bool byteByByte : {false, true}) {
      // A new parser for each run, so nothing buffered or decided in the previous one carries
      // over.
      HttpRequestParser parser(SmallLimits());
      const State state = Parse(parser, c.bytes, byteByByte);
      EXPECT_EQ(state, c.state) << c.name << (byteByByte ? " (byte by byte)" : "");
      if (state == State::Failed) {
        EXPECT_EQ(parser.errorStatus(), c.status) << c.name;
      }
      if (state == State::Complete) {
        // For the chunked row this is the joined data alone, "abc" and "de" giving "abcde",
        // without sizes, extension or trailer.
        EXPECT_EQ(parser.request().body, c.body) << c.name;
      }
    }
  }
}

TEST(HttpRequestParserTest, ReadsTargetsHeadersAndPipelinedRequests) {
  HttpRequestParser parser;
  // Both requests go in with a single Feed, as from a client that does not wait for the first
  // answer.
  const std::string two =
      "GET /reward?uuid=0123456789AB&code=a%20b+c&bad=%zz&empty HTTP/1.1\r\nconnection: Close\r\nX-A:  v  \r\n\r\n"
      "GET /health HTTP/1.0\r\n\r\n";
  ASSERT_EQ(parser.Feed(two.data(), two.size()), State::Complete);
  // A reference into the parser, so the checks on the first request come before Next moves on.
  const HttpRequest& first = parser.request();
  EXPECT_EQ(first.path, "/reward");
  // Both escapes for a space are decoded, %20 and the plus sign.
  EXPECT_EQ(first.Param("code"), "a b c");
  EXPECT_EQ(first.Param("bad"), "%zz") << "a broken escape stays as it is";
  EXPECT_TRUE(first.HasParam("empty"));
  // Sent as X-A with spaces around the value: the lookup ignores case and the value comes back
  // trimmed.
  EXPECT_EQ(first.Header("X-a"), "v");
  EXPECT_FALSE(first.keepAlive) << "Connection: close, in any case";
  parser.Next();
  // Advance gets no new bytes and has to find the second request in what the first Feed left over.
  ASSERT_EQ(parser.Advance(), State::Complete) << "the second request was already received";
  EXPECT_EQ(parser.request().path, "/health");
  EXPECT_FALSE(parser.request().keepAlive) << "HTTP/1.0 closes unless asked to keep alive";
}

}  // namespace
}  // namespace dm::services
