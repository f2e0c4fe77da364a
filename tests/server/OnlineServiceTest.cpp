// The online play services over real HTTP on a free local port, on SQLite and PostgreSQL.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "OnlineBackends.h"
#include "services/ServicesDb.h"
#include "services/ServicesServer.h"

namespace dm::services {
namespace {

class OnlineServiceTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    DM_SKIP_WITHOUT_POSTGRES(GetParam());
    std::string location, error;
    store_ = testing::OpenBackend(GetParam(), location);
    ASSERT_TRUE(store_);
    rewards_ = ServicesDb::Open(":memory:", error);
    ASSERT_TRUE(rewards_) << error;
  }
  void StartServer(OnlineLimits limits = {0, 1, 0, 1, 0, 1}) {
    ServicesConfig config;
    config.port = 0;
    config.online = limits;
    server_ = std::make_unique<ServicesServer>(*rewards_, std::move(config), store_.get());
    ASSERT_TRUE(server_->Start());
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
  }
  struct Reply {
    int status = 0;
    std::string body;
    std::string saveCount;
    nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
  };
  Reply Call(const std::string& method, const std::string& target, const std::string& token = "",
             const std::string& body = "") {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto res = method == "GET" ? client_->Get(target.c_str(), headers)
                               : client_->Post(target.c_str(), headers, body, "application/json");
    if (!res) return {};
    return {res->status, res->body, res->get_header_value("X-Save-Count")};
  }
  // A new account's token.
  std::string Join(const std::string& name) {
    const Reply r = Call("POST", "/account?name=" + name);
    EXPECT_EQ(r.status, 200) << r.body;
    return r.Json().value("token", "");
  }

  std::unique_ptr<OnlineStore> store_;
  std::unique_ptr<ServicesDb> rewards_;
  std::unique_ptr<ServicesServer> server_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_P(OnlineServiceTest, EveryCallNeedsTheTokenOfItsAccountAndTokensStayOutOfTheLog) {
  StartServer();
  ::testing::internal::CaptureStderr();
  const std::string ana = Join("Ana");
  const std::string bo = Join("Bo");
  ASSERT_EQ(ana.size(), 64u);
  const std::string forged = std::string(63, 'a') + "b";
  for (const std::string& token : {std::string(), forged, std::string("not-a-token")}) {
    EXPECT_EQ(Call("GET", "/save", token).status, 401) << token;
    EXPECT_EQ(Call("POST", "/save?count=1", token, "{}").status, 401) << token;
    EXPECT_EQ(Call("POST", "/account/link", token).status, 401) << token;
  }
  EXPECT_EQ(Call("POST", "/save?count=4", ana, R"({"gold":40})").status, 200);
  EXPECT_EQ(Call("GET", "/save", bo).status, 404) << "a player reads only their own save";
  EXPECT_EQ(Call("GET", "/save", ana).body, R"({"gold":40})");
  const Reply link = Call("POST", "/account/link", ana);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find(ana), std::string::npos) << log;
  EXPECT_EQ(log.find(bo), std::string::npos) << log;
  EXPECT_EQ(log.find(link.Json().value("code", "?")), std::string::npos) << log;
}

TEST_P(OnlineServiceTest, ValuesAreCheckedBeforeStorage) {
  StartServer();
  const std::string ana = Join("Ana");
  const struct {
    const char* method;
    std::string target;
    std::string body;
    int status;
  } cases[] = {
      {"POST", "/account?name=", "", 400},
      {"POST", "/account?name=%01bell", "", 400},
      {"POST", "/account?name=" + std::string(25, 'x'), "", 400},
      {"POST", "/account/name?name=%C3%A9l%C3%A8ve", "", 200},  // UTF-8 is welcome
      {"POST", "/account/name?name=%C3", "", 400},              // a torn character is not
      {"POST", "/save?count=-1", "{}", 400},
      {"POST", "/save?count=1x", "{}", 400},
      {"POST", "/save?count=%C3%A9", "{}", 400},
      {"POST", "/save?count=99999999999999999999", "{}", 400},
      {"POST", "/save?count=2", "[1]", 400},
      {"POST", "/save?count=2", "not json", 400},
      {"POST", "/save?count=2", std::string(40, '[') + std::string(40, ']'), 400},
      {"POST", "/save?count=2", "{\"pad\":\"" + std::string(70 * 1024, 'x') + "\"}", 413},
      {"POST", "/leaderboard?board=st%20ar&score=5", "", 400},
      {"POST", "/leaderboard?board=star&score=-5", "", 400},
      {"POST", "/achievement?id=a%27b&steps=1", "", 400},
      {"GET", "/leaderboard?board=star&top=0", "", 400},
      {"POST", "/account/link/redeem?code=%27%20OR%201", "", 400},
      {"GET", "/account", "", 405},
  };
  for (const auto& c : cases) EXPECT_EQ(Call(c.method, c.target, ana, c.body).status, c.status) << c.target;
  EXPECT_FALSE(store_->LoadSave(*store_->Authenticate(ana))) << "nothing refused was stored";
}

TEST_P(OnlineServiceTest, ALinkCodeMovesTheAccountToASecondInstallOnce) {
  StartServer();
  const std::string deviceA = Join("Ana");
  ASSERT_EQ(Call("POST", "/save?count=12", deviceA, R"({"saveCount":12,"gold":500})").status, 200);
  const std::string code = Call("POST", "/account/link", deviceA).Json().value("code", "");
  ASSERT_EQ(code.size(), 8u);
  std::string lower = code;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const Reply joined = Call("POST", "/account/link/redeem?code=" + lower);
  ASSERT_EQ(joined.status, 200) << "typed codes are not case sensitive";
  const std::string deviceB = joined.Json().value("token", "");
  ASSERT_NE(deviceB, deviceA);
  const Reply saved = Call("GET", "/save", deviceB);
  EXPECT_EQ(saved.saveCount, "12");
  EXPECT_EQ(saved.body, R"({"saveCount":12,"gold":500})");
  EXPECT_EQ(Call("POST", "/account/link/redeem?code=" + code).status, 404) << "spent";

  // Both play offline; B saved more often, so its upload wins, and A's is still kept.
  EXPECT_EQ(Call("POST", "/save?count=15", deviceA, R"({"saveCount":15})").Json().value("in_use", false), true);
  EXPECT_EQ(Call("POST", "/save?count=19", deviceB, R"({"saveCount":19})").Json().value("in_use", false), true);
  const Reply late = Call("POST", "/save?count=16", deviceA, R"({"saveCount":16})");
  EXPECT_EQ(late.Json().value("in_use", true), false);
  EXPECT_EQ(late.Json().value("count", 0), 19);
  EXPECT_EQ(Call("GET", "/save", deviceA).saveCount, "19");
  EXPECT_EQ(store_->SaveVersions(*store_->Authenticate(deviceA)).front().record, R"({"saveCount":16})");
}

TEST_P(OnlineServiceTest, GlobalBoardWithThreeAccounts) {
  StartServer();
  const std::string ana = Join("Ana"), bo = Join("Bo"), cy = Join("Cy");
  for (const auto& [token, score] : {std::pair{ana, 120}, {bo, 300}, {cy, 180}, {ana, 90}}) {
    ASSERT_EQ(Call("POST", "/leaderboard?board=leaderboard_stage_star_rank&score=" + std::to_string(score), token).status,
              200);
  }
  const nlohmann::json board = Call("GET", "/leaderboard?board=leaderboard_stage_star_rank", cy).Json();
  ASSERT_EQ(board["top"].size(), 3u) << board.dump();
  EXPECT_EQ(board["top"][0], (nlohmann::json{{"name", "Bo"}, {"score", 300}}));
  EXPECT_EQ(board["top"][1], (nlohmann::json{{"name", "Cy"}, {"score", 180}}));
  EXPECT_EQ(board["top"][2], (nlohmann::json{{"name", "Ana"}, {"score", 120}})) << "a lower score never lowers the best";
  EXPECT_EQ(board["rank"], 2);
  EXPECT_EQ(Call("GET", "/leaderboard?board=leaderboard_stage_star_rank&top=1", ana).Json()["top"].size(), 1u);
  EXPECT_EQ(Call("POST", "/achievement?id=achievement_400__stage_clear&steps=120", ana).Json()["steps"], 120);
  EXPECT_EQ(Call("POST", "/achievement?id=achievement_400__stage_clear&steps=80", ana).Json()["steps"], 120);
  EXPECT_EQ(Call("GET", "/achievements", ana).Json(), (nlohmann::json{{"achievement_400__stage_clear", 120}}));
}

TEST_P(OnlineServiceTest, RateLimitsPerAccountAndPerAddress) {
  OnlineLimits limits;
  limits.perAccountPerSecond = 0.001;
  limits.perAccountBurst = 5;
  limits.perAddressPerSecond = 0.001;
  limits.perAddressBurst = 20;
  limits.joinsPerAddressPerSecond = 0.001;
  limits.joinsPerAddressBurst = 3;
  StartServer(limits);
  const std::string ana = Join("Ana"), bo = Join("Bo");
  Join("Cy");
  EXPECT_EQ(Call("POST", "/account").status, 429) << "accounts made from one address";
  EXPECT_EQ(Call("POST", "/account/link/redeem?code=AAAAAAAA").status, 429) << "code guesses count too";
  int anaOk = 0;
  for (int i = 0; i < 8; ++i) anaOk += Call("GET", "/achievements", ana).status == 200;
  EXPECT_EQ(anaOk, 5);
  const Reply refused = Call("GET", "/achievements", ana);
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(Call("GET", "/achievements", bo).status, 200) << "another account is not held back";
  int addressOk = 0;
  for (int i = 0; i < 10; ++i) addressOk += Call("GET", "/achievements", bo).status == 200;
  EXPECT_LT(addressOk, 10) << "the address runs out too";
}

INSTANTIATE_TEST_SUITE_P(Backends, OnlineServiceTest, ::testing::Values("SQLite", "PostgreSQL"), testing::BackendName);

}  // namespace
}  // namespace dm::services
