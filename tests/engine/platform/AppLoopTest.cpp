/*
 * Runs the application loop on a headless back end and on a scripted one, checking how many frames
 * run, what ends them and which exit code comes back. The loop opens its back end, then polls,
 * runs a frame and presents until the frame count is reached, the game quits or polling reports a
 * close. The loop owns the back end, so the scripted one writes its call counts to a log held by
 * the test, which must be declared before the loop to outlive it. A quit request is global state
 * and has to be cleared by the test that raised it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AppLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessBackend.h"

namespace dm {
namespace {

// A back end that records what the loop asks of it and can play the player's part.
class FakeBackend : public AppBackend {
 public:
  struct Log {
    int opens = 0, polls = 0, presents = 0, closes = 0;
  };
  FakeBackend(Log& log, bool opens, int closeOnPoll = 0) : log_(log), opens_(opens), closeOnPoll_(closeOnPoll) {}
  bool Open() override {
    ++log_.opens;
    return opens_;
  }
  bool PollEvents() override {
    ++log_.polls;
    // The key goes down on the first poll and is never released, so it must still read as held at
    // the end of the run.
    if (log_.polls == 1) Input::InjectKey(Key::X, true);
    // The count is raised before this comparison, so it is at least 1 and the default of 0 means
    // the window never closes.
    return log_.polls != closeOnPoll_;
  }
  float FrameSeconds() override { return 0.5f; }
  void Present() override { ++log_.presents; }
  void Close() override { ++log_.closes; }
  bool hasWindow() const override { return true; }

 private:
  Log& log_;
  bool opens_;
  int closeOnPoll_;
};

class QuitOnThirdFrame : public Component {
 public:
  void Update() override {
    if (++frames == 3) Application::Quit();
  }
  int frames = 0;
};

TEST(AppLoop, HeadlessRunsTheGivenFramesAtAFixedStep) {
  Runtime rt;
  AppLoop loop(rt, std::make_unique<HeadlessBackend>());
  std::vector<bool> lastFlags;
  loop.SetBeforePresent([&](bool last) { lastFlags.push_back(last); });
  EXPECT_EQ(loop.Run(120), 0);
  EXPECT_EQ(loop.framesRun(), 120);
  EXPECT_EQ(Time::frameCount(), 120);
  // 120 frames in 2 s means a step of 1/60 s.
  EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-3);
  ASSERT_EQ(lastFlags.size(), 120u);
  EXPECT_TRUE(lastFlags.back());
  EXPECT_EQ(std::count(lastFlags.begin(), lastFlags.end(), true), 1);
  EXPECT_FALSE(loop.running());
}

TEST(AppLoop, DrivenFrameByFrameUntilTheGameQuits) {
  Runtime rt;
  auto* quitter = GameObject::Create("Quitter")->AddComponent<QuitOnThirdFrame>();
  AppLoop loop(rt, std::make_unique<HeadlessBackend>());
  EXPECT_TRUE(loop.RunFrame());
  EXPECT_TRUE(loop.RunFrame());
  EXPECT_FALSE(loop.RunFrame()) << "the quitting frame is the last";
  // Once the loop has ended, a further call must run nothing: both counters below stay at 3.
  EXPECT_FALSE(loop.RunFrame());
  EXPECT_EQ(quitter->frames, 3);
  EXPECT_EQ(loop.framesRun(), 3);
  Application::ClearQuitRequest();
}

TEST(AppLoop, ClosingTheWindowStillRunsThatFrame) {
  Runtime rt;
  InputSystem::Get();
  FakeBackend::Log log;
  // The second poll returns false, yet that frame is still run and presented, hence 2 frames and 2
  // presents.
  AppLoop loop(rt, std::make_unique<FakeBackend>(log, true, /*closeOnPoll=*/2));
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_EQ(loop.framesRun(), 2);
  EXPECT_EQ(log.presents, 2);
  EXPECT_EQ(log.closes, 1);
  EXPECT_TRUE(Input::GetKey(Key::X)) << "events polled by the back end reached the frame";
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f) << "the back end's frame time is used";
}

TEST(AppLoop, BackEndThatCannotOpenFailsTheRun) {
  Runtime rt;
  FakeBackend::Log log;
  AppLoop loop(rt, std::make_unique<FakeBackend>(log, false));
  EXPECT_EQ(loop.Run(10), 1);
  // After a failed Open the loop must neither poll nor close the back end.
  EXPECT_EQ(log.polls, 0);
  EXPECT_EQ(log.closes, 0);
  EXPECT_EQ(Time::frameCount(), 0);
}

}  // namespace
}  // namespace dm
