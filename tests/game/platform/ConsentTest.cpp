// Consent: which players are asked, what is remembered across starts, and the EU check
// against a consent server on this machine.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/platform/PlatformSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "game/platform/GdprManager.h"
#include "game/support/GameTestFixture.h"

namespace dm::game {
namespace {

void SetSetting(const std::string& key, const std::string& value) {
  std::string error;
  Settings::Get().SetFromText(key, value, error);
}

class ConsentTest : public testing::GameTest {
 protected:
  void TearDown() override {
    SetSetting("nation", "");
    SetSetting("consentServer", "");
    GameTest::TearDown();
  }
  // A start of the game on a device in `country`: the manager reads the country, then the
  // start-up asks whether the consent scene is needed.
  bool Start(const std::string& country) {
    SetSetting("nation", country);
    GdprManager* gdpr = GdprManager::Instance();
    gdpr->Init();
    return gdpr->checkGdprOn();
  }
};

TEST_F(ConsentTest, CountryDecidesWhetherTheConsentSceneIsShown) {
  struct Case {
    const char* country;
    bool asked;
  } cases[] = {
      {"de", true}, {"DE", true}, {"NO", true}, {"gb", true},
      {"deu", true},   // a longer code matches on its first two letters
      {"us", false}, {"kr", false}, {"d", false},
      {"", false}, {"null", false},  // no country reported: not applicable
  };
  for (const Case& c : cases) {
    Preferences::DeleteAll();
    EXPECT_EQ(Start(c.country), c.asked) << c.country;
    GdprManager* gdpr = GdprManager::Instance();
    EXPECT_EQ(Preferences::GetString("GDPR_COUNTRY"), c.country);
    EXPECT_EQ(gdpr->isGdprPopOn, c.asked) << c.country;
    EXPECT_EQ(gdpr->isGDPROptionBtnOn, c.asked) << c.country;
    // Outside the area the question is settled for good, without an agreement.
    EXPECT_EQ(Preferences::GetInt("GDPR_CHECK_ON", 1), c.asked ? 1 : 0) << c.country;
    EXPECT_EQ(Preferences::GetInt("GDPR_AGREE", 0), 0) << c.country;
  }
}

TEST_F(ConsentTest, AskedAtEveryStartUntilAgreedAndAgainAfterDisagreeing) {
  EXPECT_TRUE(Start("de"));
  EXPECT_TRUE(Start("de"));  // not answered: asked again
  GdprManager::Instance()->setAgree();
  EXPECT_EQ(Preferences::GetInt("GDPR_AGREE"), 1);
  EXPECT_EQ(Preferences::GetInt("GDPR_CHECK_ON"), 0);
  EXPECT_FALSE(Start("de"));
  EXPECT_TRUE(GdprManager::Instance()->isGDPROptionBtnOn);  // the option popup offers to review it
  EXPECT_FALSE(GdprManager::Instance()->isGdprPopOn);

  // Disagreeing from the option popup reopens the question (and the game quits).
  GdprManager::Instance()->setDisAgree();
  EXPECT_FALSE(GdprManager::Instance()->isGDPROptionBtnOn);
  EXPECT_TRUE(Start("de"));

  // A player who moves out of the area is no longer asked.
  EXPECT_FALSE(Start("us"));
  EXPECT_FALSE(GdprManager::Instance()->isGDPROptionBtnOn);
}

TEST_F(ConsentTest, CountryFromTheLocaleWhenNoneIsSet) {
  SetSetting("nation", "");
  const char* saved = std::getenv("LC_ALL");
  const std::string keep = saved != nullptr ? saved : "";
  struct Case {
    const char* locale;
    const char* country;
  } cases[] = {{"pl_PL.UTF-8", "PL"}, {"fr_BE@euro", "BE"}, {"C.UTF-8", ""}, {"POSIX", ""}};
  for (const Case& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(GdprManager::gdpr_getDeviceCountry(), c.country) << c.locale;
  }
  setenv("LC_ALL", "pl_PL.UTF-8", 1);
  EXPECT_TRUE(Start(""));  // Poland is in the area
  SetSetting("nation", "us");
  EXPECT_EQ(GdprManager::gdpr_getDeviceCountry(), "us");  // the setting wins over the locale
  if (saved != nullptr) setenv("LC_ALL", keep.c_str(), 1);
  else unsetenv("LC_ALL");
}

// A consent server on 127.0.0.1 whose EU check answers as the test says.
class FakeConsentServer {
 public:
  enum class Answer { Yes, LowerYes, Silent, Error };

  FakeConsentServer() {
    server_.Get("/GdprServer/euip.aspx", [this](const httplib::Request&, httplib::Response& res) {
      switch (answer_.load()) {
        case Answer::Yes: res.set_content("Yes", "text/plain"); break;
        case Answer::LowerYes: res.set_content("yes", "text/plain"); break;
        case Answer::Error:
          res.status = 500;
          res.set_content("Yes", "text/plain");  // a failed request counts, whatever its body
          break;
        case Answer::Silent: {
          // Answers "Yes" only after the test lets it (well past the limit).
          std::unique_lock<std::mutex> lock(mutex_);
          released_.wait_for(lock, std::chrono::seconds(6), [this] { return release_; });
          res.set_content("Yes", "text/plain");
          break;
        }
      }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeConsentServer() {
    Release();
    server_.stop();
    thread_.join();
  }
  void SetAnswer(Answer answer) { answer_ = answer; }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    release_ = true;
    released_.notify_all();
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<Answer> answer_{Answer::Yes};
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

TEST_F(ConsentTest, IpCheckCountsOnlyACapitalYesInTime) {
  FakeConsentServer server;
  SetSetting("consentServer", server.address());
  struct Case {
    FakeConsentServer::Answer answer;
    bool eu;
    bool timedOut;
    const char* what;
  } cases[] = {
      {FakeConsentServer::Answer::Yes, true, false, "Yes"},
      {FakeConsentServer::Answer::LowerYes, false, false, "yes"},
      {FakeConsentServer::Answer::Error, false, false, "HTTP 500"},
      {FakeConsentServer::Answer::Silent, false, true, "no answer within 3 s"},
  };
  for (const Case& c : cases) {
    server.SetAnswer(c.answer);
    Preferences::DeleteAll();
    Start("");  // no country: settled as not applicable, until the check says otherwise
    GdprManager* gdpr = GdprManager::Instance();
    EXPECT_EQ(gdpr->GDPR_IPCHECK_URL, "http://" + server.address() + "/GdprServer/euip.aspx");
    gdpr->StartIpCheck();
    ASSERT_TRUE(gdpr->isGdprIpChecking);
    // Game time runs at 0.1 s a frame, far faster than the wall clock, so the silent server
    // is still thinking when the 3 s limit passes; the other answers come within a few frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (gdpr->isGdprIpChecking && std::chrono::steady_clock::now() < deadline) {
      rt_.Tick(c.timedOut ? 0.1f : 0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(c.timedOut ? 1 : 5));
    }
    ASSERT_FALSE(gdpr->isGdprIpChecking) << c.what;
    EXPECT_EQ(gdpr->isGdprIpCheckTimerEnd, c.timedOut) << c.what;
    EXPECT_EQ(gdpr->isGdprPopOn, c.eu) << c.what;
    EXPECT_EQ(gdpr->isGDPROptionBtnOn, c.eu) << c.what;
    if (c.timedOut) {
      EXPECT_GE(gdpr->fGdprCheckIpDt, GdprManager::GDPR_CHECKIP_ENDTIME);
      EXPECT_EQ(Preferences::GetInt("GDPR_CHECK_ON", 1), 0);
      // The "Yes" that arrives after the limit changes nothing.
      server.Release();
      const auto late = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (PlatformSystem::Get()->pendingRequests() > 0 && std::chrono::steady_clock::now() < late) {
        rt_.Tick(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      rt_.Tick(0.0f);
      EXPECT_FALSE(gdpr->isGdprPopOn);
    }
  }
}

TEST_F(ConsentTest, IpCheckWithoutAConsentServerFailsSafe) {
  SetSetting("consentServer", "");
  Start("");
  GdprManager* gdpr = GdprManager::Instance();
  gdpr->StartIpCheck();
  EXPECT_FALSE(gdpr->isGdprIpChecking);
  EXPECT_FALSE(gdpr->isGdprPopOn);
  EXPECT_EQ(Preferences::GetInt("GDPR_CHECK_ON", 1), 0);
}

}  // namespace
}  // namespace dm::game
