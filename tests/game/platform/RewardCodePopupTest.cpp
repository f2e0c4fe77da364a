// The reward-code popup against the real services server: a typed code is paid once, a
// request that got no answer keeps the popup open and is paid when asked again, and an
// earlier unanswered code is asked again before a new one, so no payment is lost.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/platform/BridgeTestSupport.h"
#include "game/platform/RewardCodePopup.h"
#include "game/platform/SupportKit.h"
#include "game/ui/UIManager.h"
#include "services/ServicesDb.h"
#include "services/ServicesServer.h"

namespace dm::game {
namespace {

constexpr const char* kUuid = "0123456789AB";

void SetServer(const std::string& address) {
  std::string error;
  ASSERT_TRUE(Settings::Get().SetFromText("servicesServer", address, error)) << error;
}

class RewardCodePopupTest : public testing::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    InputSystem::Get();
    Input::Reset();
    RegisterGameComponents();  // the real popup, beside the bridge's probe views
    std::string error;
    db_ = services::ServicesDb::Open(":memory:", error);
    ASSERT_TRUE(db_) << error;
    ASSERT_TRUE(db_->AddRewardCode("SPRING-250", 250, 10, "", error)) << error;
    ASSERT_TRUE(db_->AddRewardCode("SUMMER-100", 100, 10, "", error)) << error;
    services::ServicesConfig config;
    config.port = 0;
    server_ = std::make_unique<services::ServicesServer>(*db_, config);
    ASSERT_TRUE(server_->Start()) << server_->error();
    SetServer(ServerAddress());
  }
  void TearDown() override {
    server_.reset();
    SetServer("");
    Input::Reset();
    BridgeTest::TearDown();
  }
  std::string ServerAddress() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }

  RewardCodePopup* Open() {
    SupportKit::ShowRewardCode(nullptr, SupportKit::CatalogueNumber(), kUuid,
                               [this](const std::optional<std::string>& r) { replies.push_back(r.value_or("<none>")); });
    return UIManager::Instance()->GetView<RewardCodePopup>();
  }
  void Type(const std::string& text) {
    TextInput::InjectText(text);
    rt_.RunFrames(1);
  }
  void FramesUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) {
      rt_.RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  static bool Settled() {
    return !Preferences::HasKey(SupportKit::kRewardRequestKey) && !Preferences::HasKey(SupportKit::kRewardConfirmKey);
  }

  std::unique_ptr<services::ServicesDb> db_;
  std::unique_ptr<services::ServicesServer> server_;
  std::vector<std::string> replies;
};

TEST_F(RewardCodePopupTest, ATypedCodeIsPaidOncePerInstall) {
  RewardCodePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  TextField* field = popup->codeField();
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->isFocused()) << "the keyboard comes up with the popup";
  Type("spring-250!");  // typed in lower case, with a stray sign
  EXPECT_EQ(field->text(), "SPRING-250");
  Input::InjectKey(Key::Return, true);
  rt_.RunFrames(1);
  Input::InjectKey(Key::Return, false);
  EXPECT_TRUE(popup->waiting());
  FramesUntil([&] { return !replies.empty() && Settled(); });
  EXPECT_EQ(replies, (std::vector<std::string>{"250"}));
  EXPECT_EQ(UIManager::Instance()->GetView<RewardCodePopup>(), nullptr) << "the answer closes the popup";
  EXPECT_TRUE(Settled()) << "credited and confirmed";

  // The same code again from this install gives nothing; the field starts empty each time.
  popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->codeField()->text(), "");
  Type("SPRING-250");
  popup->OnClickRedeem();
  FramesUntil([&] { return replies.size() == 2 && Settled(); });
  EXPECT_EQ(replies, (std::vector<std::string>{"250", "0"}));
}

TEST_F(RewardCodePopupTest, NoAnswerKeepsThePopupAndAnEarlierUnansweredCodeIsPaidBeforeANewOne) {
  SetServer("http://127.0.0.1:1");  // nobody there
  RewardCodePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  Type("SPRING-250");
  popup->OnClickRedeem();
  FramesUntil([&] { return !popup->waiting(); });
  EXPECT_TRUE(replies.empty());
  ASSERT_EQ(UIManager::Instance()->GetView<RewardCodePopup>(), popup) << "still open to try again";
  EXPECT_NE(popup->statusLabel()->text.find("No answer"), std::string::npos) << popup->statusLabel()->text;
  EXPECT_EQ(Preferences::GetString(SupportKit::kRewardRequestCodeKey), "SPRING-250") << "kept with its request";

  // The server is back; the player types another code. The first is paid first.
  SetServer(ServerAddress());
  popup->codeField()->Focus();
  popup->codeField()->SetText("");
  Type("SUMMER-100");
  popup->OnClickRedeem();
  FramesUntil([&] { return replies.size() == 2 && Settled(); });
  EXPECT_EQ(replies, (std::vector<std::string>{"250", "100"}));
  EXPECT_TRUE(Settled());
}

TEST_F(RewardCodePopupTest, ClosingWithoutRedeemingRepliesNothing) {
  RewardCodePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  Type("SPRING");
  // Escape first cancels the edit (the popup stays), then closes the popup.
  Input::InjectKey(Key::Escape, true);
  rt_.RunFrames(1);
  Input::InjectKey(Key::Escape, false);
  rt_.RunFrames(1);
  EXPECT_EQ(popup->codeField()->text(), "");
  EXPECT_EQ(UIManager::Instance()->GetView<RewardCodePopup>(), popup);
  Input::InjectKey(Key::Escape, true);
  rt_.RunFrames(1);
  Input::InjectKey(Key::Escape, false);
  rt_.RunFrames(2);
  EXPECT_EQ(UIManager::Instance()->GetView<RewardCodePopup>(), nullptr);
  EXPECT_TRUE(replies.empty());
}

}  // namespace
}  // namespace dm::game
