// draymarch-matchload: N bot pairs race through a match server on loopback for T seconds,
// then it prints rooms held, messages relayed, relay latency p50/p99/max, the server's CPU
// and peak resident memory. It starts draymarch-matchd itself, or a cluster of nodes with
// their redis-server (`--nodes N`), unless told where running nodes are (`--node`). Bots
// are spread over the nodes round-robin or by weight, and every figure is given per node
// and in all. Every phase has a time limit, so a run always ends.
#include <enet/enet.h>
#include <sys/resource.h>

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
#include "ServerProcesses.h"

namespace {

using dm::matchload::BotFleet;
using dm::matchload::FleetOptions;
using dm::matchload::NodeAddress;
using dm::matchload::NodeTally;
using dm::matchload::Phase;

// A zero in hosts or nodes means the option was not given: the parser refuses zero for both, so
// the two cases cannot be confused.
struct Options {
  int pairs = 100;
  int seconds = 20;
  int hosts = 0;  // per started node; 0: enough for its bots
  int nodes = 0;  // nodes to start; 0: one, or none when --node is given
  int botsPerFleet = 1500;
  int rampSeconds = 90;
  std::vector<NodeAddress> running;  // --node: nodes that run already
  std::vector<pid_t> runningPids;    // --node-pid, in the same order
  std::vector<int> weights;          // --weights, one per node
  std::string redis;                 // for started nodes; empty: start one
  std::string matchd = DM_MATCHD_BIN;
  std::string serverLog = "/dev/null";
};

void Usage() {
  std::printf(
      "usage: draymarch-matchload [options]\n"
      "  --pairs N          bot pairs, one room each (default 100)\n"
      "  --seconds T        race time measured (default 20)\n"
      "  --nodes N          start N nodes sharing one queue in a redis-server (default 1: one\n"
      "                     server, no redis)\n"
      "  --redis HOST:PORT  the Redis the started nodes share (default: start one)\n"
      "  --hosts N          hosts of each started node (default: 1 per 3,000 of its bots)\n"
      "  --node HOST:PORT   a running node to load instead (repeat for each node)\n"
      "  --node-pid PID     that node's process, for its CPU and memory (repeat, same order)\n"
      "  --weights A,B,...  share of the bots each node gets (default: equal, round-robin)\n"
      "  --bots-per-thread N  bots on one client thread (default 1500)\n"
      "  --ramp-seconds S   most time for connecting and pairing (default 90)\n"
      "  --matchd PATH      the server executable to start\n"
      "  --server-log PATH  where the started servers' logs go (default: nowhere)\n");
}

bool ParseAddress(const std::string& text, NodeAddress& out) {
  const std::size_t colon = text.rfind(':');
  // The last colon splits the text, so a host may hold colons itself, but it may not be empty. An
  // empty port reads as 0 and fails the range check below. The result is written only once the
  // whole text has passed.
  if (colon == std::string::npos || colon == 0) return false;
  char* end = nullptr;
  const long port = std::strtol(text.c_str() + colon + 1, &end, 10);
  if (*end != '\0' || port < 1 || port > 65535) return false;
  out.host = text.substr(0, colon);
  out.port = static_cast<uint16_t>(port);
  return true;
}

// "3,1" gives {3, 1}, and a comma at the very end is accepted. A weight of 0 keeps bots from
// starting on that node, but one weight must be positive: main divides by their sum, and
// AssignHomes needs a node to choose.
bool ParseWeights(const std::string& text, std::vector<int>& out) {
  out.clear();
  const char* at = text.c_str();
  while (*at != '\0') {
    char* end = nullptr;
    const long w = std::strtol(at, &end, 10);
    if (end == at || w < 0 || w > 1000 || (*end != ',' && *end != '\0')) return false;
    out.push_back(static_cast<int>(w));
    at = *end == ',' ? end + 1 : end;
  }
  return !out.empty() && std::any_of(out.begin(), out.end(), [](int w) { return w > 0; });
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    // Both helpers look at the argument after the option and step i past it only when they accept
    // it, so the loop goes on with the next option. A missing value counts as a bad option.
    auto number = [&](int min, int max, int& out) {
      if (value == nullptr) return false;
      char* end = nullptr;
      const long n = std::strtol(value, &end, 10);
      if (*end != '\0' || n < min || n > max) return false;
      out = static_cast<int>(n);
      ++i;
      return true;
    };
    auto text = [&](std::string& out) {
      if (value == nullptr) return false;
      out = value;
      ++i;
      return true;
    };
    int pid = 0;
    std::string word;
    NodeAddress node;
    bool ok = true;
    if (arg == "--pairs") ok = number(1, 100000, o.pairs);
    else if (arg == "--seconds") ok = number(1, 3600, o.seconds);
    else if (arg == "--hosts") ok = number(1, 64, o.hosts);
    else if (arg == "--nodes") ok = number(1, 64, o.nodes);
    else if (arg == "--bots-per-thread") ok = number(2, 4000, o.botsPerFleet);
    else if (arg == "--ramp-seconds") ok = number(1, 3600, o.rampSeconds);
    else if (arg == "--node-pid") { ok = number(1, 1 << 30, pid); o.runningPids.push_back(pid); }
    else if (arg == "--node") { ok = text(word) && ParseAddress(word, node); o.running.push_back(node); }
    else if (arg == "--weights") ok = text(word) && ParseWeights(word, o.weights);
    else if (arg == "--redis") ok = text(o.redis);
    else if (arg == "--matchd") ok = text(o.matchd);
    else if (arg == "--server-log") ok = text(o.serverLog);
    else if (arg == "--help" || arg == "-h") { Usage(); std::exit(0); }
    else ok = false;
    if (!ok) {
      std::fprintf(stderr, "draymarch-matchload: bad option %s\n", arg.c_str());
      Usage();
      return false;
    }
  }
  // The node count is still 0 unless --nodes was given, so even an explicit --nodes 1 is refused
  // together with --node.
  if (!o.running.empty() && o.nodes > 0) {
    std::fprintf(stderr, "draymarch-matchload: --node loads running nodes, --nodes starts new ones: not both\n");
    return false;
  }
  // Fewer pids than nodes is fine: they belong to the first nodes in order, and main fills the
  // rest with 0, which means that node has no CPU or memory figures.
  if (o.runningPids.size() > o.running.size()) {
    std::fprintf(stderr, "draymarch-matchload: more --node-pid than --node\n");
    return false;
  }
  // Must count nodes the way main does, since main and AssignHomes use the weights by node index.
  const std::size_t nodeCount = o.running.empty() ? static_cast<std::size_t>(std::max(o.nodes, 1)) : o.running.size();
  if (!o.weights.empty() && o.weights.size() != nodeCount) {
    std::fprintf(stderr, "draymarch-matchload: --weights wants one weight per node (%zu)\n", nodeCount);
    return false;
  }
  return true;
}

// Raising the soft limit up to the hard one needs no privilege. The servers inherit the limit
// through fork and exec, so main calls this before it starts them.
void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// Each bot's home node: smooth weighted round-robin, so consecutive bots (who pair with each
// other) sit on different nodes and every node gets its share at every point of the ramp.
std::vector<int> AssignHomes(int bots, const std::vector<int>& weights) {
  std::vector<int> homes(static_cast<std::size_t>(bots));
  std::vector<long> credit(weights.size(), 0);
  long total = 0;
  for (int w : weights) total += w;
  // For each bot, every node earns its weight in credit, and the richest node takes the bot and
  // pays the total, so the credits sum to zero again. Weights {2, 1} run so: credits 2,1 pick node
  // 0 and leave -1,1; then 1,2 pick node 1 and leave 1,-1; then 3,0 pick node 0 and leave 0,0. The
  // pattern 0, 1, 0 then repeats. A tie goes to the lower index.
  for (int b = 0; b < bots; ++b) {
    std::size_t best = 0;
    for (std::size_t n = 0; n < weights.size(); ++n) {
      credit[n] += weights[n];
      if (credit[n] > credit[best]) best = n;
    }
    credit[best] -= total;
    homes[static_cast<std::size_t>(b)] = static_cast<int>(best);
  }
  return homes;
}

// Needs samples in ascending order, in microseconds, and returns milliseconds. It picks one sample
// and does not interpolate: with 10 samples, p = 0.50 takes index 5, the sixth smallest. The
// minimum keeps p = 1 inside the vector, and no samples give 0.
double Percentile(const std::vector<uint32_t>& sorted, double p) {
  if (sorted.empty()) return 0;
  const std::size_t index = std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())));
  return sorted[index] / 1000.0;
}

// "p50 X ms, p99 Y ms" of the samples, sorted in place.
std::string Spread(std::vector<uint32_t>& samples) {
  std::sort(samples.begin(), samples.end());
  char text[96];
  std::snprintf(text, sizeof text, "p50 %.3f ms, p99 %.3f ms", Percentile(samples, 0.50), Percentile(samples, 0.99));
  return text;
}

void Append(std::vector<uint32_t>& to, const std::vector<uint32_t>& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

// Goes through three phases that the fleet threads follow through one atomic: Ramp until the bots
// have settled, Race for the measured time, Done to let the threads return. Exits with 2 for bad
// options, 1 when the servers did not start or the rooms did not all hold, and 0 otherwise.
int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) return 2;
  RaiseOpenFileLimit();
  enet_initialize();
  const int bots = 2 * o.pairs;

  dm::matchload::ServerProcesses servers;
  std::vector<NodeAddress> nodes = o.running;
  std::vector<pid_t> pids = o.runningPids;
  const bool ownServers = nodes.empty();
  const int nodeCount = ownServers ? std::max(o.nodes, 1) : static_cast<int>(nodes.size());
  if (o.weights.empty()) o.weights.assign(static_cast<std::size_t>(nodeCount), 1);
  int hosts = o.hosts;
  if (ownServers) {
    const int mostWeight = *std::max_element(o.weights.begin(), o.weights.end());
    long weightSum = 0;
    for (int w : o.weights) weightSum += w;
    // The bots of the most heavily weighted node, rounded up, decide the host count for all nodes.
    // With 5000 pairs and weights 3,1 that is 10000 * 3 / 4 = 7500 bots, and at 3000 bots a host,
    // rounded up, 3 hosts.
    const long busiest = (static_cast<long>(bots) * mostWeight + weightSum - 1) / weightSum;
    if (hosts == 0) hosts = std::max(1, static_cast<int>((busiest + 2999) / 3000));
    dm::matchload::ServerSetup setup;
    setup.matchd = o.matchd;
    setup.log = o.serverLog;
    setup.nodes = nodeCount;
    setup.hostsPerNode = hosts;
    // Bots move between nodes to find opponents, so each node is given room for all the pairs at
    // once, with 16 to spare.
    setup.maxRooms = o.pairs + 16;
    setup.redis = o.redis;
    std::string error;
    if (!servers.Start(setup, &error)) {
      std::fprintf(stderr, "draymarch-matchload: %s\n", error.c_str());
      return 1;
    }
    for (const auto& started : servers.Nodes()) {
      nodes.push_back({"127.0.0.1", started.port});
      pids.push_back(started.pid);
    }
  }
  // From here on pids and nodes have the same length and order, so one index serves both; a pid of
  // 0 marks a node whose process is not known.
  pids.resize(nodes.size(), 0);

  const std::vector<int> homes = AssignHomes(bots, o.weights);
  // Rounded up, so the last fleet may be smaller: 4000 bots at 1500 a fleet make 3 fleets of 1500,
  // 1500 and 1000.
  const int fleets = (bots + o.botsPerFleet - 1) / o.botsPerFleet;
  std::vector<std::unique_ptr<BotFleet>> fleet;
  for (int f = 0; f < fleets; ++f) {
    FleetOptions fo;
    fo.nodes = nodes;
    fo.firstBot = f * o.botsPerFleet;
    const int count = std::min(o.botsPerFleet, bots - fo.firstBot);
    // A fleet gets its own slice of the homes but the full node list, because a home is an index
    // into that list and a redirect may lead to another node.
    fo.homes.assign(homes.begin() + fo.firstBot, homes.begin() + fo.firstBot + count);
    fleet.push_back(std::make_unique<BotFleet>(fo));
  }
  std::atomic<Phase> phase{Phase::Ramp};
  std::atomic<int> racing{0};
  std::atomic<int> out{0};
  std::vector<std::thread> threads;
  const auto rampStart = std::chrono::steady_clock::now();
  // The fleet pointer is copied into each thread, while the phase and the two counters are shared
  // by reference. They must outlive the threads, which the join below ensures.
  for (auto& f : fleet) threads.emplace_back([&, fp = f.get()] { fp->Run(phase, racing, out); });

  // Until every bot races or is out for good, or nothing has changed for a while (a lone
  // bot whose opponent was lost waits for its ticket to run out).
  int settledBefore = -1;
  auto lastChange = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - rampStart < std::chrono::seconds(o.rampSeconds)) {
    // Bots that race and bots that are out have both finished the ramp, so their sum reaching the
    // number of bots ends it. If the sum stands still for more than 10 s the race starts with the
    // bots there are, and the shortfall shows in the report and the exit code.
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

  // Gives one sample per node in node order. A node without a pid gets an all-zero sample, so the
  // indexes still match.
  auto sampleAll = [&] {
    std::vector<dm::matchload::ProcessSample> samples;
    for (pid_t pid : pids) samples.push_back(pid > 0 ? dm::matchload::SampleProcess(pid) : dm::matchload::ProcessSample{});
    return samples;
  };
  // Taken just before the phase changes, so that the CPU spent on connecting and pairing drops out
  // of the difference. Peak memory is not a difference: it covers the whole life of the process.
  const auto before = sampleAll();
  rusage selfBefore{};
  getrusage(RUSAGE_SELF, &selfBefore);
  const auto raceStart = std::chrono::steady_clock::now();
  phase = Phase::Race;
  std::this_thread::sleep_for(std::chrono::seconds(o.seconds));
  // Rates divide by the time that really passed, since a sleep may last longer than asked.
  const double raceSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - raceStart).count();
  // The closing figures are taken while the bots still race; after Done the fleets wind down, and
  // the rooms held and the server's CPU would no longer describe the race.
  const auto after = sampleAll();
  const int racingAtEnd = racing.load();
  const double load = dm::matchload::LoadAverage();
  phase = Phase::Done;
  // The reports are plain data filled in by the fleet threads, so they may be read only after the
  // join.
  for (auto& t : threads) t.join();
  rusage selfAfter{};
  getrusage(RUSAGE_SELF, &selfAfter);

  std::vector<NodeTally> perNode(nodes.size());
  uint64_t sent = 0, received = 0;
  int lost = 0, refused = 0;
  std::map<std::string, int> reasons;
  std::vector<std::string> losses;
  for (auto& f : fleet) {
    auto& r = f->Report();
    sent += r.crossDataSent;
    received += r.messagesReceived;
    lost += r.lost;
    refused += r.refused;
    for (const auto& [why, n] : r.reasons) reasons[why] += n;
    losses.insert(losses.end(), r.losses.begin(), r.losses.end());
    // The fleets were all given the same node list, so index n means the same node in each report
    // and the tallies can be added up by position.
    for (std::size_t n = 0; n < perNode.size() && n < r.nodes.size(); ++n) {
      NodeTally& to = perNode[n];
      const NodeTally& from = r.nodes[n];
      to.pairings += from.pairings;
      to.crossNode += from.crossNode;
      to.racingAtEnd += from.racingAtEnd;
      to.connectionsLost += from.connectionsLost;
      to.opponentsGone += from.opponentsGone;
      Append(to.latencyUs, from.latencyUs);
      Append(to.pairingUs, from.pairingUs);
      Append(to.crossPairingUs, from.crossPairingUs);
    }
  }
  // User and system time of this process, as seconds. RUSAGE_SELF takes in all the bot threads but
  // not the servers, which are separate processes.
  auto cpu = [](const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  };

  const std::string hostsText = ownServers ? std::to_string(hosts) : std::string("(their own)");
  std::printf("matchload: %d pairs over %zu node%s, hosts per node %s, bot threads %d, ramp %.1f s, race %.1f s\n",
              o.pairs, nodes.size(), nodes.size() == 1 ? "" : "s", hostsText.c_str(), fleets, rampSeconds, raceSeconds);
  NodeTally all;
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    NodeTally& t = perNode[n];
    const long homeBots = std::count(homes.begin(), homes.end(), static_cast<int>(n));
    // Pairings and racing bots are counted per bot, and a room has two, so both are halved: 200
    // bots racing here are 100 rooms held. The number sent from other nodes stays a count of bots.
    std::printf("node %zu %s:%u: bots %ld, pairings %d (%d sent from other nodes), rooms held %d, lost connections %d,"
                " opponents gone %d\n",
                n + 1, nodes[n].host.c_str(), nodes[n].port, homeBots, t.pairings / 2, t.crossNode, t.racingAtEnd / 2,
                t.connectionsLost, t.opponentsGone);
    std::printf("  relay latency %s (%zu samples)", Spread(t.latencyUs).c_str(), t.latencyUs.size());
    if (pids[n] > 0) {
      // The CPU time used in the race over its length: 12 s in a 20 s race are 60%. A server busy
      // on several cores can pass 100%.
      std::printf("; cpu %.1f%% of one core, peak rss %.1f MiB",
                  100.0 * (after[n].cpuSeconds - before[n].cpuSeconds) / raceSeconds, after[n].peakResidentKiB / 1024.0);
    }
    std::printf("\n");
    all.connectionsLost += t.connectionsLost;
    all.opponentsGone += t.opponentsGone;
    Append(all.latencyUs, t.latencyUs);
    Append(all.pairingUs, t.pairingUs);
    Append(all.crossPairingUs, t.crossPairingUs);
  }
  std::printf("all: rooms held %d of %d at the start of the race, %d at its end (bots lost %d, refused %d;"
              " lost connections %d, opponents gone %d)\n",
              racingAtStart / 2, o.pairs, racingAtEnd / 2, lost, refused, all.connectionsLost, all.opponentsGone);
  for (const auto& [why, n] : reasons) std::printf("  %d x %s\n", n, why.c_str());
  constexpr std::size_t kLossLines = 20;
  for (std::size_t i = 0; i < losses.size() && i < kLossLines; ++i) std::printf("  lost: %s\n", losses[i].c_str());
  if (losses.size() > kLossLines) std::printf("  lost: ... and %zu more\n", losses.size() - kLossLines);
  std::printf("messages relayed: %llu (%.0f/s); cross-data sent %llu\n", static_cast<unsigned long long>(received),
              static_cast<double>(received) / raceSeconds, static_cast<unsigned long long>(sent));
  // The lists of the single nodes were sorted by Spread, but joined end to end they are not in
  // order, and both the percentiles and the maximum taken from the back need that.
  std::sort(all.latencyUs.begin(), all.latencyUs.end());
  std::printf("relay latency: p50 %.3f ms, p99 %.3f ms, max %.3f ms (%zu samples)\n", Percentile(all.latencyUs, 0.50),
              Percentile(all.latencyUs, 0.99), all.latencyUs.empty() ? 0.0 : all.latencyUs.back() / 1000.0,
              all.latencyUs.size());
  // From a bot's first quick match to its room, waiting for an opponent included.
  std::printf("quick match to room: same node %s (%zu bots)", Spread(all.pairingUs).c_str(), all.pairingUs.size());
  if (nodes.size() > 1) {
    std::printf("; sent on from another node %s (%zu bots)", Spread(all.crossPairingUs).c_str(), all.crossPairingUs.size());
  }
  std::printf("\n");
  double serverCpu = 0;
  long serverPeak = 0;
  for (std::size_t n = 0; n < pids.size(); ++n) {
    // Nodes without a known process add nothing, and if no node has one the server line below is
    // left out. The peaks of the nodes may fall at different moments, so their sum can be higher
    // than the memory in use at any one time.
    if (pids[n] <= 0) continue;
    serverCpu += after[n].cpuSeconds - before[n].cpuSeconds;
    serverPeak += after[n].peakResidentKiB;
  }
  if (serverCpu > 0 || serverPeak > 0) {
    std::printf("server cpu: %.1f%% of one core; peak rss %.1f MiB (all nodes)\n", 100.0 * serverCpu / raceSeconds,
                serverPeak / 1024.0);
  }
  // The second usage reading comes after the join, so this share also holds what the fleets spent
  // on winding down.
  std::printf("harness cpu: %.1f%% of one core; load average %.2f\n", 100.0 * (cpu(selfAfter) - cpu(selfBefore)) / raceSeconds,
              load);
  servers.Stop();
  // The run succeeds only if all bots were racing at the end and at least one cross-data text
  // arrived; a single lost bot makes the exit code 1, which lets a script judge the run without
  // reading the text.
  const bool held = racingAtEnd == bots && !all.latencyUs.empty();
  return held ? 0 : 1;
}
