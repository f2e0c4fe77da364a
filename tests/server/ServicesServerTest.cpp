// The services server over real HTTP on a free local port, with an in-memory database.
#include <gtest/gtest.h>
#include <httplib.h>

#include "services/NetworkList.h"
#include "services/ServicesDb.h"
#include "services/ServicesServer.h"

namespace dm::services {
namespace {

// Checks what the services server answers to ordinary and malformed requests, and what it leaves
// in the database. A test seeds db_, calls StartServer and then asks through Get or client_; db_
// stays reachable, so a test can change or inspect storage while the server runs. NetworkListTest
// needs no server and tests address matching alone, which the consent check and the trusted proxy
// list build on.
class ServicesServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    db_ = ServicesDb::Open(":memory:", error);
    ASSERT_TRUE(db_) << error;
  }
  void StartServer() {
    ServicesConfig config;
    config.port = 0;
    server_ = std::make_unique<ServicesServer>(*db_, std::move(config));
    ASSERT_TRUE(server_->Start());
    // Made only after Start, because the port is not known before.
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
  }
  // Without an HTTP answer the status is 0 and the body a text that no test expects, so a lost
  // connection cannot pass for a refusal.
  std::string Get(const std::string& path, int* status = nullptr) {
    auto res = client_->Get(path.c_str());
    if (status != nullptr) *status = res ? res->status : 0;
    return res ? res->body : "<no answer>";
  }

  // Members are destroyed in reverse order: the client goes first, then the server, and last the
  // database it works on.
  std::unique_ptr<ServicesDb> db_;
  std::unique_ptr<ServicesServer> server_;
  std::unique_ptr<httplib::Client> client_;
};

TEST(NetworkListTest, MatchesAddressBlocks) {
  NetworkList list;
  for (const char* cidr : {"192.0.2.0/24", "10.0.0.0/8", "2001:db8::/32", "198.51.100.7"}) {
    auto n = ParseNetwork(cidr);
    ASSERT_TRUE(n) << cidr;
    list.Add(*n);
  }
  const struct {
    const char* address;
    bool inside;
  } cases[] = {{"192.0.2.200", true},   {"192.0.3.1", false},   {"10.255.0.1", true},    {"11.0.0.1", false},
               {"2001:db8:1::5", true}, {"2001:db9::1", false}, {"::ffff:10.1.2.3", true}, {"198.51.100.7", true},
               {"198.51.100.8", false}, {"not an address", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(list.Contains(c.address), c.inside) << c.address;
  // A prefix may not be negative, missing after the slash, or longer than the address: 32 bits for
  // IPv4, 128 for IPv6.
  for (const char* bad : {"192.0.2.0/33", "192.0.2.0/", "300.1.1.1/8", "x/8", "2001:db8::/129", "10.0.0.0/-1"}) {
    EXPECT_FALSE(ParseNetwork(bad)) << bad;
  }
}

TEST_F(ServicesServerTest, RewardCodesPayOncePerInstallUntilUsedUp) {
  std::string error;
  ASSERT_TRUE(db_->AddRewardCode("WELCOME", 250, 2, "", error)) << error;
  ASSERT_TRUE(db_->AddRewardCode("OTHERGAME", 99, 5, "777", error)) << error;
  StartServer();
  const std::string a = "/reward?catalogue=1001&uuid=0123456789AB&code=";
  const std::string b = "/reward?catalogue=1001&uuid=BA9876543210&code=";
  const std::string c = "/reward?catalogue=1001&uuid=FFFFFFFFFFFF&code=";
  // The code has two uses. The repeat by the first install must cost none, or the second install
  // would find the code used up; the third then gets 0.
  EXPECT_EQ(Get(a + "welcome"), "250") << "codes are not case sensitive";
  EXPECT_EQ(Get(a + "WELCOME"), "0") << "once per install";
  EXPECT_EQ(Get(b + "WELCOME"), "250");
  EXPECT_EQ(Get(c + "WELCOME"), "0") << "used up";
  EXPECT_EQ(Get(a + "NOSUCHCODE"), "0");
  EXPECT_EQ(Get(a + "OTHERGAME"), "0") << "meant for another catalogue number";
}

TEST_F(ServicesServerTest, GrantsForAnInstallArePaidOnce) {
  std::string error;
  // An empty catalogue fits any game, so request 1001 collects 200 + 50 = 250. The 70 for 777 must
  // stay behind until that game asks.
  ASSERT_TRUE(db_->AddGrant("0123456789AB", 200, "", error)) << error;
  ASSERT_TRUE(db_->AddGrant("0123456789AB", 50, "1001", error)) << error;
  ASSERT_TRUE(db_->AddGrant("0123456789AB", 70, "777", error)) << error;
  StartServer();
  EXPECT_EQ(Get("/reward?catalogue=1001&uuid=BA9876543210"), "0") << "nothing for another install";
  // A GET without a request id is final at once, with no confirmation to follow.
  EXPECT_EQ(Get("/reward?catalogue=1001&uuid=0123456789AB"), "250") << "every grant for this game at once";
  EXPECT_EQ(Get("/reward?catalogue=1001&uuid=0123456789AB"), "0") << "paid once";
  EXPECT_EQ(Get("/reward?catalogue=777&uuid=0123456789AB"), "70");
}

TEST_F(ServicesServerTest, MalformedRewardRequestsAreRefusedWithoutTouchingStorage) {
  std::string error;
  ASSERT_TRUE(db_->AddRewardCode("WELCOME", 250, 100, "", error));
  StartServer();
  for (const char* query : {"/reward?catalogue=1001&uuid=0123456789ab&code=WELCOME",      // lower-case id
                            "/reward?catalogue=1001&uuid=0123456789A&code=WELCOME",       // short id
                            "/reward?catalogue=1001&uuid=0123456789AB&code=",             // no code
                            "/reward?catalogue=1001&uuid=0123456789AB&code=W%27%20OR%20%27X",
                            "/reward?catalogue=a%20b&uuid=0123456789AB&code=WELCOME",
                            "/reward?uuid=0123456789AB&code=WELCOME"}) {
    int status = 0;
    EXPECT_EQ(Get(query, &status), "0") << query;
    EXPECT_EQ(status, 400) << query;
  }
  // A code pays once per install, so a redemption hidden behind one of the refusals would turn
  // this answer into 0.
  EXPECT_EQ(Get("/reward?catalogue=1001&uuid=0123456789AB&code=WELCOME"), "250") << "nothing was redeemed before";
}

TEST_F(ServicesServerTest, ConsentCheckAnswersYesOnlyForEuNetworks) {
  StartServer();
  EXPECT_EQ(Get("/GdprServer/euip.aspx"), "No");
  std::string error;
  // Added while the server runs: the next request must see it without a restart. The test client
  // itself calls from 127.0.0.1.
  ASSERT_TRUE(db_->AddEuNetwork("127.0.0.0/8", error)) << error;
  EXPECT_EQ(Get("/GdprServer/euip.aspx"), "Yes");
  EXPECT_FALSE(db_->AddEuNetwork("127.0.0.0/99", error));
  EXPECT_NE(Get("/GdprServer/aosdesc.html").find("How Draymarch uses your data"), std::string::npos);
  // A forwarded address is believed from a trusted proxy only.
  HttpRequest req;
  req.remoteAddr = "203.0.113.9";
  req.headers.emplace_back("X-Forwarded-For", "127.0.0.1, 198.51.100.4");
  NetworkList trusted;
  // With no trusted proxies the header is ignored and the connection's own address counts.
  EXPECT_EQ(ServicesServer::PeerAddress(req, trusted), "203.0.113.9");
  // Once the proxy is trusted the last entry is taken, the one it appended itself; entries before
  // it came with the request.
  trusted.Add(*ParseNetwork("203.0.113.0/24"));
  EXPECT_EQ(ServicesServer::PeerAddress(req, trusted), "198.51.100.4") << "the hop the proxy saw, not what the caller wrote";
}

TEST_F(ServicesServerTest, AnalyticsLinesAreStoredWhenEveryLineIsAnObject) {
  StartServer();
  // The empty line between the events is skipped and not counted, so three lines give "2".
  auto ok = client_->Post("/analytics?uuid=0123456789AB",
                          "{\"name\":\"stage_start\",\"stage\":3}\n\n{\"name\":\"stage_clear\",\"stage\":3}\n",
                          "application/x-ndjson");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, "2");
  // The first line alone would be valid, but one bad line refuses the batch, which the final count
  // of 2 confirms.
  auto bad = client_->Post("/analytics?uuid=0123456789AB", "{\"name\":\"x\"}\nnot json\n", "application/x-ndjson");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
  auto noId = client_->Post("/analytics?uuid=me", "{}\n", "application/x-ndjson");
  ASSERT_TRUE(noId);
  EXPECT_EQ(noId->status, 400);
  EXPECT_EQ(db_->EventCount(), 2) << "a refused batch stores nothing";
}

}  // namespace
}  // namespace dm::services
