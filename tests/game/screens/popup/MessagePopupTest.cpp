// The message popup's two layouts, its reuse of earlier options, the ad offset, and how
// each button and the back key close it; the reward and daily-gift popups' OK.
#include <string>
#include <vector>

#include "game/screens/popup/PopupTestSupport.h"
#include "game/ui/screens/popup/EveryDayPopup.h"
#include "game/ui/screens/popup/MessagePopup.h"
#include "game/ui/screens/popup/RewardPopup.h"

namespace dm::game {
namespace {

using testing::PopupTest;

// Drives the message, reward and daily-gift popups through the real UI manager by pressing their
// widgets or the back key. A test shows a popup with a map of options, gives one input, then
// checks the recorded answers, the click sound and which view is on top. The recording callbacks
// write to fields of the fixture, so a test that loops has to clear the list between rounds. A
// popup hidden with false comes back as the same object with its earlier options, so the order of
// the shows inside a test is part of what it proves.
class MessagePopupTest : public PopupTest {
 protected:
  // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. A
  // failed show is therefore reported here, but the null still goes back to the caller.
  MessagePopup* ShowMessage(const Options& options) {
    auto* popup = UIManager::Instance()->Show<MessagePopup>(options);
    EXPECT_NE(popup, nullptr);
    return popup;
  }
  glm::vec3 PanelPosition(MessagePopup* popup) const { return Widget(popup, "imgPopup")->localPosition(); }

  // The callbacks record their key, and whether the popup had already closed.
  std::vector<std::string> answers;
  // Starts true and can only drop to false, so a single answer given too early in a loop still
  // shows after the last round.
  bool closedBeforeEveryAnswer = true;
  // The order is checked inside the callback, because once the press has returned the popup is
  // gone either way. The key is captured by value since callers pass temporaries, and the captured
  // fixture has to outlive the popup's use of the callback.
  LambdaFunc Answer(const std::string& key) {
    return [this, key] {
      answers.push_back(key);
      if (UIManager::Instance()->IsTopView("MessagePopup")) closedBeforeEveryAnswer = false;
    };
  }
  // Fills in all three callbacks whatever the type, so a button wired to the wrong one shows up as
  // a wrong key in the answers and not as silence.
  Options WithCallbacks(MessagePopupType type) {
    return Options{{"type", type}, {"msg", std::string("Really?")}, {"yes", Answer("yes")}, {"no", Answer("no")},
                   {"ok", Answer("ok")}};
  }
  using Answers = std::vector<std::string>;
};

TEST_F(MessagePopupTest, EachTypeShowsItsButtonsAndAnUnknownTypeLeavesThemAsTheyWere) {
  MessagePopup* popup = ShowMessage({{"type", MessagePopupType::MP_TYPE_OK}, {"msg", std::string("Hello")}});
  EXPECT_EQ(TextOf(popup, "lblText"), "Hello");
  EXPECT_TRUE(Active(popup, "btnYes2"));
  EXPECT_FALSE(Active(popup, "btnYes"));
  EXPECT_FALSE(Active(popup, "btnNo"));
  UIManager::Instance()->Hide("MessagePopup", false);

  popup = ShowMessage({{"type", MessagePopupType::MP_TYPE_YESNO}});
  EXPECT_FALSE(Active(popup, "btnYes2"));
  EXPECT_TRUE(Active(popup, "btnYes"));
  EXPECT_TRUE(Active(popup, "btnNo"));
  UIManager::Instance()->Hide("MessagePopup", false);

  // The value 5 matches neither layout. The expected buttons are those of the yes/no show just
  // before it, so this step depends on that order.
  popup = ShowMessage({{"type", static_cast<MessagePopupType>(5)}});
  EXPECT_FALSE(Active(popup, "btnYes2"));
  EXPECT_TRUE(Active(popup, "btnYes"));
  EXPECT_TRUE(Active(popup, "btnNo"));
}

TEST_F(MessagePopupTest, AReusedPopupKeepsWhatAbsentKeysSetBefore) {
  // Sets type, callbacks and ads together. The next show passes a message alone, so whatever else
  // it displays must come from here.
  MessagePopup* first = ShowMessage(WithCallbacks(MessagePopupType::MP_TYPE_YESNO).Set("ads", true));
  Press(first, "btnYes");
  EXPECT_EQ(answers, Answers{"yes"});

  MessagePopup* again = ShowMessage({{"msg", std::string("Second")}});
  // The same pointer shows that the object was reused; the checks below on type, button and offset
  // rest on that.
  EXPECT_EQ(again, first);
  EXPECT_EQ(TextOf(again, "lblText"), "Second");
  EXPECT_EQ(again->type(), MessagePopupType::MP_TYPE_YESNO);
  EXPECT_TRUE(Active(again, "btnNo"));
  EXPECT_FLOAT_EQ(PanelPosition(again).x, MessagePopup::kAdsOffsetX);
  Press(again, "btnYes");
  EXPECT_EQ(answers, (Answers{"yes", "yes"}));  // the earlier "yes" still answers
}

TEST_F(MessagePopupTest, WithTheRectangleAdThePanelStands298ToTheRight) {
  MessagePopup* popup = ShowMessage({{"ads", true}});
  EXPECT_EQ(PanelPosition(popup), glm::vec3(298.0f, 80.0f, 0.0f));
  UIManager::Instance()->Hide("MessagePopup", false);
  // The false has to be given outright: as the reuse test shows, a missing "ads" key would leave
  // the panel at x = 298.
  popup = ShowMessage({{"ads", false}});
  EXPECT_EQ(PanelPosition(popup), glm::vec3(0.0f, 80.0f, 0.0f));
}

TEST_F(MessagePopupTest, EachButtonHidesThePopupFirstThenCallsItsCallbackWithItsSound) {
  struct Case {
    MessagePopupType type;
    const char* button;
    const char* sound;
    const char* answer;
  };
  // Two rows expect the same sound, so the sound alone does not tell the buttons apart; the answer
  // key does.
  const Case cases[] = {
      {MessagePopupType::MP_TYPE_YESNO, "btnNo", "Sounds/SFX/Sn6", "no"},
      {MessagePopupType::MP_TYPE_YESNO, "btnYes", "Sounds/SFX/Sn5", "yes"},
      {MessagePopupType::MP_TYPE_OK, "btnYes2", "Sounds/SFX/Sn5", "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    answers.clear();
    // Without this, Sn5 left over from the "btnYes" round could satisfy the check in the "btnYes2"
    // round.
    Silence();
    MessagePopup* popup = ShowMessage(WithCallbacks(c.type));
    Press(popup, c.button);
    EXPECT_EQ(answers, Answers{c.answer});
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(Playing(c.sound));
  }
  // Checked once after the loop, as the flag keeps a failure from any of the rounds.
  EXPECT_TRUE(closedBeforeEveryAnswer);
}

TEST_F(MessagePopupTest, TheBackKeyAnswersNoToAQuestionAndOkToANoticeEvenWhileLocked) {
  MessagePopup* popup = ShowMessage(WithCallbacks(MessagePopupType::MP_TYPE_YESNO));
  // The lock holds back the buttons but not the back key, so the answer must arrive although the
  // lock is on.
  popup->SetLockButton(true);
  BackKey();
  EXPECT_EQ(answers, Answers{"no"});
  EXPECT_TRUE(Playing("Sounds/SFX/Sn6"));
  EXPECT_FALSE(UIManager::Instance()->IsTopView("MessagePopup"));

  Silence();
  // Passes no callbacks, so "ok" can only come from the first show, whose popup the back key
  // merely hid.
  popup = ShowMessage({{"type", MessagePopupType::MP_TYPE_OK}});
  BackKey();
  EXPECT_EQ(answers, (Answers{"no", "ok"}));  // the notice kept the earlier "ok"
  EXPECT_TRUE(Playing("Sounds/SFX/Sn5"));
  EXPECT_FALSE(UIManager::Instance()->IsTopView("MessagePopup"));

  popup = ShowMessage({{"type", static_cast<MessagePopupType>(3)}});
  BackKey();
  EXPECT_TRUE(UIManager::Instance()->IsTopView("MessagePopup"));  // no answer for an unknown type
}

TEST_F(MessagePopupTest, ButtonsWaitWhileLockedOrCoveredAndMissingCallbacksJustClose) {
  MessagePopup* popup = ShowMessage(WithCallbacks(MessagePopupType::MP_TYPE_OK));
  popup->SetLockButton(true);
  Press(popup, "btnYes2");
  // Unlocked again before the popup is covered, so the second press is stopped by the cover alone
  // and each condition is tested separately.
  popup->SetLockButton(false);
  UIManager::Instance()->Show("RewardPopup");
  Press(popup, "btnYes2");
  EXPECT_TRUE(answers.empty());
  UIManager::Instance()->Hide("RewardPopup", false);
  // True drops the object, where false would keep it for reuse, and the frame run afterwards lets
  // the removal finish. Otherwise the old "ok" callback would still be there and the list would
  // not stay empty.
  UIManager::Instance()->Hide("MessagePopup", true);
  rt_.RunFrames(1, 0.02f);

  // A fresh popup with no callbacks at all closes on every input and calls nothing.
  popup = ShowMessage({{"type", MessagePopupType::MP_TYPE_OK}});
  Press(popup, "btnYes2");
  EXPECT_FALSE(UIManager::Instance()->IsTopView("MessagePopup"));
  // Reuses the popup of the previous show, which never received a callback, so the back key's "no"
  // has nothing to call either.
  popup = ShowMessage({{"type", MessagePopupType::MP_TYPE_YESNO}});
  BackKey();
  EXPECT_FALSE(UIManager::Instance()->IsTopView("MessagePopup"));
  EXPECT_TRUE(answers.empty());
}

TEST_F(MessagePopupTest, TheRewardPopupShowsTitleAndGoldAndItsOkAndBackKeyBothClose) {
  for (const bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "btnYes2");
    Silence();
    // The callback refers to this round's counter. That holds because each round passes a new
    // "ok", which replaces the one pointing at the previous counter.
    int okCount = 0;
    auto* popup = UIManager::Instance()->Show<RewardPopup>(
        {{"title", std::string("Reward received!")}, {"gold", 250}, {"ok", LambdaFunc([&] { ++okCount; })}});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(popup, "lblTitle"), "Reward received!");
    EXPECT_EQ(TextOf(popup, "lblGold"), "250");
    if (byBackKey) BackKey();
    else Press(popup, "btnYes2");
    EXPECT_EQ(okCount, 1);
    EXPECT_TRUE(Playing("Sounds/SFX/Sn5"));
    EXPECT_FALSE(UIManager::Instance()->IsTopView("RewardPopup"));
  }
}

TEST_F(MessagePopupTest, TheDailyGiftKeepsItsTemplateGoldAndClosesOnOkAndBackKey) {
  auto* popup = UIManager::Instance()->Show<EveryDayPopup>();
  ASSERT_NE(popup, nullptr);
  // The text is read from the template and not written here as a number, so the test keeps working
  // when the gift amount in the template changes.
  const std::string templateGold = TextOf(popup, "lblGold");
  EXPECT_FALSE(templateGold.empty());
  Press(popup, "btnYes2");
  EXPECT_FALSE(UIManager::Instance()->IsTopView("EveryDayPopup"));
  // Getting the same object back makes the text comparison meaningful: opening the popup again
  // must not overwrite its gold label.
  ASSERT_EQ(UIManager::Instance()->Show<EveryDayPopup>(), popup);
  EXPECT_EQ(TextOf(popup, "lblGold"), templateGold);
  // The earlier press on OK may still be sounding, so it is cut off to let Sn5 below speak for the
  // back key.
  Silence();
  BackKey();
  EXPECT_FALSE(UIManager::Instance()->IsTopView("EveryDayPopup"));
  EXPECT_TRUE(Playing("Sounds/SFX/Sn5"));
}

}  // namespace
}  // namespace dm::game
