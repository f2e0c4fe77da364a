#pragma once
// Helpers for the cluster tests: a throwaway redis-server and draymarch-matchd nodes as real
// processes on free loopback ports. Each child dies with the test process (even when it
// crashes), and a destructor kills and reaps whatever still runs, so a failing test leaves
// nothing behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ServerProcesses.h"

namespace dm::match::test {

// In the child after fork: dies when the test process does.
inline void DieWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);  // the parent was gone before the line above
}

inline void KillAndReap(pid_t& pid, int signal) {
  if (pid <= 0) return;
  kill(pid, signal);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// A throwaway redis-server on a free loopback port, nothing written to disk.
class RedisProcess {
 public:
  RedisProcess() = default;
  RedisProcess(const RedisProcess&) = delete;
  RedisProcess& operator=(const RedisProcess&) = delete;
  ~RedisProcess() { KillAndReap(pid_, SIGTERM); }

  bool Start() {
    port_ = matchload::FreeTcpPort();
    const std::string port = std::to_string(port_);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      DieWithParent(parent);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      execlp("redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
             "--appendonly", "no", "--loglevel", "warning", static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 200 && pid_ > 0; ++i) {  // up to 4 s
      redisContext* c = redisConnect("127.0.0.1", port_);
      const bool up = c != nullptr && c->err == 0;
      if (c != nullptr) redisFree(c);
      if (up) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  uint16_t Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  uint16_t port_ = 0;
};

// One draymarch-matchd node of a cluster as its own process, its log in a file.
class NodeProcess {
 public:
  NodeProcess() = default;
  NodeProcess(const NodeProcess&) = delete;
  NodeProcess& operator=(const NodeProcess&) = delete;
  ~NodeProcess() {
    KillAndReap(pid_, SIGKILL);
    if (!logPath_.empty()) std::remove(logPath_.c_str());
  }

  // Starts the node and waits until it listens; a port taken meanwhile is tried again.
  bool Start(const std::string& matchd, const std::string& redis, int ticketTtlSeconds, const std::string& name) {
    logPath_ = ::testing::TempDir() + "matchd-" + name + "-" + std::to_string(getpid()) + ".log";
    for (int attempt = 0; attempt < 3; ++attempt) {
      port_ = matchload::FreeUdpPorts(1);
      const std::string port = std::to_string(port_), advertise = "127.0.0.1:" + port,
                        ttl = std::to_string(ticketTtlSeconds);
      const pid_t parent = getpid();
      pid_ = fork();
      if (pid_ == 0) {
        DieWithParent(parent);
        if (std::freopen(logPath_.c_str(), "w", stderr) == nullptr) _exit(126);
        execl(matchd.c_str(), matchd.c_str(), "--bind", "127.0.0.1", "--port", port.c_str(), "--hosts", "1",
              "--redis", redis.c_str(), "--advertise", advertise.c_str(), "--ticket-ttl", ttl.c_str(), "--stats", "1",
              static_cast<char*>(nullptr));
        _exit(127);
      }
      for (int i = 0; i < 250; ++i) {  // up to 5 s
        if (Log().find("match server listening on") != std::string::npos) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      KillAndReap(pid_, SIGKILL);
    }
    return false;
  }
  // As a crash: no room is closed, nobody is told.
  void Kill() { KillAndReap(pid_, SIGKILL); }
  uint16_t Port() const { return port_; }
  std::string Log() const {
    std::ifstream file(logPath_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  pid_t pid_ = -1;
  uint16_t port_ = 0;
  std::string logPath_;
};

// One Redis command's answer as a number: an integer, or how many elements a list has; -1
// when it failed.
inline long long RedisNumber(uint16_t port, const std::string& command) {
  redisContext* r = redisConnect("127.0.0.1", port);
  long long value = -1;
  if (r != nullptr && r->err == 0) {
    auto* reply = static_cast<redisReply*>(redisCommand(r, command.c_str()));
    if (reply != nullptr && reply->type == REDIS_REPLY_INTEGER) value = reply->integer;
    if (reply != nullptr && reply->type == REDIS_REPLY_ARRAY) value = static_cast<long long>(reply->elements);
    if (reply != nullptr) freeReplyObject(reply);
  }
  if (r != nullptr) redisFree(r);
  return value;
}

}  // namespace dm::match::test
