// The services server run as a process of its own, for the tools that measure it from the
// outside (draymarch-services-siege, draymarch-services-load).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace dm::test {

struct ServicesProcess {
  pid_t pid = -1;
  int port = 0;           // 0 when the server did not start
  std::string firstLine;  // its "listening on HOST:PORT (...)" line, or its last line when it did not start
};

// Starts `binary` with `args` and reads its port from its first log line. The rest of its
// log is not needed: the pipe is kept drained so the server never blocks on it.
inline ServicesProcess StartServicesProcess(const std::string& binary, std::vector<std::string> args) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  args.insert(args.begin(), binary);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], 2);
    ::close(pipeFds[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    std::_Exit(127);
  }
  ::close(pipeFds[1]);
  ServicesProcess s;
  s.pid = pid;
  // Lines before "listening on" (records moved at start-up) are skipped; a server that
  // cannot start says why on its last line before it exits.
  char c = 0;
  for (std::string line;;) {
    const bool more = ::read(pipeFds[0], &c, 1) == 1;
    if (more && c != '\n') {
      line += c;
      continue;
    }
    if (!line.empty()) s.firstLine = line;
    if (!more || line.find("listening on") != std::string::npos) break;
    line.clear();
  }
  std::thread([fd = pipeFds[0]] {
    char buffer[4096];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
  }).detach();
  const size_t colon = s.firstLine.rfind(':', s.firstLine.find(" ("));
  if (s.firstLine.find("listening on") != std::string::npos && colon != std::string::npos) {
    s.port = std::atoi(s.firstLine.c_str() + colon + 1);
  }
  return s;
}

// Asks the server to stop (SIGTERM) and waits for it.
inline void StopServicesProcess(ServicesProcess& s) {
  if (s.pid <= 0) return;
  ::kill(s.pid, SIGTERM);
  int status = 0;
  ::waitpid(s.pid, &status, 0);
  s.pid = -1;
}

}  // namespace dm::test
