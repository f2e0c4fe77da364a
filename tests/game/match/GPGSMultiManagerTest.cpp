// The match transport against an in-memory client: the exchange up to the race on both
// sides of the room, the opponent's bytes taken strictly, pings and their time-out, the
// losses the game must hear of, one work loop at a time, and the rematch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/PlatformSystem.h"
#include "game/match/FakeMatchClient.h"
#include "game/match/GPGSManager.h"
#include "game/match/GPGSMultiManager.h"
#include "game/platform/BridgeTestSupport.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/TextManager.h"

namespace dm::game {
namespace {

using Bytes = std::vector<std::uint8_t>;
using M = GPGSMultiManager;
using testing::BridgeProbe;

Bytes Text(std::uint8_t type, const std::string& text) {
  Bytes b{type};
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

class MatchTest : public testing::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    PlatformSystem::Get();
    service = std::make_shared<testing::FakeMatchService>();
    RealTimeMultiplayerClient::SetCurrent(std::make_unique<testing::FakeMatchClient>(service));
    MainManager::Instance()->nation = "kr";
    manager = GPGSMultiManager::Instance();
  }
  void TearDown() override {
    RealTimeMultiplayerClient::SetCurrent(nullptr);
    BridgeTest::TearDown();
  }
  void Run(float seconds) { rt_.RunFrames(static_cast<int>(std::lround(seconds / 0.02f)), 0.02f); }

  // Search, room, nations: up to the race on map 5 (picked here or received).
  void RaceOn(bool selfFirst) {
    bridge->SendMultiplay();
    service->FormRoom(bob, selfFirst);
    Run(0.1f);
    service->FromOpponent(Text(M::GAME_ACCNATION, "us"));
    if (!selfFirst) service->FromOpponent(M::EncodeMapIndex(5));
    Run(0.3f);
    ASSERT_EQ(manager->threadType(), M::THREAD_GAME_START);
    ASSERT_TRUE(MainManager::Instance()->multiPlaying);
  }
  int HostCalls(SENDTYPE type) const {
    int n = 0;
    for (const auto& c : hostCalls) n += c.type == static_cast<int>(type) ? 1 : 0;
    return n;
  }

  std::shared_ptr<testing::FakeMatchService> service;
  GPGSMultiManager* manager = nullptr;
  const MatchParticipant bob{"p-bob", "Bob"};
};

TEST(MatchBytes, MapIndexTextsAndNames) {
  EXPECT_EQ(M::EncodeMapIndex(7), (Bytes{1, 0, 0, 0, 7}));
  EXPECT_EQ(M::DecodeMapIndex({1, 0, 0, 1, 2}), 258);
  EXPECT_EQ(M::DecodeMapIndex(M::EncodeMapIndex(-1)), -1);
  // Texts go as 7-bit ASCII after the type byte; each other character becomes one '?'.
  EXPECT_EQ(M::EncodeText(M::GAME_ACCNATION, "kr"), (Bytes{0, 'k', 'r'}));
  EXPECT_EQ(M::EncodeText(M::GAME_CROSSDATA, "a\xc3\xa9" "b\xea\xb0\x80"), (Bytes{3, 'a', '?', 'b', '?'}));
  EXPECT_EQ(M::DecodeText({3, 'x', 0xC3, 'y'}), "x?y");
  EXPECT_EQ(M::DecodeText({0}), "");

  struct Case {
    std::string in, out;
  };
  for (const Case& c : {Case{"Bob", "Bob"}, Case{"a|b", "a?b"}, Case{"tab\there\n", "tab?here?"},
                        Case{"\xea\xb0\x80\xea\xb0\x81", "\xea\xb0\x80\xea\xb0\x81"}, Case{"broken\xff", "broken?"},
                        Case{std::string(40, 'x'), std::string(M::kMaxNameChars, 'x')}}) {
    EXPECT_EQ(M::CleanName(c.in), c.out) << c.in;
  }
}

TEST_F(MatchTest, TheFirstConnectorPicksTheMapAndBothRaceOnIt) {
  bridge->SendMultiplay();
  EXPECT_EQ(service->quickGames, 1);
  EXPECT_GE(HostCalls(SENDTYPE::SHOWDIALOG), 1);
  service->FormRoom(bob, /*selfFirst=*/true);
  Run(0.02f);
  // The popup opened with the own flag and name, then heard that a real opponent is in.
  ASSERT_GE(Count("MultiMatchPopup", "Initialize"), 2);
  EXPECT_EQ(BridgeProbe::log()[0].options.Get<std::string>("nation1"), "kr");
  EXPECT_EQ(BridgeProbe::log()[0].options.Get<std::string>("name1"), "Alice");
  EXPECT_TRUE(LastOptions("MultiMatchPopup").Get<bool>("isWaiting"));
  EXPECT_EQ(manager->threadType(), M::THREAD_USERDATA_EXCHANGE);

  // Nations go out every tick until the opponent's is known.
  Run(0.5f);
  const size_t announced = service->SentOfType(M::GAME_ACCNATION).size();
  EXPECT_GE(announced, 4u);
  EXPECT_EQ(service->SentOfType(M::GAME_ACCNATION).back(), (Bytes{0, 'k', 'r'}));
  service->FromOpponent(Text(M::GAME_ACCNATION, "us"));
  Run(0.2f);
  ASSERT_EQ(service->SentOfType(M::GAME_MAPINDEX).size(), 1u);
  const int map = bridge->lastMapIndex();
  EXPECT_EQ(service->SentOfType(M::GAME_MAPINDEX)[0], M::EncodeMapIndex(map));
  const Options start = LastOptions("MultiMatchPopup");
  EXPECT_EQ(start.Get<std::string>("nation2"), "us");
  EXPECT_EQ(start.Get<std::string>("name2"), "Bob");
  EXPECT_EQ(start.Get<int>("mapIndex"), map);
  EXPECT_EQ(manager->threadType(), M::THREAD_GAME_START);

  // From now on a ping every 50 ticks, and no more nations.
  const size_t nations = service->SentOfType(M::GAME_ACCNATION).size();
  Run(5.1f);
  EXPECT_EQ(service->SentOfType(M::PING).size(), 1u);
  EXPECT_EQ(service->SentOfType(M::GAME_ACCNATION).size(), nations);
}

TEST_F(MatchTest, TheSecondConnectorTakesTheMapAndKnowsTheOpponentsNameEvenWhenBothArriveTogether) {
  bridge->SendMultiplay();
  service->FormRoom(bob, /*selfFirst=*/false);
  Run(0.02f);
  // The opponent's nation and its map in the same frame, before this side's next tick.
  service->FromOpponent(Text(M::GAME_ACCNATION, "us"));
  service->FromOpponent(M::EncodeMapIndex(12));
  Run(0.02f);
  const Options start = LastOptions("MultiMatchPopup");
  EXPECT_EQ(start.Get<int>("mapIndex"), 12);
  EXPECT_EQ(start.Get<std::string>("name2"), "Bob");
  EXPECT_EQ(start.Get<std::string>("nation2"), "us");
  Run(0.5f);
  EXPECT_TRUE(service->SentOfType(M::GAME_MAPINDEX).empty());
}

TEST_F(MatchTest, TheOpponentsBytesAreTakenStrictly) {
  bridge->SendMultiplay();
  service->FormRoom(bob, /*selfFirst=*/false);
  Run(0.02f);
  // Maps outside the race maps, or of the wrong length, start nothing.
  for (const Bytes& bad : {M::EncodeMapIndex(0), M::EncodeMapIndex(MetaInfo::multiStageCount + 1), Bytes{1, 0, 0, 1, 2},
                           M::EncodeMapIndex(-1), Bytes{1, 0, 0, 7}, Bytes{1, 0, 0, 0, 7, 0}, Bytes{1}}) {
    service->FromOpponent(bad);
  }
  // Neither do unknown types, the unused start message or an empty message.
  for (const Bytes& ignored : {Bytes{2, 1, 2}, Bytes{7}, Bytes{255, 1}, Bytes{}}) service->FromOpponent(ignored);
  Run(0.3f);
  EXPECT_EQ(manager->threadType(), M::THREAD_USERDATA_EXCHANGE);
  EXPECT_FALSE(MainManager::Instance()->multiPlaying);

  // A nation that is not a code shows no flag; an empty one keeps the exchange waiting.
  struct Case {
    Bytes message;
    std::string nation;
  };
  for (const Case& c : {Case{Text(0, "KR"), "none"}, Case{Text(0, "k"), "none"}, Case{Text(0, "../x"), "none"},
                        Case{Bytes{0, 0xC3, 0xBC}, "none"}, Case{Text(0, "de"), "de"}, Case{Bytes{0}, ""}}) {
    service->FromOpponent(c.message);
    Run(0.02f);
    EXPECT_EQ(manager->enemyNation(), c.nation);
  }
  Run(0.5f);
  EXPECT_NE(manager->threadType(), M::THREAD_GAME_START);
  EXPECT_FALSE(MainManager::Instance()->multiPlaying);

  // Cross-data reaches the game only up to a bounded size.
  const std::string big(M::kMaxCrossDataBytes + 1, '1');
  service->FromOpponent(Text(M::GAME_CROSSDATA, big));
  Run(0.02f);
  EXPECT_NE(manager->threadType(), M::THREAD_GAME_START);
  EXPECT_FALSE(MainManager::Instance()->multiPlaying);
}

TEST_F(MatchTest, PingsKeepTheRaceAliveThroughAPauseAndTheirAbsenceEndsItOnce) {
  RaceOn(/*selfFirst=*/true);
  Time::SetTimeScale(0.0f);
  for (int i = 0; i < 12; ++i) {
    Run(5.0f);
    service->FromOpponent({M::PING});
  }
  EXPECT_TRUE(MainManager::Instance()->multiPlaying);
  EXPECT_GE(service->SentOfType(M::PING).size(), 11u) << "pings go out while paused";

  // Six ping periods of silence: the opponent is gone.
  Run(29.0f);
  EXPECT_TRUE(MainManager::Instance()->multiPlaying);
  Run(2.0f);
  EXPECT_FALSE(MainManager::Instance()->multiPlaying);
  EXPECT_TRUE(MainManager::Instance()->multiEnemyDisconnect);
  EXPECT_EQ(Toasts(), std::vector<std::string>{TextManager::Instance()->GetText(TextList::MULTI_LEFTROOM)});
  EXPECT_GE(service->leaves, 1);
  EXPECT_FALSE(manager->workLoopRunning());
  Run(40.0f);
  EXPECT_EQ(Toasts().size(), 1u);
  Time::SetTimeScale(1.0f);
}

TEST_F(MatchTest, EveryWayOfLosingTheOpponentOrTheConnectionTellsTheGame) {
  struct Case {
    const char* what;
    std::function<void(testing::FakeMatchService&)> lose;
    TextList toast;
  };
  const std::vector<Case> cases = {
      {"exit message", [](auto& s) { s.FromOpponent({M::GAME_EXIT}); }, TextList::MULTI_LEFTROOM},
      {"participant left",
       [](auto& s) { s.Queue([](RealTimeRoomListener& l) { l.OnParticipantLeft({"p-bob", "Bob"}); }); },
       TextList::MULTI_LEFTROOM},
      {"peer disconnected", [](auto& s) { s.Queue([](RealTimeRoomListener& l) { l.OnPeersDisconnected({"p-bob"}); }); },
       TextList::MULTI_LEFTROOM},
      {"own connection", [](auto& s) { s.Queue([](RealTimeRoomListener& l) { l.OnConnectionLost("timed out"); }); },
       TextList::MULTI_CONNECTLOST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hostCalls.clear();
    RaceOn(/*selfFirst=*/true);
    c.lose(*service);
    // A second report of the same loss changes nothing.
    service->Queue([](RealTimeRoomListener& l) { l.OnPeersDisconnected({"p-bob"}); });
    Run(0.1f);
    EXPECT_FALSE(MainManager::Instance()->multiPlaying);
    EXPECT_TRUE(MainManager::Instance()->multiEnemyDisconnect);
    EXPECT_EQ(Toasts(), std::vector<std::string>{TextManager::Instance()->GetText(c.toast)});
    EXPECT_TRUE(manager->threadEnd());
    EXPECT_TRUE(manager->enemyName().empty());
  }

  // Outside a room a lost connection is nobody's business.
  hostCalls.clear();
  MainManager::Instance()->multiEnemyDisconnect = false;
  manager->OnConnectionLost("idle");
  EXPECT_FALSE(MainManager::Instance()->multiEnemyDisconnect);
  EXPECT_TRUE(Toasts().empty());
  // A service that turns this game away says why in a toast.
  manager->OnServiceRefused("This match server speaks protocol 2; please update the game");
  EXPECT_EQ(Toasts(), std::vector<std::string>{"This match server speaks protocol 2; please update the game"});
}

TEST_F(MatchTest, ANewStartReplacesTheRunningWorkLoop) {
  bridge->SendMultiplay();
  service->FormRoom(bob, /*selfFirst=*/true);
  Run(0.02f);
  manager->gameStart();
  manager->gameStart();
  const size_t before = service->SentOfType(M::GAME_ACCNATION).size();
  Run(1.0f);
  const size_t perSecond = service->SentOfType(M::GAME_ACCNATION).size() - before;
  EXPECT_GE(perSecond, 9u);
  EXPECT_LE(perSecond, 10u) << "one loop, one announcement per tick";
}

TEST_F(MatchTest, ARematchRepeatsTheExchangeOnANewMapWhenBothAsked) {
  RaceOn(/*selfFirst=*/true);
  UIManager::Instance()->Hide("MultiMatchPopup", true);
  const int popupInits = Count("MultiMatchPopup", "Initialize");
  service->sent.clear();

  // This player asks first: its loop ends and the request goes out 0.2 s later.
  MainManager::Instance()->multiMyRematch = true;
  bridge->SendGameRematch();
  Run(0.1f);
  EXPECT_TRUE(service->SentOfType(M::GAME_REMATCH).empty());
  Run(0.2f);
  EXPECT_EQ(service->SentOfType(M::GAME_REMATCH).size(), 1u);
  EXPECT_FALSE(manager->workLoopRunning());
  Run(6.0f);
  EXPECT_TRUE(service->SentOfType(M::PING).empty());

  // The opponent agrees: the new exchange waits for its fresh nation, then a new map.
  service->FromOpponent({M::GAME_REMATCH});
  Run(0.5f);
  EXPECT_TRUE(manager->workLoopRunning());
  EXPECT_EQ(manager->threadType(), M::THREAD_USERDATA_EXCHANGE);
  EXPECT_TRUE(service->SentOfType(M::GAME_MAPINDEX).empty());
  service->FromOpponent(Text(M::GAME_ACCNATION, "us"));
  Run(0.2f);
  ASSERT_EQ(service->SentOfType(M::GAME_MAPINDEX).size(), 1u);
  EXPECT_EQ(manager->threadType(), M::THREAD_GAME_START);
  // With no match popup open the bridge loads the race itself.
  EXPECT_EQ(Count("MultiMatchPopup", "Initialize"), popupInits);
  EXPECT_TRUE(MainManager::Instance()->multiPlaying);
  EXPECT_FALSE(MainManager::Instance()->multiMyRematch);
}

TEST_F(MatchTest, BackInTheLobbyAfterARaceTheNextSearchStartsByItself) {
  SceneLoader::Instance()->SceneLoad(SceneLoader::kMain, 0, GameMode::GM_STAGE, false, Options{{"isMulti", false}});
  Run(1.0f);
  EXPECT_EQ(service->quickGames, 0);
  SceneLoader::Instance()->SceneLoad(SceneLoader::kMain, 0, GameMode::GM_STAGE, false, Options{{"isMulti", true}});
  Run(1.0f);
  EXPECT_EQ(service->quickGames, 1);
}

TEST_F(MatchTest, ASearchWaitsForSignInAndCarriesOnAfterIt) {
  service->signedIn = false;
  bridge->SendMultiplay();
  EXPECT_EQ(service->quickGames, 0);
  EXPECT_EQ(GPGSManager::Instance()->signInWith(), GPGSManager::kSignInMultiGame);
  service->signedIn = true;
  GPGSManager::Instance()->signinSuccess(true);
  EXPECT_EQ(service->quickGames, 1);
}

}  // namespace
}  // namespace dm::game
