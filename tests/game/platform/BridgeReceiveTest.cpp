// What each platform event does to the game, through the host's texts and the direct calls.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/json/JsonUtility.h"
#include "game/audio/AudioManager.h"
#include "game/match/GPGSManager.h"
#include "game/platform/BridgeTestSupport.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/TextManager.h"
#include "game/ui/screens/MessagePopupType.h"

namespace dm::game {
namespace {

using testing::BridgeProbe;

// Feeds platform events to the bridge, either as the host's texts, a number and its fields split
// by bars, or by direct calls, and checks what they leave in MainManager, in the saved record and
// on the views. Count and LastOptions look up the calls made on a view, so a view that an event
// should refresh has to be opened before the event. The later tests go the other way and check
// what the bridge hands to the host and to GPGSManager, and how queued host messages reach it.
class BridgeReceiveTest : public testing::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    main = MainManager::Instance();
  }
  MainManager* main = nullptr;
};

TEST_F(BridgeReceiveTest, TheBareTextSevenIsAdsReady) {
  Open("MainView");
  Open("GameResultPopup");
  // Cleared first, so that a true below can only come from the event.
  main->adsVideoReady2 = false;
  bridge->AdaptReceive("7");
  EXPECT_TRUE(main->adsVideoReady2);
  EXPECT_EQ(Count("MainView", "Refresh"), 1);
  EXPECT_EQ(Count("GameResultPopup", "Refresh_Gold"), 1);
  EXPECT_EQ(Count("GameResultPopup", "Refresh_RewardBtns"), 1);
  // Without the views the flag is still set and nothing else happens.
  UIManager::Instance()->Cleanse();
  main->adsVideoReady2 = false;
  bridge->Receive(RECVTYPE::ADS_READY);
  EXPECT_TRUE(main->adsVideoReady2);
}

TEST_F(BridgeReceiveTest, LanguageSwitchesTheTextListAndRefusesNumbersOutsideTheList) {
  main->language = LANGUAGE::KO;
  const std::string korean = TextManager::Instance()->GetText(TextList::REVIEW);
  bridge->AdaptReceiveInt("2|1");
  EXPECT_EQ(main->language, LANGUAGE::EN);
  const std::string english = TextManager::Instance()->GetText(TextList::REVIEW);
  EXPECT_NE(english, korean);
  // Numbers outside the list and a field that is no number must leave both the language and the
  // loaded texts alone, so that the two stay in step.
  for (const char* text : {"2|16", "2|-1", "2|99999", "2|en"}) {
    bridge->AdaptReceiveInt(text);
    EXPECT_EQ(main->language, LANGUAGE::EN) << text;
    EXPECT_EQ(TextManager::Instance()->GetText(TextList::REVIEW), english) << text;
  }
}

TEST_F(BridgeReceiveTest, NamesVersionsAndNationsNeedTheirFieldAndNationsMustBeCodes) {
  bridge->AdaptReceiveString("0|Draymarch");
  bridge->AdaptReceiveString("1|2.3.4");
  bridge->AdaptReceiveString("3|kr");
  EXPECT_EQ(main->appName, "Draymarch");
  EXPECT_EQ(main->appVersion, "2.3.4");
  EXPECT_EQ(main->nation, "kr");
  // A runaway name is cut, on a character boundary.
  std::string longName;
  // 60 characters make 180 bytes, above the limit of 128. A plain cut at 128 would split the 43rd
  // character; whole characters end at 126 bytes or less, which the remainder check by 3 shows.
  for (int i = 0; i < 60; ++i) longName += "\xea\xb0\x80";  // Hangul syllable GA, 3 bytes each
  bridge->AdaptReceiveString("0|" + longName);
  EXPECT_LE(main->appName.size(), 128u);
  EXPECT_EQ(main->appName.size() % 3, 0u);
  // Puts a known name back, so that the events without a field can be seen to leave it.
  bridge->AdaptReceiveString("0|Draymarch");
  // No field: dropped.
  bridge->AdaptReceiveString("0");
  bridge->AdaptReceive("3");
  EXPECT_EQ(main->appName, "Draymarch");
  // A nation is two lowercase ASCII letters. The texts break that by case, length, an empty field,
  // a path, a digit, and last by two accented letters that take two bytes each.
  for (const char* text : {"3|KR", "3|k", "3|kor", "3|", "3|../x", "3|k1", "3|\xc3\xa9\xc3\xa9"}) {
    bridge->AdaptReceiveString(text);
    EXPECT_EQ(main->nation, "kr") << text;
  }
}

TEST_F(BridgeReceiveTest, MatchStartFillsThePopupOrLoadsTheRaceAndChecksItsFields) {
  Open("MultiMatchPopup");
  // Set beforehand to show that a match start clears the player's own rematch wish.
  main->multiMyRematch = true;
  // The fields are nation and name of the first player, nation and name of the second, then the
  // map index.
  bridge->AdaptReceiveString("15|kr|A|us|B|3");
  EXPECT_TRUE(main->multiPlaying);
  EXPECT_FALSE(main->multiMyRematch);
  Options options = LastOptions("MultiMatchPopup");
  EXPECT_EQ(options.Get<std::string>("nation1"), "kr");
  EXPECT_EQ(options.Get<std::string>("name1"), "A");
  EXPECT_EQ(options.Get<std::string>("nation2"), "us");
  EXPECT_EQ(options.Get<std::string>("name2"), "B");
  EXPECT_EQ(options.Get<int>("mapIndex"), 3);
  EXPECT_FALSE(options.Has("isRealMulti"));

  // A bad nation never reaches a flag path; a short event sets the flags and stops.
  const int shown = Count("MultiMatchPopup", "Initialize");
  // The path and the upper-case US both turn into "none", but the event still fills the popup; it
  // is the one extra Initialize counted below.
  bridge->AdaptReceiveString("15|../../x|A|US|B|4");
  EXPECT_EQ(LastOptions("MultiMatchPopup").Get<std::string>("nation1"), "none");
  EXPECT_EQ(LastOptions("MultiMatchPopup").Get<std::string>("nation2"), "none");
  main->multiPlaying = false;
  // The map index is missing, no number, too high or too low. The playing flag is set before that
  // check, so it holds even though the popup is not filled again.
  for (const char* text : {"15|kr|A|us|B", "15|kr|A|us|B|x", "15|kr|A|us|B|31", "15|kr|A|us|B|0"}) {
    bridge->AdaptReceiveString(text);
    EXPECT_TRUE(main->multiPlaying) << text;
  }
  EXPECT_EQ(Count("MultiMatchPopup", "Initialize"), shown + 1);

  // No popup: a rematch goes straight into the race.
  UIManager::Instance()->Cleanse();
  // With no popup to fill, the event starts loading the scene itself, here even with -1 as the map
  // index.
  bridge->AdaptReceiveString("15|kr|A|us|B|-1");
  EXPECT_TRUE(SceneLoader::Instance()->loading());
}

TEST_F(BridgeReceiveTest, RoomCreateNeedsNationAndName) {
  // An empty field and a missing one are both dropped before any popup is shown.
  bridge->AdaptReceiveString("12|");
  bridge->AdaptReceiveString("12");
  EXPECT_EQ(Count("MultiMatchPopup", "Initialize"), 0);
  // No popup was opened beforehand: the event brings it up with the name, and the ready event
  // after it switches it to waiting.
  bridge->AdaptReceiveString("12|kr|Kim");
  EXPECT_EQ(LastOptions("MultiMatchPopup").Get<std::string>("name1"), "Kim");
  bridge->Receive(RECVTYPE::GAME_MATCHREADY);
  EXPECT_TRUE(LastOptions("MultiMatchPopup").Get<bool>("isWaiting"));
}

// Starts each test from a record with 500 gold and a saveCount of 2, so that a copy can be made
// equal to it or newer. saveCount decides which of two records wins, not the gold.
class SavedGameTest : public BridgeReceiveTest {
 protected:
  // Only these two fields are set; the rest keep the defaults of UserInfo.
  std::string Record(int saveCount, int gold) const {
    UserInfo info;
    info.saveCount = saveCount;
    info.gold = gold;
    return JsonUtility::ToJson(info);
  }
  void SetUp() override {
    BridgeReceiveTest::SetUp();
    // A new game holds 100 gold, and the 400 added here make 500.
    main->AddGold(400);  // 500 gold
    // Each write raises saveCount by one, so the two calls are both needed to reach 2.
    main->WriteUserInfo(false);
    main->WriteUserInfo(false);  // saveCount 2
    Open("MainView");
  }
};

TEST_F(SavedGameTest, ANewerCopyReplacesTheRecordAnOlderOrEqualOneIsKept) {
  // A count of 2 against 2 is not newer, so the copy's 9 gold is ignored, yet the view is
  // refreshed all the same.
  bridge->ReceiveString(static_cast<int>(RECVTYPE::SAVEDGAME_LOAD), {Record(2, 9)});
  EXPECT_EQ(main->GetUserGold(), 500);
  EXPECT_EQ(Count("MainView", "Refresh"), 1);
  EXPECT_EQ(Count("MainView", "Refresh_ItemList"), 1);

  bridge->ReceiveString(static_cast<int>(RECVTYPE::SAVEDGAME_LOAD), {Record(5, 9)});
  EXPECT_EQ(main->GetUserGold(), 9);
  // Written, read back and saved again.
  EXPECT_EQ(main->GetUserInfo().saveCount, 7);
  // Goes in as true and comes back false when a record was found on disk, so the check below shows
  // that the gold was read and is no default.
  bool first = true;
  EXPECT_EQ(FileManager::Instance()->ReadUserInfo(first).gold, 9);
  EXPECT_FALSE(first);
  EXPECT_EQ(Count("MainView", "Refresh"), 2);
}

TEST_F(SavedGameTest, ACopyThatIsNotAProgressRecordNeverReplacesIt) {
  // The whole file is compared at the end, so a write that changed only the counter would show as
  // well.
  const std::string before = ReadData("/Json/userInfo.json");
  // Broken JSON, values that are no object, and known keys with the wrong type. A count of 99
  // would beat the record's 2, so it has to be the check of the content that keeps the record.
  for (const std::string& text : {std::string("{"), std::string("[1,2]"), std::string("{\"saveCount\":99,\"gold\":\"x\"}"),
                                  std::string("{\"saveCount\":\"99\"}"), std::string("null"), std::string("99")}) {
    bridge->AdaptReceiveString("10|" + text);
    EXPECT_EQ(main->GetUserGold(), 500) << text;
    EXPECT_EQ(main->GetUserInfo().saveCount, 2) << text;
  }
  bridge->AdaptReceiveString("10|");  // empty: nothing at all
  EXPECT_EQ(ReadData("/Json/userInfo.json"), before);
}

TEST_F(BridgeReceiveTest, RewardShowsTheFailureOrCreditsTheGold) {
  Open("MainView");
  const int gold = main->GetUserGold();
  // An amount of 0 is the failure reply: a message and no gold.
  bridge->AdaptReceiveInt("11|0");
  Options failure = LastOptions("MessagePopup");
  // The fallback is the other popup type, so a missing option fails the check instead of passing
  // by default.
  EXPECT_EQ(failure.Get<MessagePopupType>("type", MessagePopupType::MP_TYPE_YESNO), MessagePopupType::MP_TYPE_OK);
  EXPECT_EQ(failure.Get<std::string>("msg"), TextManager::Instance()->GetText(TextList::REWARD_FAIL2));
  EXPECT_TRUE(failure.Get<bool>("ads"));
  EXPECT_EQ(main->GetUserGold(), gold);
  // Runs the popup's callback as a press on its button would; after it the view must have been
  // refreshed exactly once.
  failure.Get<LambdaFunc>("ok")();
  EXPECT_EQ(Count("MainView", "Refresh"), 1);

  UIManager::Instance()->Hide("MessagePopup", false);
  bridge->Receive(RECVTYPE::REWARD, 500);
  EXPECT_EQ(main->GetUserGold(), gold + 500);
  // Read from disk, not from memory: the gold must be saved by the time the event returns.
  bool first = true;
  EXPECT_EQ(FileManager::Instance()->ReadUserInfo(first).gold, gold + 500);
  const Options reward = LastOptions("RewardPopup");
  EXPECT_EQ(reward.Get<int>("gold"), 500);
  EXPECT_EQ(reward.Get<std::string>("title"), TextManager::Instance()->GetText(TextList::REWARD_SUCCESS));
  EXPECT_TRUE(static_cast<bool>(reward.Get<LambdaFunc>("ok")));
}

TEST_F(BridgeReceiveTest, RewardAboveTheSaneMaximumIsRefused) {
  Open("MainView");
  const int gold = main->GetUserGold();
  // 100001 is the first amount refused and 100000, sent after the loop, the largest one paid. A
  // refused amount shows the same message as a reply of 0.
  for (const char* reply : {"666610099", "2147483647", "100001"}) {
    UIManager::Instance()->Hide("MessagePopup", false);
    bridge->OnRewardReply(std::string(reply));
    EXPECT_EQ(main->GetUserGold(), gold) << reply;
    EXPECT_EQ(LastOptions("MessagePopup").Get<std::string>("msg"), TextManager::Instance()->GetText(TextList::REWARD_FAIL2))
        << reply;
  }
  bridge->OnRewardReply(std::string("100000"));
  EXPECT_EQ(main->GetUserGold(), gold + 100000);
}

TEST_F(BridgeReceiveTest, RewardRepliesThatAreNotNumbersAreDroppedAndNoneIsAFailure) {
  // A reply that is present but not a number, the empty text included, is dropped without a popup.
  // nullopt stands for no reply at all and shows the failure.
  bridge->OnRewardReply(std::string("abc"));
  bridge->OnRewardReply(std::string(""));
  EXPECT_EQ(Count("MessagePopup", "Initialize"), 0);
  bridge->OnRewardReply(std::nullopt);
  EXPECT_EQ(Count("MessagePopup", "Initialize"), 1);
  const int gold = main->GetUserGold();
  bridge->OnRewardReply(std::string("40"));
  EXPECT_EQ(main->GetUserGold(), gold + 40);
}

TEST_F(BridgeReceiveTest, AdsRewardPaysSavesAndRefreshes) {
  Open("GameResultPopup");
  const int gold = main->GetUserGold();
  // This event carries no amount; the gold comes from MetaInfo. It also clears both ready flags,
  // so another video has to be reported ready first.
  bridge->AdaptReceive("8");
  EXPECT_EQ(main->GetUserGold(), gold + MetaInfo::adsVideoGold);
  EXPECT_FALSE(main->adsVideoReady1);
  EXPECT_FALSE(main->adsVideoReady2);
  bool first = true;
  EXPECT_EQ(FileManager::Instance()->ReadUserInfo(first).gold, gold + MetaInfo::adsVideoGold);
  EXPECT_EQ(Count("GameResultPopup", "Refresh_GetReward"), 1);
}

TEST_F(BridgeReceiveTest, SignInAndOutRefreshThePlayServicesPopupOnlyWhenOnTop) {
  Open("GameCenterPopup");
  bridge->AdaptReceive("5");
  EXPECT_TRUE(main->signIn);
  EXPECT_EQ(Count("GameCenterPopup", "Refresh"), 1);
  // Now another popup lies on top, so the sign-out still changes the flag but the refresh count
  // stays at 1.
  Open("MessagePopup");
  bridge->AdaptReceive("6");
  EXPECT_FALSE(main->signIn);
  EXPECT_EQ(Count("GameCenterPopup", "Refresh"), 1);
}

TEST_F(BridgeReceiveTest, ADisconnectTellsTheOpponentOncePerMatch) {
  // No match running: no toast, no exit, but the flag is set.
  bridge->AdaptReceive("19");
  EXPECT_TRUE(main->multiEnemyDisconnect);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_EQ(bridge->gameExitsSent(), 0);

  // Sets multiPlaying, which the disconnect above lacked; only with a match running does the event
  // lead to a toast and an exit.
  bridge->AdaptReceiveString("15|kr|A|us|B|3");
  Open("MultiMatchPopup");
  // The first event ends the match and clears multiPlaying, so the second finds no match running:
  // one toast and one exit for the two of them.
  bridge->AdaptReceive("19");
  bridge->AdaptReceive("18");
  EXPECT_EQ(Toasts(), std::vector<std::string>{TextManager::Instance()->GetText(TextList::MULTI_LEFTROOM)});
  EXPECT_EQ(bridge->gameExitsSent(), 1);
  EXPECT_FALSE(main->multiPlaying);
  EXPECT_EQ(UIManager::Instance()->GetView("MultiMatchPopup"), nullptr);
}

TEST_F(BridgeReceiveTest, RematchFromTheOpponentStartsItWhenThisPlayerAskedToo) {
  main->multiEnemyDisconnect = true;
  // The opponent's wish alone is only noted, and it takes back an earlier disconnect, since a
  // player who asks again is still there.
  bridge->AdaptReceive("17");
  EXPECT_TRUE(main->multiEnemyRematch);
  EXPECT_FALSE(main->multiEnemyDisconnect);
  EXPECT_TRUE(bridge->matchRequests().empty());
  // With both wishes set, the same event now sends the rematch request. Each of the two events
  // shows a toast, which gives the 2 below.
  main->multiMyRematch = true;
  bridge->AdaptReceive("17");
  EXPECT_EQ(bridge->matchRequests(), std::vector<int>{static_cast<int>(SENDTYPE::GAME_START_REMATCH)});
  EXPECT_EQ(Toasts().size(), 2u);
}

TEST_F(BridgeReceiveTest, SoundFromTheHostFollowsTheMusicSwitch) {
  struct Case {
    bool musicOn;
    const char* text;
    float volume;
  };
  // 0 mutes, and 1 and 7 both give full volume, so the number works as a switch and not as a
  // level. With the music turned off, even a 1 gives 0.
  for (const Case& c : {Case{true, "20|0", 0.0f}, Case{true, "20|1", 1.0f}, Case{false, "20|1", 0.0f},
                        Case{true, "20|7", 1.0f}}) {
    main->GetHardWareInfo().sound_bgm = c.musicOn;
    // 0.5 is none of the expected volumes, so an event that changed nothing would fail the check.
    AudioManager::Instance()->SetVolumeBGM(0.5f);
    bridge->AdaptReceiveInt(c.text);
    EXPECT_EQ(AudioManager::Instance()->VolumeBGM, c.volume) << c.text << " music " << c.musicOn;
    // There may be no source, and then only the manager's value is checked. The source plays at
    // 0.8 of it, so 1.0 becomes 0.8.
    if (AudioSource* music = AudioManager::Instance()->bgmSource()) {
      EXPECT_FLOAT_EQ(music->volume, c.volume * 0.8f);
    }
  }
}

TEST_F(BridgeReceiveTest, UnknownNumbersDoNothing) {
  const std::string before = JsonUtility::ToJson(main->GetUserInfo());
  for (const char* text : {"4", "9", "21", "-3", "2147483647"}) bridge->AdaptReceive(text);
  // 10 loads a saved game when it comes as a string; through the byte entry it must do nothing.
  bridge->AdaptReceiveByteArray("10|1|2");
  EXPECT_EQ(JsonUtility::ToJson(main->GetUserInfo()), before);
  EXPECT_TRUE(BridgeProbe::log().empty());
}

// ---- Outgoing routes ----

TEST_F(BridgeReceiveTest, HostRoutesCarryTheirTypeAndPayload) {
  main->uuid = "0123456789AB";
  bridge->SendUUID();
  bridge->SendAppName();
  bridge->SendHelp();
  bridge->SendToastQuickMessage("hi");
  bridge->send(SENDTYPE::SHOWDIALOG, 4, 5, 6);
  bridge->send(SENDTYPE::HIDEDIALOG, std::vector<std::uint8_t>{1, 2});
  // The entries are checked by position, in the order of the six sends above, so an assert on the
  // size has to come before the indexing.
  ASSERT_EQ(hostCalls.size(), 6u);
  EXPECT_EQ(hostCalls[0].type, 0);
  EXPECT_EQ(hostCalls[0].text, "0123456789AB");
  // A route without numbers of its own arrives with three zeros.
  EXPECT_EQ(hostCalls[1].numbers, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(hostCalls[2].type, 25);
  EXPECT_EQ(hostCalls[3].type, 22);
  EXPECT_EQ(hostCalls[3].text, "hi");
  EXPECT_EQ(hostCalls[4].numbers, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(hostCalls[5].bytes, (std::vector<std::uint8_t>{1, 2}));
  // Without a host the messages are lost, quietly after one log line.
  HostApplication::SetCurrent(nullptr);
  bridge->SendShare();
  EXPECT_EQ(hostCalls.size(), 6u);
}

TEST_F(BridgeReceiveTest, AchievementReportsStepTheCountingOnesAndUnlockTheRest) {
  GPGSManager* gpgs = GPGSManager::Instance();
  gpgs->ClearRequests();
  bridge->SendAchievementRecode(ACHIEVEMENT::STAGE400, 0);  // a step of 0 is ignored
  bridge->SendAchievementRecode(ACHIEVEMENT::MULTI100, 12);
  // STAGE1 is not a counting achievement, so the report becomes an unlock. Three reports thus
  // leave two requests, as the step of 0 sends none.
  bridge->SendAchievementRecode(ACHIEVEMENT::STAGE1, 5);
  ASSERT_EQ(gpgs->requests().size(), 2u);
  EXPECT_EQ(gpgs->requests()[0].what, "step");
  EXPECT_EQ(gpgs->requests()[0].index, static_cast<int>(ACHIEVEMENT::MULTI100));
  EXPECT_EQ(gpgs->requests()[0].value, 12);
  EXPECT_EQ(gpgs->requests()[1].what, "unlock");
  EXPECT_EQ(gpgs->requests()[1].index, static_cast<int>(ACHIEVEMENT::STAGE1));
}

TEST_F(BridgeReceiveTest, TheMapIndexIsPickedAmongTheRaceMaps) {
  // The pick can differ from call to call, so one call would prove little. Maps count from 1,
  // which makes 0 as wrong as a number above multiStageCount.
  for (int i = 0; i < 200; ++i) {
    bridge->AdaptReceive("14");
    EXPECT_GE(bridge->lastMapIndex(), 1);
    EXPECT_LE(bridge->lastMapIndex(), MetaInfo::multiStageCount);
  }
}

TEST_F(BridgeReceiveTest, HostMessagesReachTheBridgeByObjectNameOnTheNextFrame) {
  // Send only queues the text, so the name is still the old one until a frame has run. Deliver
  // acts at once and returns false when the entry or the object is unknown.
  HostMessages::Send("AdaptManager", "AdaptReceiveString", "0|Queued");
  EXPECT_NE(main->appName, "Queued");
  rt_.RunFrames(1);
  EXPECT_EQ(main->appName, "Queued");
  EXPECT_FALSE(HostMessages::Deliver("AdaptManager", "NoSuchEntry", "0|x"));
  EXPECT_FALSE(HostMessages::Deliver("NoSuchObject", "AdaptReceiveString", "0|x"));
  // The prefix adds 2 bytes to kMaxTextBytes, which puts the text just over the limit; it is
  // refused whole, not cut, and the name stays.
  EXPECT_FALSE(HostMessages::Deliver("AdaptManager", "AdaptReceiveString",
                                     "0|" + std::string(HostMessages::kMaxTextBytes, 'x')));
  EXPECT_EQ(main->appName, "Queued");
}

}  // namespace
}  // namespace dm::game
