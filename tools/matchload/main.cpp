// draymarch-matchload: N bot pairs race through a match server on loopback for T seconds,
// then it prints rooms held, messages relayed, relay latency p50/p99/max, the server's CPU
// and peak resident memory. It starts draymarch-matchd itself unless told where one runs.
// Every phase has a time limit, so a run always ends.
#include <enet/enet.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BotFleet.h"
#include "ProcessWatch.h"

namespace {

using dm::matchload::BotFleet;
using dm::matchload::FleetOptions;
using dm::matchload::Phase;

struct Options {
  int pairs = 100;
  int seconds = 20;
  int hosts = 0;  // 0: enough for the bots
  int botsPerFleet = 1500;
  int rampSeconds = 90;
  std::string connect;  // HOST:PORT of a running server
  pid_t serverPid = 0;  // its process, for CPU and memory
  std::string matchd = DM_MATCHD_BIN;
  std::string serverLog = "/dev/null";
};

void Usage() {
  std::printf(
      "usage: draymarch-matchload [options]\n"
      "  --pairs N          bot pairs, one room each (default 100)\n"
      "  --seconds T        race time measured (default 20)\n"
      "  --hosts N          hosts of the server it starts (default: 1 per 3,000 bots)\n"
      "  --bots-per-thread N  bots on one client thread (default 1500)\n"
      "  --ramp-seconds S   most time for connecting and pairing (default 90)\n"
      "  --connect HOST:PORT  use a running server instead of starting one\n"
      "  --server-pid PID   that server's process, for its CPU and memory\n"
      "  --matchd PATH      the server executable to start\n"
      "  --server-log PATH  where the started server's log goes (default: nowhere)\n");
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto number = [&](int min, int max, int& out) {
      if (value == nullptr) return false;
      char* end = nullptr;
      const long n = std::strtol(value, &end, 10);
      if (*end != '\0' || n < min || n > max) return false;
      out = static_cast<int>(n);
      ++i;
      return true;
    };
    int pid = 0;
    bool ok = true;
    if (arg == "--pairs") ok = number(1, 100000, o.pairs);
    else if (arg == "--seconds") ok = number(1, 3600, o.seconds);
    else if (arg == "--hosts") ok = number(1, 64, o.hosts);
    else if (arg == "--bots-per-thread") ok = number(2, 4000, o.botsPerFleet);
    else if (arg == "--ramp-seconds") ok = number(1, 3600, o.rampSeconds);
    else if (arg == "--server-pid") { ok = number(1, 1 << 30, pid); o.serverPid = pid; }
    else if (arg == "--connect" && value != nullptr) { o.connect = value; ++i; }
    else if (arg == "--matchd" && value != nullptr) { o.matchd = value; ++i; }
    else if (arg == "--server-log" && value != nullptr) { o.serverLog = value; ++i; }
    else if (arg == "--help" || arg == "-h") { Usage(); std::exit(0); }
    else ok = false;
    if (!ok) {
      std::fprintf(stderr, "draymarch-matchload: bad option %s\n", arg.c_str());
      Usage();
      return false;
    }
  }
  return true;
}

void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// `count` consecutive free UDP ports on loopback; 0 when none were found.
uint16_t FreePorts(int count) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    ENetAddress any{};
    enet_address_set_host_ip(&any, "127.0.0.1");
    ENetHost* probe = enet_host_create(&any, 1, 1, 0, 0);
    if (probe == nullptr) continue;
    ENetAddress bound{};
    enet_socket_get_address(probe->socket, &bound);
    enet_host_destroy(probe);
    bool free = bound.port + count - 1 <= 65535;
    for (int i = 1; free && i < count; ++i) {
      ENetAddress next = bound;
      next.port = static_cast<uint16_t>(bound.port + i);
      ENetHost* h = enet_host_create(&next, 1, 1, 0, 0);
      free = h != nullptr;
      if (h != nullptr) enet_host_destroy(h);
    }
    if (free) return bound.port;
  }
  return 0;
}

pid_t StartServer(const Options& o, uint16_t port, int hosts) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Its room log would drown the figures.
  if (std::freopen(o.serverLog.c_str(), "w", stderr) == nullptr) std::freopen("/dev/null", "w", stderr);
  const std::string portText = std::to_string(port), hostsText = std::to_string(hosts),
                    roomsText = std::to_string(o.pairs + 16);
  execl(o.matchd.c_str(), o.matchd.c_str(), "--bind", "127.0.0.1", "--port", portText.c_str(), "--hosts",
        hostsText.c_str(), "--max-rooms", roomsText.c_str(), static_cast<char*>(nullptr));
  std::perror("draymarch-matchload: cannot start the server");
  _exit(127);
}

double Percentile(const std::vector<uint32_t>& sorted, double p) {
  if (sorted.empty()) return 0;
  const std::size_t index = std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())));
  return sorted[index] / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) return 2;
  RaiseOpenFileLimit();
  enet_initialize();
  const int bots = 2 * o.pairs;
  const int hosts = o.hosts > 0 ? o.hosts : std::max(1, (bots + 2999) / 3000);

  std::string host = "127.0.0.1";
  uint16_t port = 0;
  pid_t serverPid = o.serverPid;
  bool ownServer = false;
  if (o.connect.empty()) {
    port = FreePorts(hosts);
    if (port == 0) {
      std::fprintf(stderr, "draymarch-matchload: no free ports\n");
      return 1;
    }
    serverPid = StartServer(o, port, hosts);
    ownServer = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  } else {
    const std::size_t colon = o.connect.rfind(':');
    host = o.connect.substr(0, colon);
    port = static_cast<uint16_t>(std::atoi(o.connect.c_str() + colon + 1));
  }

  const int fleets = (bots + o.botsPerFleet - 1) / o.botsPerFleet;
  std::vector<std::unique_ptr<BotFleet>> fleet;
  for (int f = 0; f < fleets; ++f) {
    FleetOptions fo;
    fo.host = host;
    fo.port = port;
    fo.firstBot = f * o.botsPerFleet;
    fo.bots = std::min(o.botsPerFleet, bots - fo.firstBot);
    fleet.push_back(std::make_unique<BotFleet>(fo));
  }
  std::atomic<Phase> phase{Phase::Ramp};
  std::atomic<int> racing{0};
  std::atomic<int> out{0};
  std::vector<std::thread> threads;
  const auto rampStart = std::chrono::steady_clock::now();
  for (auto& f : fleet) threads.emplace_back([&, fp = f.get()] { fp->Run(phase, racing, out); });

  // Until every bot races or is out for good, or nothing has changed for a while (a lone
  // bot whose opponent was lost waits for its ticket to run out).
  int settledBefore = -1;
  auto lastChange = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - rampStart < std::chrono::seconds(o.rampSeconds)) {
    const int settled = racing.load() + out.load();
    if (settled >= bots) break;
    if (settled != settledBefore) {
      settledBefore = settled;
      lastChange = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - lastChange > std::chrono::seconds(10)) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const double rampSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - rampStart).count();
  const int racingAtStart = racing.load();

  const auto before = serverPid > 0 ? dm::matchload::SampleProcess(serverPid) : dm::matchload::ProcessSample{};
  rusage selfBefore{};
  getrusage(RUSAGE_SELF, &selfBefore);
  const auto raceStart = std::chrono::steady_clock::now();
  phase = Phase::Race;
  std::this_thread::sleep_for(std::chrono::seconds(o.seconds));
  const double raceSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - raceStart).count();
  const auto after = serverPid > 0 ? dm::matchload::SampleProcess(serverPid) : dm::matchload::ProcessSample{};
  const int racingAtEnd = racing.load();
  const double load = dm::matchload::LoadAverage();
  phase = Phase::Done;
  for (auto& t : threads) t.join();
  rusage selfAfter{};
  getrusage(RUSAGE_SELF, &selfAfter);

  std::vector<uint32_t> latency;
  uint64_t sent = 0, received = 0;
  int lost = 0, refused = 0;
  for (auto& f : fleet) {
    auto& r = f->Report();
    latency.insert(latency.end(), r.latencyUs.begin(), r.latencyUs.end());
    sent += r.crossDataSent;
    received += r.messagesReceived;
    lost += r.lost;
    refused += r.refused;
  }
  std::sort(latency.begin(), latency.end());
  std::map<std::string, int> reasons;
  for (auto& f : fleet) {
    for (const auto& [why, n] : f->Report().reasons) reasons[why] += n;
  }
  auto cpu = [](const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  };

  const std::string hostsText = ownServer ? std::to_string(hosts) : std::string("(its own)");
  std::printf("matchload: %d pairs, server hosts %s, bot threads %d, ramp %.1f s, race %.1f s\n", o.pairs,
              hostsText.c_str(), fleets, rampSeconds, raceSeconds);
  std::printf("rooms held: %d of %d at the start of the race, %d at its end (bots lost %d, refused %d)\n",
              racingAtStart / 2, o.pairs, racingAtEnd / 2, lost, refused);
  for (const auto& [why, n] : reasons) std::printf("  %d x %s\n", n, why.c_str());
  std::printf("messages relayed: %llu (%.0f/s); cross-data sent %llu\n", static_cast<unsigned long long>(received),
              static_cast<double>(received) / raceSeconds, static_cast<unsigned long long>(sent));
  std::printf("relay latency: p50 %.3f ms, p99 %.3f ms, max %.3f ms (%zu samples)\n", Percentile(latency, 0.50),
              Percentile(latency, 0.99), latency.empty() ? 0.0 : latency.back() / 1000.0, latency.size());
  if (serverPid > 0) {
    std::printf("server cpu: %.1f%% of one core; peak rss %.1f MiB\n",
                100.0 * (after.cpuSeconds - before.cpuSeconds) / raceSeconds, after.peakResidentKiB / 1024.0);
  }
  std::printf("harness cpu: %.1f%% of one core; load average %.2f\n", 100.0 * (cpu(selfAfter) - cpu(selfBefore)) / raceSeconds,
              load);

  if (ownServer) {
    kill(serverPid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 500 && waitpid(serverPid, &status, WNOHANG) == 0; ++i) usleep(10000);
    if (waitpid(serverPid, &status, WNOHANG) == 0) {
      kill(serverPid, SIGKILL);
      waitpid(serverPid, &status, 0);
    }
  }
  const bool held = racingAtEnd == bots && !latency.empty();
  return held ? 0 : 1;
}
