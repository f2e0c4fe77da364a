// The maker's support kit on the desktop: pages, share, the Korean consent and reward codes.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/services/HostClipboard.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "game/platform/BridgeTestSupport.h"
#include "game/platform/SupportKit.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "services/ServicesDb.h"
#include "services/ServicesServer.h"

namespace dm::game {
namespace {

// The setting is parsed from text, and a refused value fails with the parser's own message.
// ASSERT_TRUE returns from this helper only, so the calling test still runs on.
void SetSetting(const std::string& key, const std::string& value) {
  std::string error;
  ASSERT_TRUE(Settings::Get().SetFromText(key, value, error)) << error;
}

class SupportKitTest : public testing::BridgeTest {
 protected:
  // The base fixture comes up first, then the opener is replaced, so a page "opens" by landing in
  // `opened`. Returning true tells the kit that the address was opened.
  void SetUp() override {
    BridgeTest::SetUp();
    Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener holds `this`, so it has to go before the fixture does; a later open would
    // otherwise write into a destroyed object.
    Application::SetUrlOpener(nullptr);
    // Settings live in one shared object that outlasts the test. Empty text puts these three back
    // to unset, which other tests here count on.
    for (const char* key : {"servicesServer", "helpPageUrl", "storePageUrl"}) SetSetting(key, "");
    BridgeTest::TearDown();
  }
  // Runs frames until `done` or about two seconds have passed.
  void FramesUntil(const std::function<bool()>& done) {
    // Giving up is silent: after 400 rounds of 5 ms the loop just ends, so the caller must assert
    // the result itself. `done` is checked before each frame, and a condition that already holds
    // runs no frame.
    for (int i = 0; i < 400 && !done(); ++i) {
      rt_.RunFrames(1);
      // Replies come from a server on another thread, which needs real time to pass and not just
      // frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Addresses in the order they were opened. GoogleTest builds a new fixture for each test, so the
  // list starts empty.
  std::vector<std::string> opened;
};

TEST_F(SupportKitTest, TheLanguageSettingTakesKnownCodesAndNamesTheAcceptedOnesForOthers) {
  struct Case {
    const char* setting;
    const char* tag;  // "" : refused, the locale's language is used
  };
  // An empty override means the locale's own language. Its tag is kept as the value that refused
  // codes must fall back to, whatever machine runs the test.
  SupportKit::SetLanguageOverride("");
  const std::string systemTag = SupportKit::GetLanguageTag();
  // The cases run in order over one shared override. They cover exact codes, underscore forms with
  // a region (zh_TW gives zh-hant), and "id", which is answered with the tag "in".
  for (const Case c : {Case{"de", "de"}, Case{"pt-BR", "pt-BR"}, Case{"zh_TW", "zh-hant"}, Case{"zh_CN", "zh-hans"},
                       Case{"zh-hant", "zh-hant"}, Case{"id", "in"}, Case{"xx", ""}, Case{"english", ""},
                       Case{"5", ""}}) {
    SCOPED_TRACE(c.setting);
    LogCapture log;
    // The return value says whether the code was taken; an empty `tag` in the table stands for a
    // refusal.
    EXPECT_EQ(SupportKit::SetLanguageOverride(c.setting), c.tag[0] != '\0');
    if (c.tag[0] != '\0') {
      EXPECT_EQ(SupportKit::GetLanguageTag(), c.tag);
      EXPECT_FALSE(log.Contains("Accepted codes"));
    } else {
      // A refusal also drops the override before it: "in" was active when "xx" arrives, and the
      // tag must be the locale's again, not "in".
      EXPECT_EQ(SupportKit::GetLanguageTag(), systemTag);
      // The warning must quote the code as it was given and list the accepted ones, so that a
      // typing mistake in the setting can be corrected from the log alone.
      EXPECT_TRUE(log.Contains(std::string("unknown code \"") + c.setting + "\""));
      EXPECT_TRUE(log.Contains(SupportKit::AcceptedLanguageCodes()));
    }
  }
  // The override is static state and would otherwise carry over into later tests.
  SupportKit::SetLanguageOverride("");
}

TEST_F(SupportKitTest, PagesOpenOnlyAsWebAddresses) {
  SupportKit::OpenStorePage("com.torvane.draymarch");
  SupportKit::OpenHelpPage();  // not set: nothing opens
  // The setting itself takes this text, since SetSetting asserts success. The address is turned
  // down only when the page is to be opened.
  SetSetting("helpPageUrl", "javascript:alert(1)");
  SupportKit::OpenHelpPage();
  SetSetting("helpPageUrl", "https://help.example/draymarch");
  SupportKit::OpenHelpPage();
  SupportKit::OpenDeveloperPage();
  // Five calls, three addresses: the store page, the https help page and the developer page. The
  // unset and the javascript: help pages leave no entry.
  ASSERT_EQ(opened.size(), 3u);
  // With storePageUrl unset, the address is the Google Play one with the package name as its id.
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.torvane.draymarch");
  EXPECT_EQ(opened[1], "https://help.example/draymarch");
  // This keeps the package name that was asked for, not the address built from it.
  EXPECT_EQ(SupportKit::lastStorePage(), "com.torvane.draymarch");
}

TEST_F(SupportKitTest, ShareCopiesTheStorePageAndSaysSo) {
  // {package} in the setting is replaced by the package name given to Share.
  SetSetting("storePageUrl", "https://store.example/{package}");
  SupportKit::Share("Draymarch", "com.torvane.draymarch");
  EXPECT_EQ(HostClipboard::lastText(), "https://store.example/com.torvane.draymarch");
  // The toast is the only call that reaches the host; sharing opens no dialog of its own here.
  ASSERT_EQ(hostCalls.size(), 1u);
  EXPECT_EQ(hostCalls[0].type, static_cast<int>(SENDTYPE::TOAST_QUICK));
  // The toast must contain the address itself, so the player sees what was copied.
  EXPECT_NE(hostCalls[0].text.find("https://store.example/com.torvane.draymarch"), std::string::npos);
  // More games are a phone feature: the flow waiting on the page goes on at once.
  EXPECT_FALSE(SupportKit::IsMoreGamesAvailable());
  bool closed = false;
  SupportKit::ShowMoreGames([&] { closed = true; });
  // No frame has run since the call, so the callback must have been called inside ShowMoreGames.
  EXPECT_TRUE(closed);
}

TEST_F(SupportKitTest, TheKoreanConsentIsNeededOnKoreanDevicesUntilAccepted) {
  MainManager* main = MainManager::Instance();
  struct Case {
    const char* nation;
    bool agreed;
    bool needed;
  };
  // Only "kr" without consent asks. An empty nation counts as not Korean, so a device whose
  // country is unknown is not asked.
  for (const Case& c : {Case{"kr", false, true}, Case{"kr", true, false}, Case{"us", false, false},
                        Case{"", false, false}}) {
    main->nation = c.nation;
    // The record is changed in memory through the returned reference; nothing needs saving for
    // this check.
    main->GetHardWareInfo().isAgreeKr = c.agreed;
    EXPECT_EQ(SupportKit::NeedAgreeKr(), c.needed) << c.nation << " " << c.agreed;
  }
}

TEST_F(SupportKitTest, AgreeingIsStoredDisagreeingIsNot) {
  MainManager* main = MainManager::Instance();
  main->nation = "kr";
  int agreed = 0;
  int disagreed = 0;
  // A missing button is reported by name and returned as null, which `press` then skips, so the
  // test fails without a crash.
  auto find = [](const char* button) -> Button* {
    GameObject* object = GameObject::Find(button);
    EXPECT_NE(object, nullptr) << button;
    return object != nullptr ? object->GetComponent<Button>() : nullptr;
  };
  auto press = [&](const char* button) {
    if (Button* b = find(button)) b->onClick.Invoke();
  };
  SupportKit::ShowAgreeKr(SupportKit::AgreeKrTitle(), [&] { ++agreed; }, [&] { ++disagreed; });
  press("btnDisagree");
  EXPECT_EQ(disagreed, 1);
  EXPECT_FALSE(main->GetAgreeKr());
  // Disagreeing must leave no device record at all, not even one that says false, so the question
  // comes up again next time.
  EXPECT_FALSE(DataExists("/Json/hardwareInfo.json"));
  // One frame lets the refused panel go. Without it, the lookups by name below could find the old
  // panel's buttons.
  rt_.RunFrames(1);
  EXPECT_EQ(GameObject::Find("btnDisagree"), nullptr);

  SupportKit::ShowAgreeKr("Title", [&] { ++agreed; }, [&] { ++disagreed; });
  // The pointer is kept so that both presses reach the same button with no frame between them.
  Button* agree = find("btnAgree");
  ASSERT_NE(agree, nullptr);
  agree->onClick.Invoke();
  agree->onClick.Invoke();  // a second press of the leaving panel counts once
  EXPECT_EQ(agreed, 1);
  EXPECT_TRUE(main->GetAgreeKr());
  // This reads the record back from the file, so it shows that consent outlives the running game,
  // which the in-memory check above cannot.
  EXPECT_TRUE(FileManager::Instance()->ReadHardInfo().isAgreeKr);
  // The nation is still "kr", so false here comes from the consent alone.
  EXPECT_FALSE(SupportKit::NeedAgreeKr());
}

TEST_F(SupportKitTest, WithoutAServerEveryRewardCodeAnswersZero) {
  std::optional<std::string> reply;
  // With servicesServer empty the answer comes inside the call, so no frames are run before it is
  // checked. "0" is the reply for no reward.
  SupportKit::RequestRewardCode(nullptr, "1", "0123456789AB", "", [&](const std::optional<std::string>& r) { reply = r; });
  EXPECT_EQ(reply, std::optional<std::string>("0"));
  // Through the bridge: the failure message.
  bridge->SendReward();
  // The bridge turns that "0" into the one message popup and no reward popup.
  EXPECT_EQ(Count("MessagePopup", "Initialize"), 1);
}

// Plays the services server with answers the test picks. /reward records the request's id and
// gives `answer_` or an error status; /reward/confirm records the id the game reports as credited.
// Comparing the two lists shows whether what was paid was also confirmed.
class RewardServerTest : public SupportKitTest {
 protected:
  void SetUp() override {
    SupportKitTest::SetUp();
    server_.Post("/reward/confirm", [this](const httplib::Request& request, httplib::Response& response) {
      confirmed_.push_back(request.get_param_value("request"));
      response.set_content("ok", "text/plain");
    });
    server_.Post("/reward", [this](const httplib::Request& request, httplib::Response& response) {
      lastQuery_ = request.get_param_value("catalogue") + "/" + request.get_param_value("uuid");
      requests_.push_back(request.get_param_value("request"));
      // The id is recorded before this check, so requests that end in an error are counted too.
      if (answerStatus_ != 200) {
        response.status = answerStatus_;
        return;
      }
      response.set_content(answer_, "text/plain");
    });
    // The system picks a free port. Binding happens here, before the thread starts, because the
    // port is needed for the address below.
    const int port = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The address is set last, once the server is running, so that no request can go out to a port
    // that does not answer yet.
    SetSetting("servicesServer", "http://127.0.0.1:" + std::to_string(port));
  }
  void TearDown() override {
    // stop() makes listen_after_bind return, and only then can join() finish. The thread must be
    // joined before the fixture goes, as destroying a joinable std::thread ends the program.
    server_.stop();
    thread_.join();
    SupportKitTest::TearDown();
  }

  httplib::Server server_;
  std::thread thread_;
  // The line break belongs to the answer: the game must still read it as 500 gold.
  std::string answer_ = "500\n";
  // Any value but 200 is sent as the status, without a body.
  int answerStatus_ = 200;
  std::string lastQuery_;
  std::vector<std::string> requests_;
  std::vector<std::string> confirmed_;
};

TEST_F(RewardServerTest, TheServerGrantsGoldForThisInstall) {
  MainManager* main = MainManager::Instance();
  main->uuid = "0123456789AB";
  const int gold = main->GetUserGold();
  bridge->SendReward();
  // The popup shows that the answer has been handled, so the gold can be checked from here on.
  FramesUntil([&] { return Count("RewardPopup", "Initialize") > 0; });
  EXPECT_EQ(lastQuery_, SupportKit::CatalogueNumber() + "/0123456789AB");
  EXPECT_EQ(main->GetUserGold(), gold + 500);
  EXPECT_EQ(LastOptions("RewardPopup").Get<int>("gold"), 500);
  // The confirmation is a second exchange after the credit. Both ends are waited for: the server
  // having seen it, and the game having dropped the stored id.
  FramesUntil([&] { return !confirmed_.empty() && !Preferences::HasKey(SupportKit::kRewardConfirmKey); });
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(confirmed_, requests_) << "the credited payment is confirmed";
  // With neither key left nothing is open, and the next SendReward starts with a new id.
  EXPECT_FALSE(Preferences::HasKey(SupportKit::kRewardRequestKey));
  EXPECT_FALSE(Preferences::HasKey(SupportKit::kRewardConfirmKey));
}

TEST_F(RewardServerTest, AServerErrorIsAFailureAndAnOddAnswerIsDropped) {
  answerStatus_ = 500;
  bridge->SendReward();
  FramesUntil([&] { return Count("MessagePopup", "Initialize") > 0; });
  EXPECT_EQ(Count("MessagePopup", "Initialize"), 1);
  // The id lies in Preferences, so a retry, even after a restart, can name the same payment.
  const std::string kept = Preferences::GetString(SupportKit::kRewardRequestKey);
  EXPECT_EQ(kept.size(), 16u) << "a request without an answer keeps its id";

  answerStatus_ = 200;
  answer_ = "lots";
  // Two layers: the outer optional tells whether the callback has run, the inner one is the reply
  // itself, which may hold no text.
  std::optional<std::optional<std::string>> reply;
  SupportKit::RequestRewardCode(nullptr, "1", "X", "", [&](const std::optional<std::string>& r) { reply = r; });
  FramesUntil([&] { return reply.has_value(); });
  ASSERT_TRUE(reply.has_value());
  // The kit passes the server's text on unchanged; judging whether it is an amount is left to the
  // bridge.
  EXPECT_EQ(*reply, std::optional<std::string>("lots"));
  const int gold = MainManager::Instance()->GetUserGold();
  // The bridge gets "lots" by hand: no gold is added, and the count below stays at the one popup
  // from the server error.
  bridge->OnRewardReply(*reply);
  EXPECT_EQ(MainManager::Instance()->GetUserGold(), gold);
  EXPECT_EQ(Count("MessagePopup", "Initialize"), 1);
  ASSERT_EQ(requests_.size(), 2u);
  EXPECT_EQ(requests_[1], kept) << "and asks again with it";
  EXPECT_TRUE(confirmed_.empty()) << "an answer that credited nothing is not confirmed";
}

// The real services server: a game that stopped between the server's payment and saving
// the gold, or between saving and confirming, neither loses the gold nor gets it twice.
class RewardPaymentTest : public SupportKitTest {
 protected:
  void SetUp() override {
    SupportKitTest::SetUp();
    std::string error;
    // An in-memory database starts empty for each test and leaves no file behind.
    db_ = services::ServicesDb::Open(":memory:", error);
    ASSERT_TRUE(db_) << error;
    services::ServicesConfig config;
    // Port 0 lets the system choose; port() gives the real number after Start().
    config.port = 0;
    server_ = std::make_unique<services::ServicesServer>(*db_, config);
    ASSERT_TRUE(server_->Start()) << server_->error();
    SetSetting("servicesServer", "http://127.0.0.1:" + std::to_string(server_->port()));
    // This must be the uuid used in Pay and AddGrant, or the game would ask for another install's
    // grants.
    MainManager::Instance()->uuid = "0123456789AB";
  }
  void TearDown() override {
    // The server was built on *db_, so it is taken down while the database still exists.
    server_.reset();
    SupportKitTest::TearDown();
  }
  // What the server pays `requestId` now (the server's side of an earlier attempt).
  std::string Pay(const std::string& requestId) {
    // This goes straight to the server and blocks until it answers. The game's stored keys are
    // untouched, which lets a test build the state left by a stop.
    httplib::Client client("127.0.0.1", server_->port());
    auto res = client.Post(("/reward?catalogue=" + SupportKit::CatalogueNumber() + "&uuid=0123456789AB&request=" +
                            requestId).c_str(), "", "text/plain");
    return res ? res->body : "<no answer>";
  }
  // Nothing is in the air: no request waits for its answer and no credit waits to be confirmed.
  bool Settled() { return !Preferences::HasKey(SupportKit::kRewardRequestKey) && !Preferences::HasKey(SupportKit::kRewardConfirmKey); }

  std::unique_ptr<services::ServicesDb> db_;
  std::unique_ptr<services::ServicesServer> server_;
};

TEST_F(RewardPaymentTest, AStopBeforeCreditingPaysAgainAndAStopBeforeConfirmingPaysNothingTwice) {
  std::string error;
  ASSERT_TRUE(db_->AddGrant("0123456789AB", 300, "", error)) << error;
  MainManager* main = MainManager::Instance();
  const int gold = main->GetUserGold();

  // The server paid this request, but the game stopped before crediting it.
  ASSERT_EQ(Pay("AAAABBBBCCCCDDDD"), "300");
  // This is what a stopped game leaves behind: the id stored, the gold not added. SendReward must
  // reuse the id, and the server answers 300 for it a second time.
  Preferences::SetString(SupportKit::kRewardRequestKey, "AAAABBBBCCCCDDDD");
  bridge->SendReward();
  FramesUntil([&] { return Count("RewardPopup", "Initialize") > 0 && Settled(); });
  // The server answered 300 twice for one id, yet the player's gold rises by 300 once.
  EXPECT_EQ(main->GetUserGold(), gold + 300);
  EXPECT_TRUE(Settled());
  EXPECT_EQ(Pay("EEEEFFFF00001111"), "0") << "confirmed: final on the server";

  // Another grant, paid and credited, but the game stopped before confirming it.
  ASSERT_TRUE(db_->AddGrant("0123456789AB", 40, "", error)) << error;
  ASSERT_EQ(Pay("2222333344445555"), "40");
  // The credit is made by hand and the id stored as owed, which is the state between saving the
  // gold and confirming it.
  main->AddGold(40);
  Preferences::SetString(SupportKit::kRewardConfirmKey, "2222333344445555");
  const int credited = main->GetUserGold();
  bridge->SendReward();
  // The message popup is the expected end: once the owed confirmation is in, the new request finds
  // no open grant and is answered "0".
  FramesUntil([&] { return Count("MessagePopup", "Initialize") > 0 && Settled(); });
  EXPECT_EQ(main->GetUserGold(), credited) << "the owed confirmation went first, so nothing was paid twice";
  EXPECT_EQ(Count("MessagePopup", "Initialize"), 1);
  EXPECT_TRUE(Settled());
}

}  // namespace
}  // namespace dm::game
