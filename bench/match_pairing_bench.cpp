// How long pairing takes: from the newcomer's quick match to both players in their room,
// the opponent already waiting. One server process alone, two players on the same node of
// a cluster (one Redis call), and the newcomer on another node than the waiting player
// (the Redis call, a redirect to the far node, a new connection and hello there, and the
// claim of the held ticket). The servers are draymarch-matchd processes on loopback, as
// deployed; connecting and the opponent's own quick match are outside the measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ServerProcesses.h"
#include "match/client/MatchClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using dm::match::EventType;

constexpr auto kPatience = std::chrono::seconds(10);

struct Player {
  Player(uint16_t port, const std::string& name) {
    dm::match::ClientOptions options;
    options.port = port;
    options.playerId = "id-" + name;
    options.displayName = name;
    client = std::make_unique<dm::match::MatchClient>(options);
  }
  // Services the client; true once it produced an event of `type`.
  bool Saw(EventType type) {
    client->Service();
    for (const dm::match::Event& e : client->TakeEvents()) seen |= 1u << static_cast<unsigned>(e.type);
    return (seen & (1u << static_cast<unsigned>(type))) != 0;
  }
  std::unique_ptr<dm::match::MatchClient> client;
  unsigned seen = 0;
};

// Pumps (without sleeping, so the figure has no polling step) until `done` or the patience
// runs out.
template <typename Done>
bool Spin(Done done) {
  const auto until = Clock::now() + kPatience;
  while (Clock::now() < until) {
    if (done()) return true;
  }
  return false;
}

// Servers for the whole run: one process alone, and a cluster of two nodes.
struct Servers {
  dm::matchload::ServerProcesses single, cluster;
  bool up = false;
  Servers() {
    dm::matchload::ServerSetup setup;
    setup.matchd = DM_MATCHD_BIN;
    std::string error;
    up = single.Start(setup, &error);
    setup.nodes = 2;
    up = up && cluster.Start(setup, &error);
    if (!up) std::fprintf(stderr, "match_pairing_bench: %s\n", error.c_str());
  }
};

Servers& TheServers() {
  static Servers servers;
  return servers;
}

void MeasurePairing(benchmark::State& state, bool clustered, int waitingNode, int newcomerNode) {
  Servers& servers = TheServers();
  if (!servers.up) {
    state.SkipWithError("servers did not start");
    return;
  }
  const auto& nodes = clustered ? servers.cluster.Nodes() : servers.single.Nodes();
  std::vector<double> samplesMs;
  int round = 0;
  for (auto _ : state) {
    ++round;
    Player waiting(nodes[static_cast<std::size_t>(waitingNode)].port, "W" + std::to_string(round));
    Player newcomer(nodes[static_cast<std::size_t>(newcomerNode)].port, "N" + std::to_string(round));
    waiting.client->QuickMatch(1, 1, 1);
    newcomer.client->Connect();
    const bool ready = Spin([&] {
      const bool queued = waiting.Saw(EventType::RoomSetupProgress);
      return newcomer.Saw(EventType::ServerConnected) && queued;
    });
    if (!ready) {
      state.SkipWithError("players could not connect");
      return;
    }
    const auto start = Clock::now();
    newcomer.client->QuickMatch(1, 1, 1);
    const bool paired = Spin([&] {
      const bool one = waiting.Saw(EventType::RoomConnected);
      return newcomer.Saw(EventType::RoomConnected) && one;
    });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!paired) {
      state.SkipWithError("no room");
      return;
    }
    state.SetIterationTime(seconds);
    samplesMs.push_back(seconds * 1000.0);
  }
  std::sort(samplesMs.begin(), samplesMs.end());
  auto at = [&](double p) {
    return samplesMs.empty() ? 0.0 : samplesMs[std::min(samplesMs.size() - 1, static_cast<std::size_t>(p * samplesMs.size()))];
  };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p90_ms"] = at(0.90);
  state.counters["max_ms"] = samplesMs.empty() ? 0.0 : samplesMs.back();
}

void BM_PairOneProcess(benchmark::State& state) { MeasurePairing(state, false, 0, 0); }
void BM_PairSameNode(benchmark::State& state) { MeasurePairing(state, true, 0, 0); }
void BM_PairAcrossNodes(benchmark::State& state) { MeasurePairing(state, true, 0, 1); }

BENCHMARK(BM_PairOneProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PairSameNode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PairAcrossNodes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
