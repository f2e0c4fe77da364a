/*
 * Turns a stream of bytes into HTTP requests with a state machine that can stop at any byte and go
 * on at the next Feed. Feed appends to the buffer; Advance runs Step over it and then drops what
 * was consumed. Step reads the head, then the body as the head framed it, and stops at Complete,
 * so the bytes of a following request stay buffered until Next. A failure empties the buffer and
 * lasts until Next, with further bytes ignored. The phase says where in the request parsing
 * stands, the state what the caller is told.
 */
#include "services/HttpRequestParser.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace dm::services {

namespace {

// The longest chunk-size line we accept ("FFFFFFFF;name=value").
constexpr std::size_t kMaxChunkLine = 256;

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// from 0x80 up can have.
bool IsTokenChar(unsigned char c) {
  return std::isalnum(c) != 0 || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsToken(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); });
}

std::string TrimSpaces(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

bool EqualsIgnoreCase(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

// Compares whole comma-separated items, so "keep-alive, Close" contains "close" but "closed" does
// not.
bool ContainsTokenIgnoreCase(const std::string& list, const char* token) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (EqualsIgnoreCase(TrimSpaces(list.substr(start, end - start)), token)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

// Buffered bytes are dropped because the end of a broken request, and so the start of the next, is
// unknown. Returning the state lets Step fail and leave in one statement.
HttpRequestParser::State HttpRequestParser::Fail(int status, std::string why) {
  state_ = State::Failed;
  errorStatus_ = status;
  errorText_ = std::move(why);
  raw_.clear();
  pos_ = 0;
  return state_;
}

// Must follow a Complete request before Advance can parse on, since Step does nothing in that
// state. Bytes left in the buffer already belong to the new request, hence the value of started_.
void HttpRequestParser::Next() {
  phase_ = Phase::Head;
  state_ = State::NeedMore;
  started_ = !raw_.empty();
  scanFrom_ = 0;
  remaining_ = 0;
  trailerBytes_ = 0;
  headerCount_ = 0;
  request_ = HttpRequest{};
}

HttpRequestParser::State HttpRequestParser::Feed(const char* data, std::size_t size) {
  if (state_ == State::Failed) return state_;
  if (size > 0) started_ = true;
  raw_.append(data, size);
  return Advance();
}

bool HttpRequestParser::ParseHead(const std::string& head) {
  size_t lineStart = 0;
  bool first = true;
  // The test on first gives an empty head one pass, so it is refused as a malformed request line
  // instead of passing without a method.
  while (lineStart < head.size() || first) {
    size_t lineEnd = head.find("\r\n", lineStart);
    if (lineEnd == std::string::npos) lineEnd = head.size();
    const std::string line = head.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 2;
    // The split was at CRLF, so a CR or LF still in the line stood alone. Other software may take
    // it for a line end and see different headers.
    if (line.find('\0') != std::string::npos || line.find('\n') != std::string::npos ||
        line.find('\r') != std::string::npos) {
      Fail(400, "control character in the request head");
      return false;
    }
    if (first) {
      first = false;
      const size_t sp1 = line.find(' ');
      const size_t sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
      // Exactly two spaces are accepted: "GET /a b HTTP/1.1" has three and gets 400.
      if (sp2 == std::string::npos || line.find(' ', sp2 + 1) != std::string::npos) {
        Fail(400, "malformed request line");
        return false;
      }
      request_.method = line.substr(0, sp1);
      request_.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
      request_.version = line.substr(sp2 + 1);
      if (!IsToken(request_.method) || request_.target.empty() || request_.target[0] != '/') {
        Fail(400, "malformed request line");
        return false;
      }
      if (request_.version != "HTTP/1.1" && request_.version != "HTTP/1.0") {
        Fail(505, "only HTTP/1.0 and HTTP/1.1 are served");
        return false;
      }
      // "/reward?uuid=5" gives the path "/reward" and the parameter uuid = 5. Only the parameters
      // are decoded; the path stays as sent.
      const size_t q = request_.target.find('?');
      request_.path = request_.target.substr(0, q);
      if (q != std::string::npos) request_.params = ParseQuery(request_.target.substr(q + 1));
      continue;
    }
    // The request line is not counted, and trailer lines later go on from this same count.
    if (++headerCount_ > limits_.maxHeaderCount) {
      Fail(431, "too many header lines");
      return false;
    }
    const size_t colon = line.find(':');
    // The name must be a token right up to the colon, so "Host : x" and a continuation line that
    // begins with a space are both refused.
    if (colon == std::string::npos || !IsToken(line.substr(0, colon))) {
      Fail(400, "malformed header line");
      return false;
    }
    request_.headers.emplace_back(line.substr(0, colon), TrimSpaces(line.substr(colon + 1)));
  }
  const std::string connection = request_.Header("Connection");
  // The two versions have opposite defaults: 1.1 stays open unless told to close, 1.0 closes
  // unless asked to stay open.
  if (request_.version == "HTTP/1.1") {
    request_.keepAlive = !ContainsTokenIgnoreCase(connection, "close");
  } else {
    request_.keepAlive = ContainsTokenIgnoreCase(connection, "keep-alive");
  }
  return ParseFraming();
}

// How the body is framed: chunked, a length, or none. Both, several differing lengths or
// another transfer coding are refused so no proxy in front can read the body differently.
bool HttpRequestParser::ParseFraming() {
  bool chunked = false;
  bool hasLength = false;
  std::uint64_t length = 0;
  for (const auto& [name, value] : request_.headers) {
    if (EqualsIgnoreCase(name, "Transfer-Encoding")) {
      if (chunked || !EqualsIgnoreCase(value, "chunked")) {
        Fail(501, "only the chunked transfer coding is served");
        return false;
      }
      chunked = true;
    } else if (EqualsIgnoreCase(name, "Content-Length")) {
      // At most 18 digits stay below 10^18, which fits 64 bits, so std::stoull cannot throw for
      // range.
      if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string::npos) {
        Fail(400, "malformed Content-Length");
        return false;
      }
      const std::uint64_t v = std::stoull(value);
      if (hasLength && v != length) {
        Fail(400, "conflicting Content-Length headers");
        return false;
      }
      hasLength = true;
      length = v;
    }
  }
  if (chunked && hasLength) {
    Fail(400, "both Content-Length and Transfer-Encoding");
    return false;
  }
  // Refused on the announced length, before any of the body is taken in.
  if (hasLength && length > limits_.maxBodyBytes) {
    Fail(413, "body larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
    return false;
  }
  if (chunked) {
    if (request_.version == "HTTP/1.0") {
      Fail(400, "chunked body in an HTTP/1.0 request");
      return false;
    }
    phase_ = Phase::ChunkSize;
  } else if (length > 0) {
    phase_ = Phase::LengthBody;
    remaining_ = length;
  } else {
    phase_ = Phase::Done;
  }
  return true;
}

HttpRequestParser::State HttpRequestParser::Advance() {
  const State state = Step();
  // Parsed bytes go in one move, not one per chunk, so tiny chunks cost no more than big ones.
  raw_.erase(0, pos_);
  pos_ = 0;
  return state;
}

HttpRequestParser::State HttpRequestParser::Step() {
  while (state_ == State::NeedMore) {
    const std::string_view rest = std::string_view(raw_).substr(pos_);
    switch (phase_) {
      case Phase::Head: {
        // Empty lines before a request are allowed (and ignored).
        if (scanFrom_ == 0 && rest.size() >= 2 && rest[0] == '\r' && rest[1] == '\n') {
          pos_ += 2;
          break;
        }
        // The offset counts from the start of the unparsed bytes. It stays 3 bytes short of their
        // end because the four-byte terminator may be split between two reads; with 100 bytes
        // searched, the next search starts at 97.
        const size_t end = rest.find("\r\n\r\n", scanFrom_);
        if (end == std::string_view::npos) {
          if (rest.size() > limits_.maxHeadBytes) return Fail(431, "request head too large");
          scanFrom_ = rest.size() >= 3 ? rest.size() - 3 : 0;
          return state_;
        }
        // Checked here too, since an oversized head can arrive complete in a single Feed and never
        // reach the test above.
        if (end + 4 > limits_.maxHeadBytes) return Fail(431, "request head too large");
        const std::string head(rest.substr(0, end));
        pos_ += end + 4;
        scanFrom_ = 0;
        if (!ParseHead(head)) return state_;
        break;
      }
      case Phase::LengthBody:
      case Phase::ChunkData: {
        // Takes no more than is still due, so bytes beyond the body stay in the buffer for the
        // next phase or request.
        const size_t take = static_cast<size_t>(std::min<std::uint64_t>(remaining_, rest.size()));
        request_.body.append(rest.substr(0, take));
        pos_ += take;
        remaining_ -= take;
        if (remaining_ > 0) return state_;
        phase_ = phase_ == Phase::LengthBody ? Phase::Done : Phase::ChunkEnd;
        break;
      }
      case Phase::ChunkSize: {
        const size_t end = rest.find("\r\n");
        if (end == std::string_view::npos) {
          if (rest.size() > kMaxChunkLine) return Fail(400, "malformed chunk size");
          return state_;
        }
        if (end > kMaxChunkLine) return Fail(400, "malformed chunk size");
        std::string size(rest.substr(0, end));
        // Extensions after ';' are dropped: "1a;x=y" leaves "1a", a chunk of 26 bytes.
        size = TrimSpaces(size.substr(0, size.find(';')));
        pos_ += end + 2;
        if (size.empty() || size.size() > 8 || size.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
          return Fail(400, "malformed chunk size");
        }
        remaining_ = std::stoull(size, nullptr, 16);
        // Eight hex digits stay below 2^32, so the sum cannot wrap. The test comes before the
        // chunk's data: with 262000 bytes held and the default bound of 262144, a chunk of "ff"
        // (255) gets 413.
        if (request_.body.size() + remaining_ > limits_.maxBodyBytes) {
          return Fail(413, "body larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
        }
        phase_ = remaining_ == 0 ? Phase::Trailer : Phase::ChunkData;
        break;
      }
      case Phase::ChunkEnd:
        // The CRLF may arrive one byte at a time, so a lone first byte waits for the second.
        if (rest.size() < 2) return state_;
        if (rest[0] != '\r' || rest[1] != '\n') return Fail(400, "chunk not followed by CRLF");
        pos_ += 2;
        phase_ = Phase::ChunkSize;
        break;
      case Phase::Trailer: {
        // Trailer lines are read and dropped; they count against the head's bounds.
        const size_t end = rest.find("\r\n");
        if (end == std::string_view::npos) {
          if (trailerBytes_ + rest.size() > limits_.maxHeadBytes) return Fail(431, "trailers too large");
          return state_;
        }
        trailerBytes_ += end + 2;
        if (trailerBytes_ > limits_.maxHeadBytes) return Fail(431, "trailers too large");
        pos_ += end + 2;
        // An empty line ends the trailers; without trailers it comes directly after the zero-size
        // chunk.
        if (end == 0) {
          phase_ = Phase::Done;
        } else if (++headerCount_ > limits_.maxHeaderCount) {
          return Fail(431, "too many header lines");
        }
        break;
      }
      // Needs no further input, so a request without a body completes in the same call that
      // finishes its head.
      case Phase::Done:
        state_ = State::Complete;
        break;
    }
  }
  return state_;
}

}  // namespace dm::services
