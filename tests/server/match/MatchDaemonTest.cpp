// draymarch-matchd as players meet it: started with its options, it pairs two players,
// and SIGTERM closes their room cleanly, tells them, and ends the process with status 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "server/match/MatchTestKit.h"

namespace dm::match {
namespace {

using test::Player;
using test::PumpUntil;

// A port nobody listens on right now, with the one above it free too.
uint16_t FreePortPair() {
  enet_initialize();
  for (int attempt = 0; attempt < 20; ++attempt) {
    ENetAddress any{};
    enet_address_set_host_ip(&any, "127.0.0.1");
    ENetHost* first = enet_host_create(&any, 1, 1, 0, 0);
    if (first == nullptr) continue;
    ENetAddress bound{};
    enet_socket_get_address(first->socket, &bound);
    ENetAddress next = bound;
    ++next.port;
    ENetHost* second = bound.port < 65535 ? enet_host_create(&next, 1, 1, 0, 0) : nullptr;
    enet_host_destroy(first);
    if (second != nullptr) {
      enet_host_destroy(second);
      return bound.port;
    }
  }
  return 0;
}

TEST(MatchDaemon, SigtermClosesRoomsCleanlyAndExits) {
  const uint16_t port = FreePortPair();
  ASSERT_NE(port, 0);
  const std::string logPath = ::testing::TempDir() + "matchd-" + std::to_string(getpid()) + ".log";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::freopen(logPath.c_str(), "w", stderr);
    const std::string portText = std::to_string(port);
    execl(DM_MATCHD_BIN, DM_MATCHD_BIN, "--bind", "127.0.0.1", "--port", portText.c_str(), "--hosts", "2",
          "--max-rooms", "10", "--stats", "1", static_cast<char*>(nullptr));
    _exit(127);
  }
  Player a(port, "Ana"), b(port, "Ben");
  bool paired = false;
  for (int attempt = 0; attempt < 20 && !paired; ++attempt) {  // the daemon may still be binding
    a.client->Connect();
    paired = PumpUntil({&a}, [&] { return a.client->IsConnected(); }, 500);
  }
  if (paired) paired = test::PairUp(a, b);
  // Let the stats line come around once.
  PumpUntil({&a, &b}, [] { return false; }, 2200);
  kill(pid, SIGTERM);
  int status = -1;
  for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
    a.Service();
    b.Service();
    usleep(10000);
  }
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(paired);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
    return a.Count(EventType::ConnectionLost) == 1 && b.Count(EventType::ConnectionLost) == 1;
  }));

  std::ifstream file(logPath);
  std::stringstream text;
  text << file.rdbuf();
  const std::string lines = text.str();
  EXPECT_NE(lines.find("match server listening on 127.0.0.1:" + std::to_string(port)), std::string::npos) << lines;
  EXPECT_NE(lines.find("room 1 opened: "), std::string::npos) << lines;
  EXPECT_NE(lines.find("stats: rooms 1, peers 2, waiting 0, messages/s"), std::string::npos) << lines;
  EXPECT_NE(lines.find("room 1 closed: server stopping"), std::string::npos) << lines;
  std::remove(logPath.c_str());
}

}  // namespace
}  // namespace dm::match
