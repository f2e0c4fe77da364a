#pragma once
// Reads HTTP/1.x requests from a connection's bytes as they arrive, within fixed bounds:
// the request line and headers together (and a chunked body's trailers) at most
// `maxHeadBytes` in at most `maxHeaderCount` lines, the body at most `maxBodyBytes`
// however it is framed (Content-Length or chunked). Whatever breaks a bound or the
// grammar fails the request with the status to answer; nothing is buffered beyond the
// bounds, so a hostile client costs at most a few hundred KiB.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/HttpMessage.h"

namespace dm::services {

struct HttpLimits {
  std::size_t maxHeadBytes = 16 * 1024;
  std::size_t maxHeaderCount = 64;
  std::size_t maxBodyBytes = 256 * 1024;
};

class HttpRequestParser {
 public:
  enum class State { NeedMore, Complete, Failed };

  explicit HttpRequestParser(HttpLimits limits = {}) : limits_(limits) {}

  // Takes the next bytes of the connection. Bytes after a complete request stay for the
  // next one (pipelining): call Next() after taking the request, then Advance().
  State Feed(const char* data, std::size_t size);
  // Parses what is buffered without new bytes.
  State Advance();
  State state() const { return state_; }
  // True once any byte of the current request has arrived.
  bool started() const { return started_; }
  bool hasBufferedBytes() const { return !raw_.empty(); }

  // The request, valid when Complete.
  HttpRequest& request() { return request_; }
  // Starts on the next request, keeping the bytes already received.
  void Next();

  // When Failed: the status to answer (400, 413, 431, 501, 505) and why.
  int errorStatus() const { return errorStatus_; }
  const std::string& errorText() const { return errorText_; }

 private:
  enum class Phase { Head, LengthBody, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };

  State Step();
  State Fail(int status, std::string why);
  bool ParseHead(const std::string& head);
  bool ParseFraming();

  HttpLimits limits_;
  std::string raw_;  // received, not yet parsed
  std::size_t pos_ = 0;       // raw_ before this is parsed
  std::size_t scanFrom_ = 0;  // where the search for the head's end goes on
  Phase phase_ = Phase::Head;
  State state_ = State::NeedMore;
  bool started_ = false;
  std::uint64_t remaining_ = 0;  // body or chunk bytes still to come
  std::size_t trailerBytes_ = 0;
  std::size_t headerCount_ = 0;
  HttpRequest request_;
  int errorStatus_ = 0;
  std::string errorText_;
};

}  // namespace dm::services
