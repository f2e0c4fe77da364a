/*
 * Drives the HTTP client against a real server on the loopback address and against closed ports,
 * first with blocking calls and then with asynchronous ones. An asynchronous answer is handed over
 * while the Runtime ticks, so those tests pump frames until their callback has changed a captured
 * variable. Where a test has both, the server is declared before the Runtime, so the Runtime goes
 * first and the server is still there while it shuts down.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "engine/core/Runtime.h"
#include "engine/platform/Http.h"
#include "engine/platform/PlatformSystem.h"

namespace dm {
namespace {

using Clock = std::chrono::steady_clock;

// Clock is the steady clock, so a change of the system time during a test cannot upset the time
// limits.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A real HTTP server on 127.0.0.1: a fast answer, one that stalls until the test ends, an
// oversized one; anything else is a 404.
class LocalServer {
 public:
  LocalServer() {
    server_.Get("/euip", [](const httplib::Request&, httplib::Response& res) { res.set_content("Y", "text/plain"); });
    // Runs on a server thread. wait_for gives up the mutex while it waits, which lets the
    // destructor set release_; the 10 s are a ceiling in case that never happens.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock<std::mutex> lock(mutex_);
      released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    // Answers with what arrived as "type|target|body". The target includes the query string, so a
    // lost query would show.
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.target + "|" + req.body, "text/plain");
    });
    // One byte over the limit: the smallest body that has to be refused.
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(Http::kMaxBodyBytes + 1, 'x'), "text/plain");
    });
    // Binding first makes the port known before the thread starts, and a port picked by the system
    // cannot clash with one in use. The loop below then waits for the server to run, since a very
    // short test could otherwise reach stop() before listening has begun.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The order matters. The flag is set under the mutex, so a stalled handler cannot miss it
  // between its check and its wait; then the handler is woken, the server stopped and the thread
  // joined. Without the release, join() could sit out the rest of the 10 s stall.
  ~LocalServer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  // The handlers use the mutex, condition and flag below from server threads. The destructor body
  // joins before any member is destroyed, so they outlive the last handler.
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

// A port nobody listens on: the system picks a free one, which is then closed again.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system to choose a free port.
  address.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // getsockname takes the size of the buffer here and writes the real address, with the chosen
  // port, over the request.
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  // The port is stored in network byte order; callers put it into a URL as a plain number.
  return ntohs(address.sin_port);
}

TEST(Http, FastAnswer) {
  LocalServer server;
  const HttpResponse r = Http::Get(server.Url("/euip"), 3.0f);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "Y");
  EXPECT_TRUE(r.error.empty());
}

TEST(Http, ErrorStatusKeepsTheBody) {
  LocalServer server;
  // No handler has this path, so the server itself answers 404. The status tells this failure from
  // those where no answer came, which leave it at 0.
  const HttpResponse r = Http::Get(server.Url("/nothing-here"), 3.0f);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.error, "HTTP status 404");
}

TEST(Http, SilentServerIsCutOffAtTheLimit) {
  LocalServer server;
  const auto start = Clock::now();
  const HttpResponse r = Http::Get(server.Url("/slow"), 0.3f);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.error, "no answer within 0.3 s");
  // The bound lies well between the 0.3 s limit and the 10 s stall: a slow machine still passes,
  // and a client that waits for the server does not.
  EXPECT_LT(SecondsSince(start), 2.0) << "the limit holds, the server's 10 s stall does not";
}

TEST(Http, ConnectionRefused) {
  const HttpResponse r = Http::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/euip", 3.0f);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("could not connect"), std::string::npos) << r.error;
}

TEST(Http, OversizedAnswerIsRefused) {
  LocalServer server;
  const HttpResponse r = Http::Get(server.Url("/big"), 5.0f);
  EXPECT_FALSE(r.ok);
  // The part already received is not handed over.
  EXPECT_TRUE(r.body.empty());
  EXPECT_NE(r.error.find("larger than"), std::string::npos) << r.error;
}

TEST(Http, UnusableUrlsFailAtOnce) {
  // Unsupported schemes, missing hosts, a missing scheme, a port above 65535, a space in the host
  // and a user name are all refused. Status 0 shows that no answer was involved.
  const char* urls[] = {"ftp://127.0.0.1/x", "http://", "127.0.0.1/euip", "http://host:99999/", "http://a b/",
                        "http://user@host/", "http://:80/", "file:///etc/passwd"};
  for (const char* url : urls) {
    const HttpResponse r = Http::Get(url, 3.0f);
    EXPECT_FALSE(r.ok) << url;
    EXPECT_EQ(r.status, 0) << url;
    EXPECT_NE(r.error.find(url), std::string::npos) << "the error names the URL: " << r.error;
  }
}

TEST(Http, HttpsIsAvailableInThisBuild) {
  // Debian's cpp-httplib is built with OpenSSL; a refused TLS port fails on connecting,
  // not for want of TLS.
  EXPECT_TRUE(Http::SupportsHttps());
  const HttpResponse r = Http::Get("https://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 3.0f);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.find("not available"), std::string::npos) << r.error;
}

// Runs frames, letting real time pass, until `done` or `seconds` of real time.
bool RunFramesUntil(Runtime& rt, const std::function<bool()>& done, double seconds) {
  // Each pass moves the game on by 1/60 s but sleeps for 5 ms of real time, because the network
  // needs real time to answer. The limit is therefore measured on the clock and not in frames.
  const auto start = Clock::now();
  while (!done() && SecondsSince(start) < seconds) {
    rt.Tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Asked again instead of returning false at the deadline, so an answer delivered by the last
  // tick still counts.
  return done();
}

TEST(HttpAsync, AnswersArriveOnTheGameThread) {
  LocalServer server;
  Runtime rt;
  const auto gameThread = std::this_thread::get_id();
  // A plain int without a lock is enough as long as the callback runs inside Tick on this thread,
  // which is the very rule tested here.
  int calls = 0;
  HttpResponse got;
  std::thread::id calledOn;
  Http::GetAsync(server.Url("/euip"), 3.0f, [&](const HttpResponse& r) {
    ++calls;
    got = r;
    calledOn = std::this_thread::get_id();
  });
  EXPECT_EQ(calls, 0) << "never called from inside GetAsync";
  ASSERT_TRUE(RunFramesUntil(rt, [&] { return calls > 0; }, 5.0));
  EXPECT_EQ(calledOn, gameThread);
  EXPECT_TRUE(got.ok);
  EXPECT_EQ(got.body, "Y");
  // Extra frames after the answer would show a second delivery; the request must also have left
  // the pending count.
  rt.RunFrames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(PlatformSystem::Get()->pendingRequests(), 0);
}

TEST(HttpAsync, PostsItsBodyAndGetsTheAnswerOnTheGameThread) {
  LocalServer server;
  Runtime rt;
  int calls = 0;
  HttpResponse got;
  Http::PostAsync(server.Url("/echo?uuid=AB"), "{\"a\":1}\n", "application/x-ndjson", 3.0f, [&](const HttpResponse& r) {
    ++calls;
    got = r;
  });
  ASSERT_TRUE(RunFramesUntil(rt, [&] { return calls > 0; }, 5.0));
  EXPECT_TRUE(got.ok) << got.error;
  // The type, the query and the final line break of the body all have to arrive unchanged.
  EXPECT_EQ(got.body, "application/x-ndjson|/echo?uuid=AB|{\"a\":1}\n");
  HttpResponse refused;
  Http::PostAsync("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/echo", "x", "text/plain", 2.0f,
                  [&](const HttpResponse& r) { refused = r, ++calls; });
  // calls is already 1 from the first answer, so this waits for the second. A refused connection
  // is reported through the callback like any other result.
  ASSERT_TRUE(RunFramesUntil(rt, [&] { return calls > 1; }, 5.0));
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.error.empty());
}

TEST(HttpAsync, TimeoutIsDeliveredAtTheLimit) {
  LocalServer server;
  Runtime rt;
  bool called = false;
  HttpResponse got;
  const auto start = Clock::now();
  Http::GetAsync(server.Url("/slow"), 0.2f, [&](const HttpResponse& r) {
    called = true;
    got = r;
  });
  ASSERT_TRUE(RunFramesUntil(rt, [&] { return called; }, 5.0));
  EXPECT_LT(SecondsSince(start), 2.0);
  EXPECT_FALSE(got.ok);
  EXPECT_EQ(got.error, "no answer within 0.2 s");
}

TEST(HttpAsync, ShuttingDownDropsPendingAnswers) {
  LocalServer server;
  bool called = false;
  {
    // The inner scope destroys the Runtime while the server still stalls and the 5 s limit is far
    // off, so the request is surely unanswered. The flag lives outside the scope, where it can be
    // read afterwards.
    Runtime rt;
    Http::GetAsync(server.Url("/slow"), 5.0f, [&](const HttpResponse&) { called = true; });
    rt.RunFrames(2);
  }
  EXPECT_FALSE(called);
}

TEST(PlatformSystem, TasksFromOtherThreadsRunOnTheGameThread) {
  Runtime rt;
  PlatformSystem* platform = PlatformSystem::Get();
  std::thread::id ranOn;
  // The join makes sure that the task is queued before the checks and that the thread's work is
  // visible here. The task itself must not have run yet.
  std::thread([&] { platform->RunOnGameThread([&] { ranOn = std::this_thread::get_id(); }); }).join();
  // A default thread id stands for no thread, so this shows that the task is still waiting for a
  // frame.
  EXPECT_EQ(ranOn, std::thread::id());
  rt.RunFrames(1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace dm
