#pragma once
// A bare TCP client to 127.0.0.1 for talking to a server the way a hostile or broken
// client would: byte by byte, with floods, or not at all. Every wait is bounded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace dm::testing {

class RawHttpClient {
 public:
  explicit RawHttpClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) Close();
  }
  ~RawHttpClient() { Close(); }
  RawHttpClient(const RawHttpClient&) = delete;
  RawHttpClient& operator=(const RawHttpClient&) = delete;

  bool connected() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // False once the server has closed the connection (or refuses more bytes).
  bool Send(const std::string& bytes) {
    size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, 2000) <= 0) return false;
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return fd_ >= 0;
  }

  // Reads until `done` says the text so far is enough, the server closes, or `seconds` pass.
  template <typename Done>
  std::string ReadUntil(Done done, double seconds) {
    std::string in;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (fd_ >= 0 && !done(in)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[65536];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) {
        closedByPeer_ = true;
        break;
      }
      in.append(buffer, static_cast<size_t>(n));
    }
    return in;
  }
  // One whole answer (head and Content-Length body), or what came before the time ran out.
  std::string ReadResponse(double seconds = 5.0) {
    return ReadUntil(
        [](const std::string& in) {
          const size_t head = in.find("\r\n\r\n");
          if (head == std::string::npos) return false;
          const size_t cl = in.find("Content-Length: ");
          if (cl == std::string::npos || cl > head) return true;
          return in.size() >= head + 4 + std::stoul(in.substr(cl + 16));
        },
        seconds);
  }
  // Waits for the server to close; true when it did.
  bool WaitClosed(double seconds) {
    ReadUntil([](const std::string&) { return false; }, seconds);
    return closedByPeer_;
  }

  static int Status(const std::string& response) {
    if (response.rfind("HTTP/1.1 ", 0) != 0 || response.size() < 12) return 0;
    return std::stoi(response.substr(9, 3));
  }
  static std::string Body(const std::string& response) {
    const size_t head = response.find("\r\n\r\n");
    return head == std::string::npos ? "" : response.substr(head + 4);
  }

 private:
  int fd_ = -1;
  bool closedByPeer_ = false;
};

}  // namespace dm::testing
