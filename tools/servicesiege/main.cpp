// draymarch-services-siege [SERVER-BINARY]: starts the services server on a free loopback
// port with a scratch database and runs hostile clients against it, one case after the
// other, printing figures: the server's memory under a 1 GB chunked body and a header
// flood, health probes answered while 64 slow clients hang on, the deeply nested line,
// kept-alive answer times, an analytics flood and a second server on the same port.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RawHttpClient.h"
#include "ServicesProcess.h"

namespace {

using dm::testing::RawHttpClient;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

using Server = dm::test::ServicesProcess;

// Starts the server on loopback with `extra` options.
Server Start(const std::string& binary, const std::string& db, const std::vector<std::string>& extra,
             std::string* firstLine = nullptr) {
  std::vector<std::string> args = {"--db", db, "--host", "127.0.0.1"};
  args.insert(args.end(), extra.begin(), extra.end());
  Server s = dm::test::StartServicesProcess(binary, args);
  if (firstLine != nullptr) *firstLine = s.firstLine;
  return s;
}

void Stop(Server& s) { dm::test::StopServicesProcess(s); }

// "VmRSS" or "VmHWM" of the server, in MiB.
double MemoryMiB(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::string(field).size() + 1) / 1024.0;
  }
  return -1;
}

bool Healthy(int port, double* ms = nullptr) {
  const auto start = Clock::now();
  RawHttpClient probe(port);
  probe.Send("GET /health HTTP/1.1\r\n\r\n");
  const bool ok = RawHttpClient::Body(probe.ReadResponse(3.0)) == "ok";
  if (ms != nullptr) *ms = Seconds(start) * 1000;
  return ok;
}

void NestedLine(const Server& s) {
  const std::string line = "{\"a\":" + std::string(80000, '[') + std::string(80000, ']') + "}\n";
  RawHttpClient c(s.port);
  c.Send("POST /analytics?uuid=0123456789AB HTTP/1.1\r\nContent-Length: " + std::to_string(line.size()) + "\r\n\r\n" + line);
  const std::string answer = c.ReadResponse();
  std::printf("nested line: %zu KB, depth 80000 -> %d \"%s\"; server alive: %s\n", line.size() / 1024,
              RawHttpClient::Status(answer), RawHttpClient::Body(answer).c_str(), Healthy(s.port) ? "yes" : "no");
}

void ChunkedGigabyte(const Server& s) {
  RawHttpClient c(s.port);
  c.Send("POST /analytics?uuid=0123456789AB HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n");
  const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
  size_t sent = 0;
  while (sent < (1u << 30) && c.Send(chunk)) sent += chunk.size();
  const int status = RawHttpClient::Status(c.ReadResponse());
  std::printf("chunked 1 GB body: refused with %d after %.2f MB sent; server RSS %.1f MiB (peak %.1f MiB)\n", status,
              sent / 1048576.0, MemoryMiB(s.pid, "VmRSS"), MemoryMiB(s.pid, "VmHWM"));
}

void HeaderFlood(const Server& s) {
  const auto start = Clock::now();
  size_t sent = 0;
  int connections = 0;
  int refused = 0;
  // One connection after the other for 6 s, each streaming 4 KB header lines.
  while (Seconds(start) < 6.0) {
    RawHttpClient c(s.port);
    ++connections;
    c.Send("GET /health HTTP/1.1\r\n");
    const std::string line = "X-Flood: " + std::string(4096, 'f') + "\r\n";
    while (Seconds(start) < 6.0 && c.Send(line)) sent += line.size();
    refused += RawHttpClient::Status(c.ReadResponse(1.0)) == 431 ? 1 : 0;
  }
  std::printf("header flood for 6 s: %d connections, %d refused with 431, %.1f MB sent; server RSS %.1f MiB (peak %.1f MiB)\n",
              connections, refused, sent / 1048576.0, MemoryMiB(s.pid, "VmRSS"), MemoryMiB(s.pid, "VmHWM"));
}

void SlowClients(const Server& s) {
  std::vector<std::unique_ptr<RawHttpClient>> slow;
  for (int i = 0; i < 64; ++i) slow.push_back(std::make_unique<RawHttpClient>(s.port));
  const auto start = Clock::now();
  int answered = 0;
  int probes = 0;
  double worst = 0;
  // One header byte every 3 s from each slow client; a probe every second for 12 s.
  for (int second = 0; second < 12; ++second) {
    if (second % 3 == 0) {
      for (auto& c : slow) c->Send("G");
    }
    double ms = 0;
    ++probes;
    answered += Healthy(s.port, &ms) ? 1 : 0;
    worst = std::max(worst, ms);
    std::this_thread::sleep_until(start + std::chrono::seconds(second + 1));
  }
  int timedOut = 0;
  for (auto& c : slow) timedOut += RawHttpClient::Status(c->ReadResponse(0.2)) == 408 ? 1 : 0;
  std::printf("64 slow clients (a byte every 3 s): %d of %d health probes answered (slowest %.1f ms); "
              "%d slow requests ended with 408 at their deadline\n",
              answered, probes, worst, timedOut);
}

void KeptAlive(const Server& s) {
  RawHttpClient c(s.port);
  const auto start = Clock::now();
  int ok = 0;
  for (int i = 0; i < 200; ++i) {
    c.Send("GET /health HTTP/1.1\r\n\r\n");
    ok += RawHttpClient::Body(c.ReadResponse()) == "ok" ? 1 : 0;
  }
  std::printf("kept-alive connection: %d of 200 answers, %.3f ms each\n", ok, Seconds(start) * 1000 / 200);
}

void AnalyticsFlood(const Server& s) {
  std::string batch;
  for (int i = 0; i < 1000; ++i) batch += "{\"name\":\"StageEnter\",\"params\":{\"StageNo\":\"" + std::to_string(i) + "\"}}\n";
  struct Counts {
    long taken = 0, later = 0, other = 0;
  };
  std::vector<Counts> counts(8);
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      char uuid[13];
      std::snprintf(uuid, sizeof uuid, "%012X", 0xA0000 + t);
      RawHttpClient c(s.port);
      while (Seconds(start) < 10.0) {
        if (!c.connected()) break;
        c.Send(std::string("POST /analytics?uuid=") + uuid + " HTTP/1.1\r\nContent-Length: " + std::to_string(batch.size()) +
               "\r\n\r\n" + batch);
        const std::string answer = c.ReadResponse();
        const int status = RawHttpClient::Status(answer);
        if (status == 200) counts[t].taken += std::atol(RawHttpClient::Body(answer).c_str());
        else if (status == 429 || status == 503) ++counts[t].later;
        else ++counts[t].other;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  Counts all;
  for (const Counts& c : counts) {
    all.taken += c.taken;
    all.later += c.later;
    all.other += c.other;
  }
  std::printf("analytics flood, 8 clients for 10 s: %ld events stored, %ld batches told to retry later, %ld other\n",
              all.taken, all.later, all.other);
}

void SecondServer(const std::string& binary, const std::string& db, const Server& s) {
  std::string line;
  Server second = Start(binary, db + "-second", {"--port", std::to_string(s.port)}, &line);
  int status = 0;
  ::waitpid(second.pid, &status, 0);
  std::printf("second server on port %d: exit %d, \"%s\"\n", s.port, WIFEXITED(status) ? WEXITSTATUS(status) : -1,
              line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string binary = argc > 1 ? argv[1] : DM_SERVICES_BIN;
  char dir[] = "/tmp/draymarch-siege-XXXXXX";
  if (::mkdtemp(dir) == nullptr) return 1;
  const std::string db = std::string(dir) + "/services.db";
  ::signal(SIGPIPE, SIG_IGN);

  Server s = Start(binary, db, {"--port", "0", "--per-address", "100"});
  if (s.port == 0) {
    std::fprintf(stderr, "siege: the server did not start\n");
    return 1;
  }
  std::printf("server pid %d on port %d; RSS at start %.1f MiB\n", s.pid, s.port, MemoryMiB(s.pid, "VmRSS"));
  NestedLine(s);
  ChunkedGigabyte(s);
  HeaderFlood(s);
  SlowClients(s);
  KeptAlive(s);
  AnalyticsFlood(s);
  SecondServer(binary, db, s);
  std::printf("server RSS at the end %.1f MiB (peak %.1f MiB); alive: %s\n", MemoryMiB(s.pid, "VmRSS"),
              MemoryMiB(s.pid, "VmHWM"), Healthy(s.port) ? "yes" : "no");
  Stop(s);
  std::system((std::string("rm -rf ") + dir).c_str());
  return 0;
}
