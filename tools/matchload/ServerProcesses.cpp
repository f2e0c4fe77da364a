/*
 * Starts server processes on loopback, waits until they answer and ends them again. Start finds
 * free ports, forks a redis-server when a cluster has none named, then brings the nodes up one at
 * a time, each probed with a real ENet connection before the next is forked. The process ids it
 * records are what Stop signals and reaps, so a failed start, an explicit stop and the destructor
 * share one path.
 */
#include "ServerProcesses.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace dm::matchload {
namespace {

using Clock = std::chrono::steady_clock;

// Its output goes to `log`; the child never returns.
[[noreturn]] void Exec(const std::string& log, const std::vector<std::string>& args) {
  // Append mode lets the servers, which each open the log themselves, write to one file without
  // overwriting each other.
  int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (out < 0) out = open("/dev/null", O_WRONLY);
  dup2(out, STDOUT_FILENO);
  dup2(out, STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  std::perror("draymarch-matchload: cannot start a server");
  // _exit skips the exit handlers and stdio buffers copied from the parent by fork, which would
  // otherwise run or be flushed twice.
  _exit(127);
}

pid_t Spawn(const std::string& log, const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) Exec(log, args);
  return pid;
}

// A true result also reaps the child. Its pid means nothing afterwards, and asking again for the
// same child gives false.
bool Exited(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

void End(pid_t pid) {
  // Zero stands for no process, and a failed fork leaves -1; kill would take these as a process
  // group or as all processes it may signal.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 500; ++i) {  // up to 5 s for the rooms to close
    if (Exited(pid)) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}


bool TcpAnswers(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  const bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return up;
}

// An ENet connection to the node's first port is accepted.
bool NodeAnswers(uint16_t port, int timeoutMs) {
  ENetHost* probe = enet_host_create(nullptr, 1, 1, 0, 0);
  if (probe == nullptr) return false;
  ENetAddress where{};
  enet_address_set_host_ip(&where, "127.0.0.1");
  where.port = port;
  enet_host_connect(probe, &where, 1, 0);
  bool up = false;
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  ENetEvent event;
  while (!up && Clock::now() < until) {
    // Servicing the host is what sends the connect request and takes in the reply. Waiting at most
    // 20 ms a time keeps the deadline checked.
    if (enet_host_service(probe, &event, 20) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) up = true;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
  }
  enet_host_destroy(probe);  // the node drops the silent probe by itself
  return up;
}

}  // namespace

uint16_t FreeTcpPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  uint16_t port = 0;
  // The port is left at 0, which asks the kernel to choose one; getsockname then reads the choice
  // back.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

uint16_t FreeUdpPorts(int count) {
  // The kernel picks the first port and the ones after it are tried by binding them. For three
  // ports from 40000 it tries 40001 and 40002; if one is taken, the search starts over from a new
  // first port.
  for (int attempt = 0; attempt < 50; ++attempt) {
    ENetAddress any{};
    enet_address_set_host_ip(&any, "127.0.0.1");
    ENetHost* probe = enet_host_create(&any, 1, 1, 0, 0);
    if (probe == nullptr) continue;
    ENetAddress bound{};
    enet_socket_get_address(probe->socket, &bound);
    enet_host_destroy(probe);
    // Added as int, so a range past the last port is refused before the cast below could wrap:
    // 65534 with a count of 3 would reach 65536.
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

ServerProcesses::~ServerProcesses() { Stop(); }

bool ServerProcesses::Start(const ServerSetup& setup, std::string* error) {
  auto fail = [&](const std::string& why) {
    *error = why;
    Stop();
    return false;
  };
  std::string redis = setup.redis;
  if (setup.nodes > 1 && redis.empty()) {
    const uint16_t port = FreeTcpPort();
    if (port == 0) return fail("no free port for redis-server");
    redisPid_ = Spawn(setup.log, {"redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "",
                                  "--appendonly", "no", "--loglevel", "warning"});
    bool up = false;
    // A child that ends early, for instance because execvp found no program, cuts the wait short.
    for (int i = 0; i < 200 && !up && !Exited(redisPid_); ++i) {  // up to 4 s
      up = TcpAnswers(port);
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!up) {
      redisPid_ = 0;
      return fail("redis-server did not come up (is it installed?)");
    }
    redis = "127.0.0.1:" + std::to_string(port);
  }
  for (int n = 0; n < setup.nodes; ++n) {
    // Nodes bind one after another, so a range picked here is not taken by an earlier one.
    const uint16_t port = FreeUdpPorts(setup.hostsPerNode);
    if (port == 0) return fail("no free ports for node " + std::to_string(n + 1));
    std::vector<std::string> args = {setup.matchd, "--bind", "127.0.0.1", "--port", std::to_string(port),
                                     "--hosts", std::to_string(setup.hostsPerNode), "--max-rooms",
                                     std::to_string(setup.maxRooms)};
    if (setup.nodes > 1) {
      for (const std::string& a : {std::string("--redis"), redis, std::string("--advertise"),
                                   "127.0.0.1:" + std::to_string(port)}) {
        args.push_back(a);
      }
    }
    const pid_t pid = Spawn(setup.log, args);
    // Recorded before the probe, so that Stop, called by fail, also ends a node that runs but
    // never answered.
    nodes_.push_back({pid, port});
    if (pid < 0 || !NodeAnswers(port, 5000)) return fail("node " + std::to_string(n + 1) + " did not come up");
  }
  return true;
}

void ServerProcesses::Stop() {
  // The nodes end first, while the Redis they share is still up. Clearing the list and the pid
  // makes a second call do nothing, as when the destructor follows an explicit Stop.
  for (const StartedNode& node : nodes_) End(node.pid);
  nodes_.clear();
  End(redisPid_);
  redisPid_ = 0;
}

}  // namespace dm::matchload
