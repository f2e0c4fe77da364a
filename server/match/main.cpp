// draymarch-matchd: the match server as a daemon. See the README's match server section.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "match/server/MatchServer.h"

namespace {

// Set by the signal handler and polled by main's loop. A volatile sig_atomic_t is what a handler
// may portably write; logging or taking locks inside the handler could deadlock, so the real
// stopping is left to main.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

void Usage() {
  std::printf(
      "usage: draymarch-matchd [options]\n"
      "  --bind ADDRESS     address to listen on (default 0.0.0.0)\n"
      "  --port PORT        first UDP port (default %u); host i listens on PORT+i\n"
      "  --hosts N          ENet hosts, one thread each, up to 4,095 players each (default 4)\n"
      "  --max-rooms N      rooms open at once (default 10000)\n"
      "  --stats SECONDS    print one line of rooms, peers, messages/s, bytes/s this often\n"
      "  --ticket-timeout S seconds a player waits for an opponent (default 120)\n"
      "  --redis HOST:PORT  run as a node of a cluster sharing one queue in this Redis\n"
      "  --advertise HOST:PORT  where players reach this node (with --redis)\n"
      "  --ticket-ttl S     with --redis: seconds a dead node's waiting tickets stay in the\n"
      "                     shared queue (default 6; the node refreshes them every third)\n",
      static_cast<unsigned>(dm::match::kDefaultPort));
}

// Accepts the text only when strtol used all of it and the value lies in the range: "12" passes,
// "12x" stops at the x, and "" leaves end at the start. A number too big for long comes back as
// LONG_MAX or LONG_MIN, which the ranges used below exclude. On false, *out is untouched.
bool ParseInt(const char* text, long min, long max, long* out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < min || value > max) return false;
  *out = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  dm::match::ServerOptions options;
  options.bind = "0.0.0.0";
  options.hosts = 4;
  long statsSeconds = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long n = 0;
    // Shared by the numeric options: checks the following argument and steps i over it, so the
    // loop does not read the value as an option. A missing or bad value ends the process with
    // status 2, so callers get only numbers in range.
    auto number = [&](long min, long max) {
      if (value == nullptr || !ParseInt(value, min, max, &n)) {
        std::fprintf(stderr, "draymarch-matchd: %s wants a number from %ld to %ld\n", arg.c_str(), min, max);
        std::exit(2);
      }
      ++i;
      return n;
    };
    if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (arg == "--bind" && value != nullptr) {
      options.bind = value;
      ++i;
    } else if (arg == "--redis" && value != nullptr) {
      options.redis = value;
      ++i;
    } else if (arg == "--advertise" && value != nullptr) {
      options.advertise = value;
      ++i;
    } else if (arg == "--port") {
      options.port = static_cast<uint16_t>(number(1, 65535));
    } else if (arg == "--hosts") {
      options.hosts = static_cast<int>(number(1, 64));
    } else if (arg == "--max-rooms") {
      options.maxRooms = static_cast<int>(number(1, 1000000));
    } else if (arg == "--stats") {
      statsSeconds = number(1, 86400);
    } else if (arg == "--ticket-ttl") {
      // The range is checked in seconds before the conversion, so the product stays small enough
      // for an int: at most 600 * 1000 = 600,000 ms.
      options.clusterTicketTtlMs = static_cast<int>(number(1, 600) * 1000);
    } else if (arg == "--ticket-timeout") {
      options.ticketTimeoutMs = static_cast<int>(number(1, 3600) * 1000);
    } else {
      std::fprintf(stderr, "draymarch-matchd: unknown option %s\n", arg.c_str());
      Usage();
      return 2;
    }
  }
  // The server's threads call this while the process runs, so the time is broken down into a local
  // tm with gmtime_r instead of gmtime's shared buffer. The stamp takes 20 characters plus the
  // terminator.
  options.log = [](const std::string& line) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::fprintf(stderr, "%s %s\n", stamp, line.c_str());
    std::fflush(stderr);
  };

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Writing to a socket whose other end has closed raises SIGPIPE, which ends the process by
  // default; ignored, the write fails with an error instead.
  std::signal(SIGPIPE, SIG_IGN);

  dm::match::MatchServer server;
  std::string error;
  if (!server.Start(options, &error)) {
    std::fprintf(stderr, "draymarch-matchd: %s\n", error.c_str());
    return 1;
  }
  auto last = server.GetStats();
  auto lastTime = std::chrono::steady_clock::now();
  while (g_stop == 0) {
    // Sleeping in short slices lets a stop signal be noticed within about 100 ms, however long the
    // stats interval is.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (statsSeconds <= 0) continue;
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - lastTime).count();
    if (seconds < static_cast<double>(statsSeconds)) continue;
    const dm::match::Stats stats = server.GetStats();
    // Rooms, peers and waiting are current values; the two rates divide the growth since the last
    // line by the time really elapsed, not by the configured interval. 505 messages in 10.1 s
    // print as 50.0.
    std::fprintf(stderr, "stats: rooms %llu, peers %llu, waiting %llu, messages/s %.1f, bytes/s %.1f\n",
                 static_cast<unsigned long long>(stats.rooms), static_cast<unsigned long long>(stats.peers),
                 static_cast<unsigned long long>(stats.waiting),
                 static_cast<double>(stats.messagesRelayed - last.messagesRelayed) / seconds,
                 static_cast<double>(stats.bytesRelayed - last.bytesRelayed) / seconds);
    std::fflush(stderr);
    last = stats;
    lastTime = now;
  }
  std::fprintf(stderr, "draymarch-matchd: stopping\n");
  server.Stop();
  return 0;
}
