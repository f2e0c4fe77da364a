// Zero set-up: with no match server configured, the first game finds nobody on its port and
// hosts a server in its own process; the second finds that one, and the two are paired.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/LocalMatchServer.h"
#include "engine/core/Log.h"
#include "engine/platform/desktop/EnetMatchClient.h"

namespace dm {
namespace {

int FreeUdpPort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

struct Listener : RealTimeRoomListener {
  int progress = 0, connected = 0, failed = 0, lost = 0;
  std::vector<std::vector<std::uint8_t>> messages;
  void OnRoomSetupProgress(float) override { ++progress; }
  void OnRoomConnected(bool success) override { ++(success ? connected : failed); }
  void OnLeftRoom() override {}
  void OnParticipantLeft(const MatchParticipant&) override {}
  void OnPeersConnected(const std::vector<std::string>&) override {}
  void OnPeersDisconnected(const std::vector<std::string>&) override {}
  void OnRealTimeMessageReceived(bool, const std::string&, const std::vector<std::uint8_t>& data) override {
    messages.push_back(data);
  }
  void OnConnectionLost(const std::string&) override { ++lost; }
  void OnServiceRefused(const std::string&) override {}
};

EnetMatchClientConfig ZeroSetUp(std::uint16_t port, const std::string& id) {
  EnetMatchClientConfig config;
  config.localPort = port;
  config.probeTimeoutMs = 300;
  config.startLocalServer = app::StartLocalMatchServer;
  config.localPlayer = [id] { return PlayerProfile{id, id}; };
  config.signedIn = [] { return true; };
  return config;
}

TEST(LocalMatchServer, TheFirstGameHostsAndTheSecondFindsIt) {
  Log::SetQuiet(true);
  const auto port = static_cast<std::uint16_t>(FreeUdpPort());
  ASSERT_GT(port, 0);
  EnetMatchClient first(ZeroSetUp(port, "first")), second(ZeroSetUp(port, "second"));
  Listener a, b;
  const auto pump = [&](const std::function<bool()>& until) {
    for (int i = 0; i < 500 && !until(); ++i) {
      first.Service();
      second.Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  first.CreateQuickGame(1, 1, 1, &a);
  pump([&] { return a.progress >= 2; });  // its own note, then the hosted server's
  EXPECT_EQ(a.failed, 0);
  second.CreateQuickGame(1, 1, 1, &b);
  pump([&] { return a.connected == 1 && b.connected == 1; });
  ASSERT_EQ(a.connected, 1);
  ASSERT_EQ(b.connected, 1);
  // Both see the room in the same order, the first to queue first.
  ASSERT_EQ(first.GetConnectedParticipants().size(), 2u);
  EXPECT_EQ(first.GetConnectedParticipants()[0].displayName, "first");
  EXPECT_EQ(second.GetConnectedParticipants()[0].displayName, "first");
  EXPECT_EQ(second.GetSelf().participantId, second.GetConnectedParticipants()[1].participantId);
  ASSERT_TRUE(first.SendReliableMessageToAll({6}));
  pump([&] { return !b.messages.empty(); });
  EXPECT_EQ(b.messages, (std::vector<std::vector<std::uint8_t>>{{6}}));

  // The host game ends: the other game's connection is lost, and it hears so.
  app::StopLocalMatchServer();
  pump([&] { return b.lost == 1; });
  EXPECT_EQ(b.lost, 1);
  Log::SetQuiet(false);
}

}  // namespace
}  // namespace dm
