#pragma once
// The services server's connection handling: one thread reads every connection without
// blocking and hands only complete requests to a small pool of workers, so a client that
// sends slowly (or not at all) holds a socket and a few KiB, never a worker.
//
// Bounds per connection: the request head and body (HttpLimits), a deadline for the whole
// request from its first byte, an idle limit between kept-alive requests, a deadline for
// writing the answer; per client address a cap on open connections (addresses of trusted
// proxies are exempt: a proxy carries many clients); a cap on all connections and on the
// requests waiting for a worker. A client past a cap gets 503 and is closed.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/HttpMessage.h"
#include "services/HttpRequestParser.h"
#include "services/NetworkList.h"

namespace dm::services {

struct HttpFrontConfig {
  HttpLimits limits;
  double requestSeconds = 10.0;  // from a request's first byte (or the accept) to its last
  double idleSeconds = 5.0;      // a kept-alive connection waiting for its next request
  double writeSeconds = 10.0;    // to get the answer out
  int maxConnections = 1024;
  int maxConnectionsPerAddress = 16;
  int workers = 4;
  int maxQueuedRequests = 256;
  NetworkList uncappedAddresses;  // trusted proxies
};

class HttpFront {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  HttpFront(HttpFrontConfig config, Handler handler);
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // Binds and listens, exclusively: a second server on the same address fails here.
  // Port 0 takes any free port. False with the reason in `error`.
  bool Bind(const std::string& host, int port, std::string& error);
  int port() const { return port_; }
  // Serves until Stop (blocking); returns at once when not bound.
  void Serve();
  // Safe from any thread and from a signal handler.
  void Stop();
  bool running() const { return running_.load(); }
  // Open connections, for tests and figures.
  int connectionCount() const { return connectionCount_.load(); }

 private:
  struct Connection;
  struct Job {
    std::uint64_t id = 0;
    HttpRequest request;
  };
  struct Done {
    std::uint64_t id = 0;
    std::string bytes;
    bool close = false;
  };

  void Accept(double now);
  void Refuse(int fd, const char* why);
  void OnReadable(Connection& c, double now);
  void OnWritable(Connection& c, double now);
  void ParseBuffered(Connection& c, double now);
  void Answer(Connection& c, const HttpResponse& response, bool close, double now);
  void StartWriting(Connection& c, std::string bytes, bool close, double now);
  void Watch(Connection& c, std::uint32_t events);
  void Close(int fd);
  void Sweep(double now);
  void CollectDone(double now);
  void Work();

  HttpFrontConfig config_;
  Handler handler_;
  int listenFd_ = -1;
  int epollFd_ = -1;
  int wakeFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> running_{false};
  std::atomic<int> connectionCount_{0};

  std::map<int, std::unique_ptr<Connection>> connections_;  // by socket
  std::map<std::uint64_t, int> socketById_;
  std::map<std::string, int> perAddress_;
  std::uint64_t nextId_ = 1;

  std::mutex queueMutex_;
  std::condition_variable queueReady_;
  std::deque<Job> jobs_;
  std::vector<Done> done_;
  bool workersStop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace dm::services
