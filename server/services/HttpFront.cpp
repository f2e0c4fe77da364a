/*
 * Serves HTTP with one epoll loop and a pool of worker threads. The thread inside Serve owns the
 * sockets and connections: it accepts, reads, parses, writes and enforces the time limits, while
 * the workers only run the handler. A complete request goes into jobs_; its serialized answer
 * comes back through done_, and a write to wakeFd_ tells the loop to collect it. Those two queues
 * and workersStop_ are shared under queueMutex_. Bind must succeed before Serve, which returns
 * after Stop.
 */
#include "services/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace dm::services {

namespace {

constexpr size_t kReadChunk = 64 * 1024;
// With 64 KiB chunks one connection reads at most 512 KiB per wake. Epoll is level-triggered here,
// so whatever is left in the socket raises another event.
constexpr int kReadsPerWake = 8;  // then other connections get their turn
// Used both as the epoll wait limit (100 ms) and as the least time between two sweeps, so
// deadlines are noticed even when no socket stirs.
constexpr double kSweepSeconds = 0.1;

// Steady, so a change of the wall clock neither expires connections nor keeps them alive.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The peer as text; IPv4-mapped IPv6 addresses read as IPv4.
std::string AddressText(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto* a4 = reinterpret_cast<const sockaddr_in*>(&address);
    ::inet_ntop(AF_INET, &a4->sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    const auto* a6 = reinterpret_cast<const sockaddr_in6*>(&address);
    // The IPv4 part is the last four of the sixteen bytes, hence the offset 12. Reading it as IPv4
    // gives a client the same text on an IPv4 or a dual-stack socket, and that text is the key for
    // the per-address count and the uncapped list.
    if (IN6_IS_ADDR_V4MAPPED(&a6->sin6_addr)) {
      ::inet_ntop(AF_INET, reinterpret_cast<const std::uint8_t*>(&a6->sin6_addr) + 12, text, sizeof text);
    } else {
      ::inet_ntop(AF_INET6, &a6->sin6_addr, text, sizeof text);
    }
  }
  return text;
}

void Log(const std::string& line) { std::fprintf(stderr, "services: %s\n", line.c_str()); }

}  // namespace

// One client socket, going from Reading to Handling to Writing and back to Reading while it is
// kept alive. connections_ owns it, and Close destroys it.
struct HttpFront::Connection {
  enum class Phase { Reading, Handling, Writing };

  int fd = -1;
  // The kernel reuses a descriptor number soon after it is closed, but an id is handed out once.
  // Jobs carry the id, so a late answer cannot reach a newer client on the same descriptor.
  std::uint64_t id = 0;
  std::string address;
  // Decided once in Accept, so that Close takes back exactly what was counted.
  bool capped = true;
  HttpRequestParser parser;
  Phase phase = Phase::Reading;
  // In seconds of Now(). It limits the read or the write under way; Sweep ignores it during
  // Handling.
  double deadline = 0;
  bool waitingForFirstByte = true;  // the idle limit runs, not the request deadline
  std::string out;
  size_t outSent = 0;
  bool closeAfterWrite = false;
  // The epoll mask last set for this socket; Watch compares against it to spare a system call.
  std::uint32_t events = 0;

  explicit Connection(const HttpLimits& limits) : parser(limits) {}
};

HttpFront::HttpFront(HttpFrontConfig config, Handler handler) : config_(std::move(config)), handler_(std::move(handler)) {
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

// Stop only signals and does not wait, so Serve must have returned before the object is destroyed.
HttpFront::~HttpFront() {
  Stop();
  if (listenFd_ >= 0) ::close(listenFd_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

// Tries each resolved address in turn and keeps the first that listens. On failure `error` holds
// the last bind or listen problem, or the "no address" text if no socket could even be created.
bool HttpFront::Bind(const std::string& host, int port, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const int rc = ::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found);
  if (rc != 0) {
    error = "cannot resolve " + host + ": " + ::gai_strerror(rc);
    return false;
  }
  const std::string where = host + ":" + service;
  error = "no address for " + where;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // SO_REUSEADDR lets a restart bind while old connections linger in TIME_WAIT; it does
    // not let a second listener share the port (SO_REUSEPORT would, and is never set).
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 512) != 0) {
      // Saved first, because building the message and closing the socket may change errno.
      const int err = errno;
      error = err == EADDRINUSE ? where + " is already in use (is another services server running there?)"
                                : "cannot listen on " + where + ": " + std::strerror(err);
      ::close(fd);
      continue;
    }
    sockaddr_storage bound{};
    // Asks the kernel for the port, since binding to port 0 lets it pick a free one.
    socklen_t size = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size);
    port_ = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                                             : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    listenFd_ = fd;
    error.clear();
    break;
  }
  ::freeaddrinfo(found);
  return listenFd_ >= 0;
}

void HttpFront::Stop() {
  // The flag is set before the wake-up, so the loop finds it when the write ends its wait.
  stopping_.store(true);
  if (wakeFd_ >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
  }
}

void HttpFront::Serve() {
  if (listenFd_ < 0 || wakeFd_ < 0 || stopping_.load()) return;
  epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = listenFd_;
  ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &ev);
  ev.data.fd = wakeFd_;
  ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &ev);
  workersStop_ = false;
  for (int i = 0; i < std::max(1, config_.workers); ++i) workers_.emplace_back([this] { Work(); });
  running_.store(true);

  double lastSweep = Now();
  epoll_event events[128];
  while (!stopping_.load()) {
    const int n = ::epoll_wait(epollFd_, events, 128, static_cast<int>(kSweepSeconds * 1000));
    const double now = Now();
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == listenFd_) {
        Accept(now);
      } else if (fd == wakeFd_) {
        // The read resets the counter, so several finished jobs may share one wake-up. It has to
        // come before CollectDone: a worker finishing after the collection then makes the
        // descriptor readable again, whereas the opposite order could swallow its signal.
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t r = ::read(wakeFd_, &count, sizeof count);
        CollectDone(now);
      } else if (auto it = connections_.find(fd); it != connections_.end()) {
        Connection& c = *it->second;
        // Epoll reports these two even with an empty mask, so a connection that breaks during
        // Handling is also closed here.
        if ((events[i].events & (EPOLLERR | EPOLLHUP)) != 0) {
          Close(fd);
        } else if (c.phase == Connection::Phase::Writing && (events[i].events & EPOLLOUT) != 0) {
          OnWritable(c, now);
        } else if (c.phase == Connection::Phase::Reading && (events[i].events & EPOLLIN) != 0) {
          OnReadable(c, now);
        }
      }
    }
    if (now - lastSweep >= kSweepSeconds) {
      Sweep(now);
      lastSweep = now;
    }
  }

  {
    // Changed under the mutex so that a worker about to wait cannot miss it. Queued jobs are
    // dropped, but a handler already running is waited for by the join below.
    std::lock_guard<std::mutex> lock(queueMutex_);
    workersStop_ = true;
    jobs_.clear();
  }
  queueReady_.notify_all();
  for (std::thread& t : workers_) t.join();
  workers_.clear();
  while (!connections_.empty()) Close(connections_.begin()->first);
  done_.clear();
  ::close(epollFd_);
  epollFd_ = -1;
  running_.store(false);
}

void HttpFront::Refuse(int fd, const char* why) {
  HttpResponse busy;
  busy.Set(503, std::string("retry in 5 s; ") + why);
  busy.headers.emplace_back("Retry-After", "5");
  const std::string bytes = busy.Serialize(false);
  // A single attempt that never blocks the loop; the socket was never added to connections_, so it
  // is closed directly and no count changes.
  [[maybe_unused]] const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::close(fd);
}

void HttpFront::Accept(double now) {
  // Takes every pending connection until accept4 fails, which normally means the backlog is empty.
  for (;;) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // EMFILE and the like: the pending connection waits in the backlog for a free slot.
      return;
    }
    const std::string address = AddressText(peer);
    const bool capped = !config_.uncappedAddresses.Contains(address);
    if (static_cast<int>(connections_.size()) >= config_.maxConnections) {
      Refuse(fd, "too many connections");
      continue;
    }
    if (capped && perAddress_[address] >= config_.maxConnectionsPerAddress) {
      Refuse(fd, "too many connections from your address");
      continue;
    }
    // Small answers go out at once instead of waiting for an acknowledgement (Nagle).
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_unique<Connection>(config_.limits);
    c->fd = fd;
    c->id = nextId_++;
    c->address = address;
    c->capped = capped;
    // A new connection gets requestSeconds, not idleSeconds, to send its first byte; OnReadable
    // then starts the limit again.
    c->deadline = now + config_.requestSeconds;
    if (capped) ++perAddress_[address];
    socketById_[c->id] = fd;
    // Stays valid after the move below, which hands over the pointer and leaves the object where
    // it is.
    Connection& ref = *c;
    connections_[fd] = std::move(c);
    connectionCount_.store(static_cast<int>(connections_.size()));
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    ref.events = ev.events;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev);
  }
}

void HttpFront::Watch(Connection& c, std::uint32_t events) {
  if (c.events == events) return;
  epoll_event ev{};
  ev.events = events;
  ev.data.fd = c.fd;
  ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, c.fd, &ev);
  c.events = events;
}

// Destroys the Connection, so a caller holding a reference must not touch it afterwards.
// OnReadable, OnWritable and StartWriting can all end up here.
void HttpFront::Close(int fd) {
  auto it = connections_.find(fd);
  if (it == connections_.end()) return;
  Connection& c = *it->second;
  if (c.capped) {
    auto count = perAddress_.find(c.address);
    // Dropping the entry at zero keeps the map from growing with every address ever seen.
    if (count != perAddress_.end() && --count->second <= 0) perAddress_.erase(count);
  }
  socketById_.erase(c.id);
  ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
  ::close(fd);
  connections_.erase(it);
  connectionCount_.store(static_cast<int>(connections_.size()));
}

void HttpFront::OnReadable(Connection& c, double now) {
  char buffer[kReadChunk];
  for (int i = 0; i < kReadsPerWake; ++i) {
    const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
    if (n == 0) {
      Close(c.fd);
      return;
    }
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      if (errno == EINTR) continue;
      Close(c.fd);
      return;
    }
    // Set once per request: later bytes do not extend the deadline, so a client cannot hold a
    // connection by trickling them in.
    if (c.waitingForFirstByte) {
      c.waitingForFirstByte = false;
      c.deadline = now + config_.requestSeconds;
    }
    c.parser.Feed(buffer, static_cast<size_t>(n));
    if (c.parser.state() != HttpRequestParser::State::NeedMore) break;
  }
  ParseBuffered(c, now);
}

void HttpFront::ParseBuffered(Connection& c, double now) {
  const HttpRequestParser::State state = c.parser.Advance();
  if (state == HttpRequestParser::State::NeedMore) return;
  // After a malformed request the start of the next one is unknown, so the connection closes with
  // the answer.
  if (state == HttpRequestParser::State::Failed) {
    Log("request from " + c.address + " refused: " + c.parser.errorText());
    HttpResponse refusal;
    refusal.Set(c.parser.errorStatus(), c.parser.errorText());
    Answer(c, refusal, true, now);
    return;
  }
  HttpRequest& request = c.parser.request();
  request.remoteAddr = c.address;
  bool queued = false;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // The request is moved out of the parser only when there is room. The refusal is sent after
    // the lock is released, so workers do not wait on the socket.
    if (static_cast<int>(jobs_.size()) < config_.maxQueuedRequests) {
      jobs_.push_back(Job{c.id, std::move(request)});
      queued = true;
    }
  }
  if (!queued) {
    HttpResponse busy;
    busy.Set(503, "retry in 5 s; busy");
    busy.headers.emplace_back("Retry-After", "5");
    Answer(c, busy, true, now);
    return;
  }
  queueReady_.notify_one();
  c.phase = Connection::Phase::Handling;
  Watch(c, 0);  // nothing more is read until this request is answered
}

void HttpFront::Answer(Connection& c, const HttpResponse& response, bool close, double now) {
  StartWriting(c, response.Serialize(!close), close, now);
}

void HttpFront::StartWriting(Connection& c, std::string bytes, bool close, double now) {
  c.phase = Connection::Phase::Writing;
  c.out = std::move(bytes);
  c.outSent = 0;
  c.closeAfterWrite = close;
  // Covers the whole response; partial sends do not renew it.
  c.deadline = now + config_.writeSeconds;
  OnWritable(c, now);
}

// Sends until all is out or the socket buffer is full. If 65536 of 100000 bytes are taken, outSent
// becomes 65536 and the next send offers the other 34464.
void HttpFront::OnWritable(Connection& c, double now) {
  while (c.outSent < c.out.size()) {
    const ssize_t n = ::send(c.fd, c.out.data() + c.outSent, c.out.size() - c.outSent, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        Watch(c, EPOLLOUT);
        return;
      }
      if (errno == EINTR) continue;
      Close(c.fd);
      return;
    }
    c.outSent += static_cast<size_t>(n);
  }
  if (c.closeAfterWrite) {
    Close(c.fd);
    return;
  }
  c.out.clear();
  c.outSent = 0;
  c.phase = Connection::Phase::Reading;
  c.parser.Next();
  // Bytes of a next request may already be in the parser; then the request deadline applies at
  // once instead of the idle limit.
  c.waitingForFirstByte = !c.parser.started();
  c.deadline = now + (c.waitingForFirstByte ? config_.idleSeconds : config_.requestSeconds);
  Watch(c, EPOLLIN);
  // Such bytes have left the socket, so epoll would not announce them. This stays the last step
  // because parsing may close the connection.
  if (c.parser.hasBufferedBytes()) ParseBuffered(c, now);  // a pipelined request
}

void HttpFront::Sweep(double now) {
  // Collected first, because Close erases from the map being walked.
  std::vector<int> late;
  for (const auto& [fd, c] : connections_) {
    if (c->phase != Connection::Phase::Handling && now >= c->deadline) late.push_back(fd);
  }
  for (const int fd : late) {
    Connection& c = *connections_[fd];
    // Only a half-received request gets a 408. An idle connection closes silently, and so does a
    // stalled write, where a second response would land inside the first.
    if (c.phase == Connection::Phase::Reading && c.parser.started()) {
      Log("request from " + c.address + " not complete in time; closed");
      HttpResponse timeout;
      timeout.Set(408, "request not complete in time");
      const std::string bytes = timeout.Serialize(false);
      [[maybe_unused]] const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    Close(fd);
  }
}

void HttpFront::CollectDone(double now) {
  std::vector<Done> done;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // The swap frees the lock before any writing. StartWriting can reach ParseBuffered, which
    // locks queueMutex_ itself and would deadlock.
    done.swap(done_);
  }
  for (Done& d : done) {
    auto id = socketById_.find(d.id);
    if (id == socketById_.end()) continue;  // the client went away meanwhile
    Connection& c = *connections_[id->second];
    StartWriting(c, std::move(d.bytes), d.close, now);
  }
}

void HttpFront::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(queueMutex_);
      queueReady_.wait(lock, [this] { return workersStop_ || !jobs_.empty(); });
      if (workersStop_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    HttpResponse response;
    // An exception leaving the thread function would end the process. The client sees only a plain
    // 500; the details go to the log.
    try {
      response = handler_(job.request);
    } catch (const std::exception& e) {
      Log(std::string("request failed: ") + e.what());
      response = HttpResponse{};
      response.Set(500, "internal error");
    }
    const bool close = !job.request.keepAlive;
    // Serialized on the worker, so the loop only has to send bytes.
    std::string bytes = response.Serialize(!close);
    {
      std::lock_guard<std::mutex> lock(queueMutex_);
      done_.push_back(Done{job.id, std::move(bytes), close});
    }
    // Written after the push, so the loop finds the answer when it wakes.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
  }
}

}  // namespace dm::services
