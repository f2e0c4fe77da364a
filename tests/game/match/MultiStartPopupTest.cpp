// The race countdown: three counts on real time over a stopped game, then play.
#include <gtest/gtest.h>

#include "app/Startup.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/match/MultiStartPopup.h"
#include "game/support/GameTestFixture.h"
#include "game/ui/UIManager.h"

namespace dm::game {
namespace {

class MultiStartPopupTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Input::Reset();
    app::SetUp(rt_, {app::kInput | app::kTweens});
  }
  void TearDown() override {
    Input::Reset();
    Time::SetTimeScale(1.0f);
    GameTest::TearDown();
  }
};

TEST_F(MultiStartPopupTest, CountsThreeTimesOnRealTimeThenClosesAndStartsPlay) {
  Time::SetTimeScale(0.0f);  // the race waits underneath
  int started = 0;
  // The "exit" callback only counts its calls, so the checks below can tell "not yet" from
  // "exactly once".
  auto* popup = UIManager::Instance()->Show<MultiStartPopup>(Options{{"exit", LambdaFunc([&] { ++started; })}});
  ASSERT_NE(popup, nullptr);
  Image* first = popup->transform()->FindDeep("imgCount1")->gameObject()->GetComponent<Image>();
  Image* last = popup->transform()->FindDeep("imgCount3")->gameObject()->GetComponent<Image>();
  EXPECT_EQ(first->color.a, 0.0f);
  EXPECT_EQ(first->transform()->localScale().x, 2.0f);

  // The time scale is still 0 here, so a finished fade proves that the popup runs on real time.
  rt_.RunFrames(30, 0.01f);  // 0.3 s: the first count has faded in
  EXPECT_EQ(first->color.a, 1.0f);
  EXPECT_EQ(last->color.a, 0.0f);

  Input::InjectKey(Key::Escape, true);  // the back key does nothing here
  rt_.RunFrames(1, 0.01f);
  Input::InjectKey(Key::Escape, false);
  EXPECT_TRUE(UIManager::Instance()->IsTopView("MultiStartPopup"));

  // 30 + 1 + 265 frames of 0.01 s make 2.96 s, just short of the end; the ten frames after that
  // reach 3.06 s.
  rt_.RunFrames(265, 0.01f);  // 2.96 s
  EXPECT_EQ(started, 0);
  EXPECT_GT(last->color.a, 0.0f);
  rt_.RunFrames(10, 0.01f);  // past 3 s
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(UIManager::Instance()->IsTopView("MultiStartPopup"));
  // Closing switches the object off and does not destroy it, which is why popup can still be used
  // here.
  EXPECT_FALSE(popup->gameObject()->activeSelf());
}

}  // namespace
}  // namespace dm::game
