// draymarch-services-load [--clients N] [--seconds S] [--sqlite-only]
//
// Starts the services server as its own process (on SQLite; then two processes sharing one
// throw-away PostgreSQL database, the clients spread over both), and
// drives it with N concurrent clients, each an account of its own, for S seconds:
// 40 % save uploads, 25 % board submits, 25 % board reads, 10 % reward-code requests.
// Prints requests/s and latency percentiles per run, then checks that nothing was lost or
// paid twice: every account's save in use has the highest count its client uploaded, no
// install was paid the shared reward code twice, and the code, good for half the clients,
// paid exactly as many installs as it has uses.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "ScratchPostgres.h"
#include "ServicesProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

using Server = dm::test::ServicesProcess;

Server Start(const std::vector<std::string>& options) {
  std::vector<std::string> args = {"--host", "127.0.0.1", "--port", "0"};
  args.insert(args.end(), options.begin(), options.end());
  Server s = dm::test::StartServicesProcess(DM_SERVICES_BIN, args);
  if (s.port == 0) std::fprintf(stderr, "the server did not start: %s\n", s.firstLine.c_str());
  return s;
}

void Stop(Server& s) { dm::test::StopServicesProcess(s); }

// One of the server's own administration commands (adding a reward code), waited for.
int Admin(const std::vector<std::string>& options) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<std::string> args = {DM_SERVICES_BIN};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(DM_SERVICES_BIN, argv.data());
    std::_Exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// The shared code is good for half the clients: the rest must be refused.
int CodeUses(int clients) { return std::max(1, clients / 2); }

struct ClientResult {
  std::vector<double> latenciesMs;
  int failures = 0;
  std::int64_t highestUpload = 0;
  std::int64_t goldPaid = 0;
  bool askedForCode = false;
  std::string token;
};

std::string Hex(std::mt19937_64& bits, size_t length) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  while (out.size() < length) out += kHex[bits() & 15];
  return out;
}

void Client(int index, const std::vector<int>& ports, double seconds, ClientResult& out) {
  httplib::Client http("127.0.0.1", ports[static_cast<size_t>(index) % ports.size()]);
  http.set_keep_alive(true);
  http.set_read_timeout(10, 0);
  std::mt19937_64 bits(static_cast<std::uint64_t>(index) * 7919 + 1);
  const std::string uuid = Hex(bits, 12);
  auto made = http.Post(("/account?name=load" + std::to_string(index)).c_str());
  if (!made || made->status != 200) {
    ++out.failures;
    return;
  }
  out.token = nlohmann::json::parse(made->body).value("token", "");
  const httplib::Headers auth = {{"Authorization", "Bearer " + out.token}};
  std::int64_t saveCount = 0;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    const int pick = static_cast<int>(bits() % 100);
    const auto start = Clock::now();
    httplib::Result r = [&]() {
      if (pick < 40) {
        ++saveCount;
        const std::string record = "{\"saveCount\":" + std::to_string(saveCount) + ",\"gold\":" +
                                   std::to_string(saveCount * 10) + ",\"stages\":\"" + std::string(600, 'x') + "\"}";
        auto answer = http.Post(("/save?count=" + std::to_string(saveCount)).c_str(), auth, record, "application/json");
        if (answer && answer->status == 200) out.highestUpload = saveCount;
        return answer;
      }
      if (pick < 65) {
        return http.Post(
            ("/leaderboard?board=leaderboard_stage_star_rank&score=" + std::to_string(bits() % 100000)).c_str(), auth,
            "", "text/plain");
      }
      if (pick < 90) return http.Get("/leaderboard?board=leaderboard_stage_star_rank&top=10", auth);
      const std::string request = Hex(bits, 16);
      out.askedForCode = true;
      auto answer = http.Post(("/reward?catalogue=1001&uuid=" + uuid + "&request=" + request + "&code=LOADTEST").c_str());
      if (answer && answer->status == 200) {
        out.goldPaid += std::atoll(answer->body.c_str());
        http.Post(("/reward/confirm?uuid=" + uuid + "&request=" + request).c_str());
      }
      return answer;
    }();
    out.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!r || r->status != 200) ++out.failures;
  }
}

bool Workload(const char* title, const std::vector<int>& ports, int clients, double seconds) {
  std::vector<ClientResult> results(static_cast<size_t>(clients));
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int i = 0; i < clients; ++i) threads.emplace_back(Client, i, std::cref(ports), seconds, std::ref(results[i]));
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  int failures = 0;
  for (const auto& r : results) {
    all.insert(all.end(), r.latenciesMs.begin(), r.latenciesMs.end());
    failures += r.failures;
  }
  std::sort(all.begin(), all.end());
  const auto at = [&](double q) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(q * all.size()))]; };
  std::printf("%s: %d clients, %zu requests in %.1f s: %.0f requests/s, p50 %.2f ms, p99 %.2f ms, max %.2f ms, "
              "%d failed\n",
              title, clients, all.size(), elapsed, all.size() / elapsed, at(0.5), at(0.99), all.empty() ? 0 : all.back(),
              failures);

  // Nothing lost, nothing paid twice.
  int lost = 0, paidWrong = 0;
  httplib::Client check("127.0.0.1", ports[0]);
  for (const auto& r : results) {
    if (r.token.empty()) continue;
    auto saved = check.Get("/save", {{"Authorization", "Bearer " + r.token}});
    const std::int64_t count = saved && saved->status == 200 ? std::atoll(saved->get_header_value("X-Save-Count").c_str()) : 0;
    if (count != r.highestUpload) ++lost;
    if (r.goldPaid > 5) ++paidWrong;
  }
  int paidInstalls = 0;
  int asked = 0;
  for (const auto& r : results) {
    paidInstalls += r.goldPaid > 0 ? 1 : 0;
    asked += r.askedForCode ? 1 : 0;
  }
  const int uses = std::min(CodeUses(clients), asked);
  std::printf("%s: saves not at their highest count: %d; installs paid the code more than once: %d; "
              "installs paid: %d of the %d uses they could take\n",
              title, lost, paidWrong, paidInstalls, uses);
  return failures == 0 && lost == 0 && paidWrong == 0 && paidInstalls == uses;
}

}  // namespace

int main(int argc, char** argv) {
  int clients = 200;
  double seconds = 10;
  bool sqliteOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--clients" && i + 1 < argc) {
      clients = std::max(1, std::min(1000, std::atoi(argv[++i])));
    } else if (a == "--seconds" && i + 1 < argc) {
      seconds = std::max(1.0, std::min(120.0, std::atof(argv[++i])));
    } else if (a == "--sqlite-only") {
      sqliteOnly = true;
    } else {
      std::fprintf(stderr, "usage: draymarch-services-load [--clients N] [--seconds S] [--sqlite-only]\n");
      return 2;
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  char pattern[] = "/tmp/draymarch-load-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const std::string dir = pattern;
  const std::vector<std::string> open = {"--account-rate", "0", "--address-rate", "0", "--per-address",
                                         std::to_string(clients + 16)};
  bool ok = true;
  {
    const std::string db = dir + "/services.db";
    Admin({"--db", db, "--add-code", "LOADTEST", "5", std::to_string(CodeUses(clients))});
    std::vector<std::string> options = {"--db", db};
    options.insert(options.end(), open.begin(), open.end());
    Server s = Start(options);
    if (s.port > 0) ok = Workload("SQLite", {s.port}, clients, seconds) && ok;
    Stop(s);
  }
  if (!sqliteOnly) {
    dm::testing::ScratchPostgres pg;
    if (!pg.running()) {
      std::printf("PostgreSQL: skipped (%s)\n", pg.problem().c_str());
    } else {
      const std::string url = pg.NewDatabase();
      Admin({"--db", url, "--add-code", "LOADTEST", "5", std::to_string(CodeUses(clients))});
      std::vector<std::string> options = {"--db", url};
      options.insert(options.end(), open.begin(), open.end());
      Server a = Start(options);
      Server b = Start(options);
      if (a.port > 0 && b.port > 0) ok = Workload("PostgreSQL, two servers", {a.port, b.port}, clients, seconds) && ok;
      Stop(a);
      Stop(b);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return ok ? 0 : 1;
}
