/*
 * Checks the rules by which MainManager gives and takes gold, items, stars, buses and ads. Tests
 * either place a state straight into the user record or reach it through calls, then compare the
 * exact amounts that come out. Within a test the steps build on each other, so changing one amount
 * shifts the expectations after it. The last tests feed values at the ends of the 32-bit range,
 * through a loaded save and through additions, and expect the limits of the economy namespace to
 * hold.
 */
#include "game/match/GPGSManager.h"
#include "game/platform/AdmobManager.h"
#include "game/progress/EconomyLimits.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "game/progress/Ticks.h"
#include "game/support/GameTestFixture.h"

namespace dm::game {
namespace {

using testing::GameTest;

class EconomyTest : public GameTest {
 protected:
  MainManager* mm() { return MainManager::Instance(); }
  // Returns the live record, so a test can set gold or a score directly, without the checks that
  // the manager's own methods make.
  UserInfo& user() { return mm()->GetUserInfo(); }
};

TEST_F(EconomyTest, StageClearRewardPointsAndSkippedStages) {
  // Each clear pays 4, and each star won for the first time adds 8, 16 or 24 for the first, second
  // and third.
  EXPECT_EQ(mm()->ClearStage(1, 3), 52);  // 4 + 8 + 16 + 24
  EXPECT_EQ(mm()->ClearStage(1, 3), 4);
  EXPECT_EQ(mm()->ClearStage(2, 1), 12);
  // Going from one star to three pays only for the two new ones: 4 + 16 + 24 = 44. The 8 for the
  // first star was paid above.
  EXPECT_EQ(mm()->ClearStage(2, 3), 4 + 16 + 24);
  EXPECT_EQ(mm()->ClearStage(5, 2), 4 + 8 + 16);
  // Clearing stage 5 right after stage 2 fills the skipped stages 3 and 4 with one star each, so
  // the list has no gaps and the total is 3 + 3 + 1 + 1 + 2 = 10.
  EXPECT_EQ(user().starList, (std::vector<int>{3, 3, 1, 1, 2}));
  EXPECT_EQ(mm()->GetTotalStar(), 10);
  // A stage past the end of the list reads as 0 stars.
  EXPECT_EQ(mm()->GetStageStar(9), 0);
  // Skipped stages count for the stage achievements.
  GPGSManager::Instance()->ClearRequests();
  mm()->CheckAchievement(0);
  const auto& req = GPGSManager::Instance()->requests();
  ASSERT_EQ(req.size(), 2u);
  EXPECT_EQ(req[0].what, "unlock");
  EXPECT_EQ(req[0].index, static_cast<int>(ACHIEVEMENT::STAGE1));
  EXPECT_EQ(req[1].what, "step");
  // The step is the length of the star list, 5, although only stages 1, 2 and 5 were played.
  EXPECT_EQ(req[1].value, 5);
}

TEST_F(EconomyTest, RewardRoadPaysEachThresholdOnceAndWraps) {
  // A cycle is 680 points long: 650 + 52 = 702 passes its end and leaves 22. The reward at the end
  // is an item, so gold stays as it was.
  user().rewardScore = 650;
  const int items = mm()->GetItem(0);
  const int gold = mm()->GetUserGold();
  mm()->AddRewardPresentScore(52);
  EXPECT_EQ(mm()->GetRewardPresentScore(), 22);
  EXPECT_EQ(mm()->GetItem(0), items + 1);
  EXPECT_EQ(mm()->GetUserGold(), gold);
  // 0 -> 700 crosses the whole cycle (10+10+15+20 gold, 1 item, 10+15+20 gold, 1 item) and 20 more.
  user().rewardScore = 0;
  // 700 - 680 leaves 20. The gold is 10+10+15+20 + 10+15+20 = 100, and the two items bring the
  // count to three above the start.
  mm()->AddRewardPresentScore(700);
  EXPECT_EQ(mm()->GetRewardPresentScore(), 20);
  EXPECT_EQ(mm()->GetUserGold(), gold + 100);
  EXPECT_EQ(mm()->GetItem(0), items + 3);
  // 1380 wraps twice: the first reward of the next cycle is paid too.
  user().rewardScore = 0;
  // 1420 = 2 x 680 + 60. Two cycles pay 200 gold, and the 60 points left over reach the first 10
  // of the third, which makes 210.
  mm()->AddRewardPresentScore(1420);
  EXPECT_EQ(mm()->GetRewardPresentScore(), 60);
  EXPECT_EQ(mm()->GetUserGold(), gold + 100 + 210);
}

TEST_F(EconomyTest, ContinuePricesAndPayment) {
  // The argument is how many continues were already used. Below 5 it is free; 5 costs 100, 15
  // costs 1100, and the price rises no further after that.
  const int counts[] = {0, 4, 5, 15, 16, 40};
  const int prices[] = {0, 0, 100, 1100, 1100, 1100};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mm()->ContinueGold(counts[i]), prices[i]) << counts[i];
  // Five free continues less the two used leaves 3, and at 5 the result is 0.
  EXPECT_EQ(mm()->GetFreeContinue(2), 3);
  EXPECT_EQ(mm()->GetFreeContinue(5), 0);
  // Exactly the price is enough. The second try finds 0 gold and returns -1.
  user().gold = 100;
  EXPECT_EQ(mm()->ContinueGame(5), 1);
  EXPECT_EQ(mm()->GetUserGold(), 0);
  EXPECT_EQ(mm()->ContinueGame(5), -1);
  EXPECT_EQ(mm()->ContinueGame(0), 1);  // free, and no ad before the first review milestone
}

TEST_F(EconomyTest, FullScreenAdPacingWithReviewMilestones) {
  AdmobManager* ads = AdmobManager::Instance();
  // No ad at all until stage 3 has been cleared.
  EXPECT_FALSE(mm()->SetFullAds(1));
  // The second call matters, because one kind of ad shows only every second time and a single call
  // could miss it.
  EXPECT_FALSE(mm()->SetFullAds(1));
  for (int s = 1; s <= 3; ++s) mm()->ClearStage(s, 1);
  // Low stages every second time, higher stages every time, matches never.
  EXPECT_FALSE(mm()->SetFullAds(0));
  EXPECT_TRUE(mm()->SetFullAds(0));
  EXPECT_TRUE(mm()->SetFullAds(1));
  EXPECT_TRUE(mm()->SetFullAds(2));
  EXPECT_FALSE(mm()->SetFullAds(-1));
  // The three calls that returned true are the ones counted; a refused call must not show an ad.
  EXPECT_EQ(ads->fullAdsShown(), 3);
  // Declining the first review holds ads back until stage 10 is cleared.
  EXPECT_TRUE(mm()->GetCanReviewPopup());
  mm()->SetReview(false);
  EXPECT_FALSE(mm()->GetCanReviewPopup());
  EXPECT_FALSE(mm()->SetFullAds(1));
  mm()->ClearStage(10, 1);
  EXPECT_TRUE(mm()->GetCanReviewPopup());
  EXPECT_TRUE(mm()->SetFullAds(1));
  mm()->SetReview(true);
  EXPECT_FALSE(mm()->GetCanReviewPopup());
  EXPECT_FALSE(mm()->SetFullAds(-1));
  EXPECT_TRUE(mm()->SetFullAds(2));
  // A kind that is not known gets no ad, even now that the review no longer holds them back.
  EXPECT_FALSE(mm()->SetFullAds(4));
}

// The fake time in ticks. The clock hook takes a plain function, which cannot capture anything, so
// the value has to be a global.
std::int64_t g_now = 0;
std::int64_t FakeClock() { return g_now; }

TEST_F(EconomyTest, TimeRewardNeedsMoreThan600Seconds) {
  SetClockForTests(&FakeClock);
  // A moment 1,000,000 seconds after 1970, converted to ticks.
  g_now = kTicksAt1970 + 1'000'000 * kTicksPerSecond;
  EXPECT_TRUE(mm()->GetCanGetTimeReward());  // never collected
  const int gold = mm()->GetUserGold();
  EXPECT_TRUE(mm()->GetTimeReward());
  EXPECT_EQ(mm()->GetUserGold(), gold + 20);
  const std::int64_t taken = g_now;
  // Exactly 600 seconds is still too early; one more tick below is enough.
  g_now = taken + 600 * kTicksPerSecond;
  EXPECT_FALSE(mm()->GetTimeReward());
  g_now += 1;
  // This only asks and does not collect, so the last collection is still `taken` when the clock is
  // set back.
  EXPECT_TRUE(mm()->GetCanGetTimeReward());
  // Clock set back before the last collection: not until 600 s past it again.
  g_now = taken - 3600 * kTicksPerSecond;
  EXPECT_FALSE(mm()->GetCanGetTimeReward());
  // Puts the real clock back, since the hook is shared by all tests in the process.
  SetClockForTests(nullptr);
}

TEST_F(EconomyTest, CoinsItemsAndBuses) {
  EXPECT_TRUE(mm()->GetStageCoinIsRemain(7, 30));
  mm()->GetStageCoinItem(7, 30);
  mm()->GetStageCoinItem(7, 0);
  EXPECT_FALSE(mm()->GetStageCoinIsRemain(7, 30));
  EXPECT_TRUE(mm()->GetStageCoinIsRemain(7, 1));
  // Stage 7 sits at index 6. Each coin is one bit, so coins 30 and 0 give 2^30 + 1. The unsigned
  // literal keeps the shift clear of the sign bit.
  EXPECT_EQ(user().stageGoldList[6], static_cast<std::int32_t>((1u << 30) | 1u));
  // The first-run 100 gold plus 10 for each of the two coins.
  EXPECT_EQ(mm()->GetUserGold(), 120);
  EXPECT_FALSE(mm()->GetStageCoinIsRemain(7, 31));  // outside the 31 coins a stage can hold
  EXPECT_FALSE(mm()->GetStageCoinIsRemain(401, 0));

  user().gold = 600;
  EXPECT_TRUE(mm()->BuyItem(1));  // price equal to gold is affordable
  // This pack costs 600 and adds 4 items to the 3 a new player has.
  EXPECT_EQ(mm()->GetItem(0), 7);
  EXPECT_EQ(mm()->GetUserGold(), 0);
  EXPECT_FALSE(mm()->BuyItem(0));
  EXPECT_FALSE(mm()->BuyItem(3));
  EXPECT_TRUE(mm()->UseItem(0));
  EXPECT_EQ(mm()->GetItem(0), 6);
  EXPECT_FALSE(mm()->UseItem(1));

  user().gold = 1500;
  EXPECT_FALSE(mm()->SetCarIndex(4));
  EXPECT_TRUE(mm()->BuyCar(4));
  EXPECT_EQ(mm()->GetUserGold(), 0);
  EXPECT_EQ(mm()->GetCarIndex(), 0);  // buying does not select
  EXPECT_FALSE(mm()->BuyCar(4));      // already owned: no charge
  EXPECT_FALSE(mm()->BuyCar(5));      // too poor
  // The sixteen buses have indexes 0 to 15, so 16 is out of range.
  EXPECT_FALSE(mm()->BuyCar(16));
  EXPECT_TRUE(mm()->SetCarIndex(4));
  // A refused index must leave the choice alone, so bus 4 is still selected below.
  EXPECT_FALSE(mm()->SetCarIndex(-1));
  EXPECT_EQ(mm()->GetCarIndex(), 4);
}

TEST_F(EconomyTest, ScoresMatchesAndFakeOpponents) {
  // The list holds one entry only, so adding to index 1 has to lengthen it first.
  user().score = {2};
  mm()->SetAddScore(1, 5);
  EXPECT_EQ(user().score, (std::vector<int>{2, 5}));
  const int gold = mm()->GetUserGold();
  mm()->ClearMulti(false);
  mm()->ClearMulti(true);
  EXPECT_EQ(mm()->GetUserGold(), gold + 30);
  bool sawZero = false;
  for (int i = 0; i < 4000; ++i) {
    const std::string name = mm()->GetMultiFakeName();
    const size_t digits = name.find_first_of("0123456789");
    // This stops the test before substr, which would throw on npos.
    ASSERT_NE(digits, std::string::npos);
    const int n = std::stoi(name.substr(digits));
    EXPECT_LE(n, 999);
    sawZero = sawZero || n == 0;
    const int map = mm()->GetMultiStage();
    EXPECT_GE(map, 1);
    EXPECT_LE(map, 30);
  }
  EXPECT_TRUE(sawZero);
}

// The tag is judged by its language part, and by its script for Chinese. A language without an
// entry, such as nl-NL, becomes English.
TEST(LanguageTag, FirstMatchingTestDecides) {
  struct Case { const char* tag; LANGUAGE lang; };
  const Case cases[] = {
      {"ko-KR", LANGUAGE::KO}, {"ja-JP", LANGUAGE::JA}, {"zh-hans-CN", LANGUAGE::ZH_CH},
      {"zh-hant-TW", LANGUAGE::ZH_TW}, {"es-MX", LANGUAGE::ES}, {"pt-BR", LANGUAGE::PT},
      {"in-ID", LANGUAGE::IN}, {"hi-IN", LANGUAGE::HI}, {"th-TH", LANGUAGE::TH},
      {"tr-TR", LANGUAGE::TR}, {"en-US", LANGUAGE::EN}, {"nl-NL", LANGUAGE::EN},
  };
  for (const Case& c : cases) EXPECT_EQ(MainManager::LanguageFromTag(c.tag), c.lang) << c.tag;
}

TEST_F(EconomyTest, CountersStayWithinTheirMaximaOnLoad) {
  // A save edited by hand: every counter at or past the 32-bit end, or below zero.
  WriteData("/Json/userInfo.json",
            R"({"saveCount":2147483647,"gold":2147483647,"itemList":[-5],"score":[2147483647,-1],)"
            R"("rewardScore":2147483647,"reviewCount":2147483647,"lastAccessTimeReward":-9223372036854775807})");
  // Starts as true so that the read has to change it: a save with bad counters is still a save,
  // not a first run.
  bool first = true;
  const UserInfo info = FileManager::Instance()->ReadUserInfo(first);
  EXPECT_FALSE(first);
  // Values past a limit come down to it and negative ones go up to 0, entry by entry: the score
  // list [2147483647, -1] becomes {kMaxScore, 0}.
  EXPECT_EQ(info.saveCount, economy::kMaxSaveCount);
  EXPECT_EQ(info.gold, economy::kMaxGold);
  EXPECT_EQ(info.itemList, std::vector<int>{0});
  EXPECT_EQ(info.score, (std::vector<int>{economy::kMaxScore, 0}));
  EXPECT_EQ(info.rewardScore, economy::kMaxRewardScore);
  EXPECT_EQ(info.reviewCount, economy::kMaxReviewCount);
  EXPECT_EQ(info.lastAccessTimeReward, 0);
}

TEST_F(EconomyTest, EveryAdditionSaturatesAtItsMaximum) {
  // Only 10 below the limit, so the large sum must stop at kMaxGold and not run past it.
  user().gold = economy::kMaxGold - 10;
  mm()->AddGold(666610099);
  EXPECT_EQ(mm()->GetUserGold(), economy::kMaxGold);
  // The other end: a huge loss stops at 0, and gold does not go negative.
  mm()->AddGold(-2147483647);
  EXPECT_EQ(mm()->GetUserGold(), 0);
  // Challenge, match and coin rewards each pay into a full purse, so a path that adds gold without
  // the limit would show here.
  user().gold = economy::kMaxGold;
  mm()->ClearChallenge(2147483647);
  mm()->ClearMulti(true);
  mm()->GetStageCoinItem(1, 0);
  EXPECT_EQ(mm()->GetUserGold(), economy::kMaxGold);

  user().itemList = {economy::kMaxItems - 1};
  mm()->AddItem(0, 2147483647);
  EXPECT_EQ(mm()->GetItem(0), economy::kMaxItems);
  // One score is already full and the other starts at 0, so both a small and a huge step must end
  // at the maximum.
  user().score = {economy::kMaxScore, 0};
  mm()->SetAddScore(0, 1);
  mm()->SetAddScore(1, 2147483647);
  EXPECT_EQ(user().score, (std::vector<int>{economy::kMaxScore, economy::kMaxScore}));

  // The reward road walks at most a maximum's worth of points and still pays in order.
  user().rewardScore = economy::kMaxRewardScore;
  // A plain 32-bit sum of these two would overflow, which is undefined for signed integers in C++.
  mm()->AddRewardPresentScore(2147483647);
  EXPECT_GE(mm()->GetRewardPresentScore(), 0);
  EXPECT_EQ(mm()->GetUserGold(), economy::kMaxGold);

  // The save counter stops at its maximum and never goes back.
  user().saveCount = economy::kMaxSaveCount;
  mm()->WriteUserInfo(false);
  EXPECT_EQ(user().saveCount, economy::kMaxSaveCount);
}

}  // namespace
}  // namespace dm::game
