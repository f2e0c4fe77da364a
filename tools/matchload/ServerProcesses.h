#pragma once
// The servers a load run starts for itself: one draymarch-matchd, or a cluster of nodes
// sharing one queue in a redis-server (started too unless one is named). Every process is
// its own child; Stop() ends them all, and so does the destructor.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dm::matchload {

struct StartedNode {
  pid_t pid = 0;
  uint16_t port = 0;  // its first port, where players come
};

struct ServerSetup {
  std::string matchd;          // the server executable
  std::string log = "/dev/null";  // where the servers' logs go (appended)
  int nodes = 1;               // more than one: a cluster
  int hostsPerNode = 1;
  int maxRooms = 10000;        // per node
  std::string redis;           // HOST:PORT of a running Redis; empty: start one (cluster only)
};

class ServerProcesses {
 public:
  ~ServerProcesses();
  // Starts everything and waits until each node answers; false with `error` set (whatever
  // did start is stopped again).
  bool Start(const ServerSetup& setup, std::string* error);
  void Stop();
  const std::vector<StartedNode>& Nodes() const { return nodes_; }

 private:
  pid_t redisPid_ = 0;
  std::vector<StartedNode> nodes_;
};

// A free TCP port on loopback, as the kernel picks one; 0 when none was found.
uint16_t FreeTcpPort();

// `count` consecutive free UDP ports on loopback; 0 when none were found.
uint16_t FreeUdpPorts(int count);

}  // namespace dm::matchload
