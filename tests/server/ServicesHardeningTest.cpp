// The services server against hostile and unlucky clients, over real HTTP on a free
// loopback port: deep JSON, bodies and heads past their bounds, slow clients, lost reward
// answers, analytics floods, a second server on the same port.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RawHttpClient.h"
#include "services/ServicesDb.h"
#include "services/ServicesServer.h"

namespace dm::services {
namespace {

using dm::testing::RawHttpClient;

// Plays awkward clients against a live ServicesServer and checks the status, the body and what was
// stored. Each test starts with an empty in-memory database, changes config_ and seeds db_ as it
// needs, and then calls StartServer, which builds the server from both. Ask sends one complete
// request on a fresh connection, while tests of framing, timing or reuse drive a RawHttpClient
// themselves. Healthy shows that the server still answers others afterwards.
class ServicesHardeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    db_ = ServicesDb::Open(":memory:", error);
    ASSERT_TRUE(db_) << error;
    // Port 0 has the system pick a free port, so tests ask server_->port() for the real one.
    config_.port = 0;
  }
  void StartServer() {
    server_ = std::make_unique<ServicesServer>(*db_, config_);
    ASSERT_TRUE(server_->Start()) << server_->error();
  }
  // One request on a connection of its own; the whole answer.
  std::string Ask(const std::string& method, const std::string& target, const std::string& body = "") {
    RawHttpClient client(server_->port());
    client.Send(method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\n\r\n" + body);
    return client.ReadResponse();
  }
  bool Healthy() { return RawHttpClient::Body(Ask("GET", "/health")) == "ok"; }

  ServicesConfig config_;
  std::unique_ptr<ServicesDb> db_;
  // Declared after db_ so that it is destroyed first: the server is built on *db_.
  std::unique_ptr<ServicesServer> server_;
};

// Nested(2) gives "[[]]". A negative depth would become a huge length in the cast.
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

TEST_F(ServicesHardeningTest, DeeplyNestedAnalyticsLinesAreRefusedAndTheServerLivesOn) {
  StartServer();
  const std::string deep = "{\"a\":" + Nested(80000) + "}\n";  // 160 KB
  const std::string answer = Ask("POST", "/analytics?uuid=0123456789AB", "{\"name\":\"ok\"}\n" + deep);
  EXPECT_EQ(RawHttpClient::Status(answer), 400);
  EXPECT_EQ(RawHttpClient::Body(answer), "malformed line 2");
  // The server runs inside this test process, so a stack exhausted by 80,000 levels would end the
  // test run as well.
  EXPECT_TRUE(Healthy());

  // The enclosing object is a level too: kMaxJsonDepth - 1 arrays inside it reach the limit
  // exactly, and one more array passes it.
  const struct {
    std::string line;
    bool within;
  } depths[] = {{"{\"a\":" + Nested(kMaxJsonDepth - 1) + "}", true},
                {"{\"a\":" + Nested(kMaxJsonDepth) + "}", false},
                {"{\"a\":\"" + std::string(100, '[') + "\"}", true},  // brackets in a string are text
                {"{\"a\":\"\\\"[[[[\"}", true}};
  for (const auto& d : depths) {
    EXPECT_EQ(ServicesServer::JsonDepthWithin(d.line, kMaxJsonDepth), d.within) << d.line.substr(0, 40);
    EXPECT_EQ(RawHttpClient::Status(Ask("POST", "/analytics?uuid=0123456789AB", d.line + "\n")), d.within ? 200 : 400);
  }
}

TEST_F(ServicesHardeningTest, BodiesPastTheLimitAreCutOffHoweverFramed) {
  StartServer();
  // Chunked: the server stops reading at the limit, answers 413 and closes.
  RawHttpClient chunked(server_->port());
  ASSERT_TRUE(chunked.Send("POST /analytics?uuid=0123456789AB HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"));
  const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
  // Counts what was sent successfully, 65,545 bytes a chunk (7 of size line, 65,536 of data, 2 of
  // line end). The loop ends when a send fails or after 1,024 chunks, and only the first passes.
  // The bound is generous because bytes waiting in socket buffers count as sent.
  size_t sent = 0;
  while (sent < 64u * 1024 * 1024 && chunked.Send(chunk)) sent += chunk.size();
  EXPECT_LT(sent, 64u * 1024 * 1024) << "the server kept reading";
  EXPECT_EQ(RawHttpClient::Status(chunked.ReadResponse()), 413);

  // One byte over the limit is announced and no body follows, so the answer has to come from the
  // head alone.
  const std::string tooLong = "POST /analytics?uuid=0123456789AB HTTP/1.1\r\nContent-Length: " +
                              std::to_string(kMaxAnalyticsBody + 1) + "\r\n\r\n";
  RawHttpClient length(server_->port());
  length.Send(tooLong);
  EXPECT_EQ(RawHttpClient::Status(length.ReadResponse()), 413) << "refused before the body is sent";

  // A chunked body within the limit is read like any other.
  RawHttpClient fine(server_->port());
  // The chunks hold 7 and 9 bytes and do not match the lines: the line break that ends the first
  // object opens the second chunk. Joined, they make two events, hence the body "2".
  fine.Send("POST /analytics?uuid=0123456789AB HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
            "7\r\n{\"a\":1}\r\n9\r\n\n{\"b\":2}\n\r\n0\r\n\r\n");
  const std::string stored = fine.ReadResponse();
  EXPECT_EQ(RawHttpClient::Status(stored), 200);
  EXPECT_EQ(RawHttpClient::Body(stored), "2");
  EXPECT_TRUE(Healthy());
}

TEST_F(ServicesHardeningTest, HeaderFloodsAreCutOff) {
  StartServer();
  RawHttpClient flood(server_->port());
  ASSERT_TRUE(flood.Send("GET /health HTTP/1.1\r\n"));
  const std::string line = "X-Flood: " + std::string(4096, 'f') + "\r\n";
  // The blank line that ends a head is never sent, so the server has to give up on size while
  // still reading.
  size_t sent = 0;
  while (sent < 16u * 1024 * 1024 && flood.Send(line)) sent += line.size();
  EXPECT_LT(sent, 16u * 1024 * 1024) << "the server kept reading";
  EXPECT_EQ(RawHttpClient::Status(flood.ReadResponse()), 431);

  std::string many = "GET /health HTTP/1.1\r\n";
  // These 100 lines come to 890 bytes, so it is their number that must be refused.
  for (int i = 0; i < 100; ++i) many += "X-" + std::to_string(i) + ": 1\r\n";
  RawHttpClient counted(server_->port());
  counted.Send(many + "\r\n");
  EXPECT_EQ(RawHttpClient::Status(counted.ReadResponse()), 431) << "too many lines, each small";
  EXPECT_TRUE(Healthy());
}

TEST_F(ServicesHardeningTest, SlowClientsDoNotShutOthersOutAndMeetTheirDeadline) {
  // The 64 slow connections and one probe stay below the cap of 100, so a failed probe points to
  // starvation, not to the address limit.
  config_.http.requestSeconds = 1.5;
  config_.http.maxConnectionsPerAddress = 100;  // the probes come from the same address
  StartServer();
  std::vector<std::unique_ptr<RawHttpClient>> slow;
  for (int i = 0; i < 64; ++i) {
    slow.push_back(std::make_unique<RawHttpClient>(server_->port()));
    slow.back()->Send("G");
  }
  int answered = 0;
  for (int probe = 0; probe < 11; ++probe) {
    // Each request grows to "GEEE..." without a line end and so never completes. Send results are
    // ignored, as a connection may already have met its deadline.
    for (auto& s : slow) s->Send("E");  // a byte now and then keeps no deadline alive
    answered += Healthy() ? 1 : 0;
  }
  EXPECT_EQ(answered, 11);
  int closed = 0;
  for (auto& s : slow) {
    const std::string answer = s->ReadResponse(5.0);
    // Both are required: a 408 answer, and then the connection closed by the server.
    closed += RawHttpClient::Status(answer) == 408 && s->WaitClosed(2.0) ? 1 : 0;
  }
  EXPECT_EQ(closed, 64) << "each slow request ends at its deadline however it trickles";
}

TEST_F(ServicesHardeningTest, ConnectionsPerAddressAreCapped) {
  config_.http.maxConnectionsPerAddress = 4;
  StartServer();
  std::vector<std::unique_ptr<RawHttpClient>> idle;
  for (int i = 0; i < 4; ++i) idle.push_back(std::make_unique<RawHttpClient>(server_->port()));
  // A client can be connected before the server has counted it. This waits up to a second (200
  // times 5 ms) so that the next request really is the fifth.
  for (int i = 0; i < 200 && server_->connectionCount() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::string refused = Ask("GET", "/health");
  EXPECT_EQ(RawHttpClient::Status(refused), 503);
  EXPECT_NE(refused.find("Retry-After: "), std::string::npos);
  idle.pop_back();
  // Without this wait the health request could arrive before the dropped connection is given up
  // and be refused.
  for (int i = 0; i < 200 && server_->connectionCount() > 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(Healthy()) << "a freed place is taken again";
}

TEST_F(ServicesHardeningTest, RewardPaymentsAreRepeatedUntilConfirmed) {
  std::string error;
  ASSERT_TRUE(db_->AddGrant("0123456789AB", 200, "", error)) << error;
  ASSERT_TRUE(db_->AddRewardCode("WELCOME", 250, 5, "", error)) << error;
  StartServer();
  const std::string pay = "/reward?catalogue=1&uuid=0123456789AB&request=";
  const auto gold = [&](const std::string& method, const std::string& target) {
    return RawHttpClient::Body(Ask(method, target));
  };
  // A POST with a request id holds the grant under that id instead of using it up. Repeating the
  // id gives the same 200 until the confirmation makes it final.
  EXPECT_EQ(gold("POST", pay + "R1R1R1R1"), "200");
  EXPECT_EQ(gold("POST", pay + "R1R1R1R1"), "200") << "the answer was lost: the same request is paid the same";
  EXPECT_EQ(gold("GET", "/reward?catalogue=1&uuid=0123456789AB"), "0") << "an old-style request takes no held grant";
  EXPECT_EQ(gold("POST", "/reward/confirm?uuid=0123456789AB&request=R1R1R1R1"), "ok");
  EXPECT_EQ(gold("POST", pay + "R1R1R1R1"), "0") << "final once confirmed";
  EXPECT_EQ(gold("POST", "/reward/confirm?uuid=0123456789AB&request=R1R1R1R1"), "ok") << "confirming again is harmless";

  ASSERT_TRUE(db_->AddGrant("0123456789AB", 50, "", error)) << error;
  EXPECT_EQ(gold("POST", pay + "R2R2R2R2"), "50");
  // R3 takes over the 50 that R2 held. Once R3 is confirmed, R2 gets 0, so the grant counts once
  // although it was answered twice.
  EXPECT_EQ(gold("POST", pay + "R3R3R3R3"), "50") << "a held grant whose answer never arrived goes with the next request";
  EXPECT_EQ(gold("POST", "/reward/confirm?uuid=0123456789AB&request=R3R3R3R3"), "ok");
  EXPECT_EQ(gold("POST", pay + "R2R2R2R2"), "0");

  EXPECT_EQ(gold("POST", pay + "C1C1C1C1&code=welcome"), "250");
  EXPECT_EQ(gold("POST", pay + "C1C1C1C1&code=welcome"), "250");
  // Unlike a grant, a held code does not move to a new request: C1 can repeat it, C2 cannot.
  EXPECT_EQ(gold("POST", pay + "C2C2C2C2&code=welcome"), "0") << "once per install";
  EXPECT_EQ(gold("POST", "/reward/confirm?uuid=0123456789AB&request=C1C1C1C1"), "ok");
  EXPECT_EQ(gold("POST", pay + "C1C1C1C1&code=welcome"), "0");

  // In order: no request id, one too short, one with a decoded quote, a confirmation without an
  // id, and one with a short uuid.
  for (const char* bad : {"/reward?catalogue=1&uuid=0123456789AB", "/reward?catalogue=1&uuid=0123456789AB&request=short",
                          "/reward?catalogue=1&uuid=0123456789AB&request=R1R1R1R1%27--",
                          "/reward/confirm?uuid=0123456789AB", "/reward/confirm?uuid=0123&request=R1R1R1R1"}) {
    EXPECT_EQ(RawHttpClient::Status(Ask("POST", bad)), 400) << bad;
  }
}

TEST_F(ServicesHardeningTest, AnalyticsQuotasAnswerRetryLaterAndRetentionPrunesTheOldest) {
  config_.analyticsQuota.installEventsPerHour = 5;
  config_.analyticsQuota.globalEventsPerMinute = 8;
  config_.analyticsMaxBytes = 0;
  StartServer();
  const std::string three = "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n";
  EXPECT_EQ(RawHttpClient::Status(Ask("POST", "/analytics?uuid=AAAAAAAAAAAA", three)), 200);
  const std::string install = Ask("POST", "/analytics?uuid=AAAAAAAAAAAA", three);
  EXPECT_EQ(RawHttpClient::Status(install), 429) << "this install's hour is used up";
  EXPECT_NE(install.find("Retry-After: "), std::string::npos);
  // The refused batch must not count towards the global quota: 3 + 3 = 6 fits within 8, while 6 +
  // 3 = 9 would not. The third install then fails on that same sum.
  EXPECT_EQ(RawHttpClient::Status(Ask("POST", "/analytics?uuid=BBBBBBBBBBBB", three)), 200);
  const std::string global = Ask("POST", "/analytics?uuid=CCCCCCCCCCCC", three);
  EXPECT_EQ(RawHttpClient::Status(global), 503) << "everyone's minute is used up";
  EXPECT_NE(global.find("Retry-After: "), std::string::npos);
  EXPECT_EQ(db_->EventCount(), 6) << "refused batches store nothing";

  std::string lines;
  for (int i = 0; i < 1001; ++i) lines += "{}\n";
  // Only 3,003 bytes, so the number of lines is refused. That check answers ahead of the quotas,
  // which this batch would exceed as well.
  EXPECT_EQ(RawHttpClient::Status(Ask("POST", "/analytics?uuid=DDDDDDDDDDDD", lines)), 413);

  db_->SetRetention(2000, 0);
  // Added directly to the database, past the quotas. At 12 bytes each about 166 events fit into
  // 2,000, so more than 100 must survive the pruning.
  ASSERT_TRUE(db_->AddEvents("EEEEEEEEEEEE", std::vector<std::string>(300, "{\"name\":\"x\"}")));  // 3,600 bytes
  EXPECT_LE(db_->StoredEventBytes(), 2000);
  EXPECT_GT(db_->EventCount(), 100) << "only the oldest go";
}

TEST_F(ServicesHardeningTest, ASecondServerCannotShareThePortAndKeptAliveConnectionsServeInTurn) {
  StartServer();
  ServicesConfig same = config_;
  same.port = server_->port();
  ServicesServer second(*db_, same);
  EXPECT_FALSE(second.Bind());
  EXPECT_NE(second.error().find("already in use"), std::string::npos) << second.error();

  RawHttpClient kept(server_->port());
  std::string answers;
  for (int i = 0; i < 20; ++i) {
    kept.Send("GET /health HTTP/1.1\r\n\r\n");
    answers += kept.ReadResponse();
  }
  // Both requests leave in one send, so the server must keep the bytes after the first and answer
  // them next.
  kept.Send("GET /health HTTP/1.1\r\n\r\nGET /nowhere HTTP/1.1\r\n\r\n");  // pipelined
  answers += kept.ReadResponse() + kept.ReadResponse();
  size_t ok = 0;
  for (size_t at = answers.find("200 OK"); at != std::string::npos; at = answers.find("200 OK", at + 1)) ++ok;
  // Twenty requests in turn and the first of the pipelined pair.
  EXPECT_EQ(ok, 21u);
  EXPECT_NE(answers.find("404 Not Found"), std::string::npos);
}

}  // namespace
}  // namespace dm::services
