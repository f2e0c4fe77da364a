/*
 * Drives tweens through whole frames of a simulated runtime and checks the animated value, the
 * callbacks and the handle state after them. Each tween test builds its tweens from the shared
 * fixture, steps time with Frames, where one frame is 0.25 s, and compares against values worked
 * out by hand. Linear ease is used where timing matters, so the progress equals elapsed time over
 * duration. Callbacks and setters write to locals captured by reference, so the checks read those
 * locals directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/math/Euler.h"
#include "engine/math/MathUtil.h"

namespace dm {
namespace {

using TweenBasics = TweenFixture;

TEST_F(TweenBasics, ReadsItsStartAfterTheDelayAndEasesOutQuadByDefault) {
  // The delay takes two frames, so after the second one the move is at progress 0 and x is still
  // 2. Two more frames give progress 0.5, where out-quad yields 1 - 0.5 * 0.5 = 0.75, hence 2 + 8
  // * 0.75 = 8.
  DOLocalMoveX(tr, 10.0f, 1.0f).SetDelay(0.5f);
  Frames(1);
  // Moved while the tween waits: it starts from where the object is when the delay ends.
  tr->SetLocalPosition({2, 0, 0});
  Frames(1);
  EXPECT_NEAR(tr->localPosition().x, 2.0f, 1e-5f);
  Frames(2);
  EXPECT_NEAR(tr->localPosition().x, 2.0f + 8.0f * 0.75f, 1e-4f);  // out-quad at half time
  Frames(2);
  EXPECT_NEAR(tr->localPosition().x, 10.0f, 1e-5f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);  // killed once complete
}

TEST_F(TweenBasics, RelativeEndIsAddedToTheStart) {
  tr->SetLocalPosition({5, 0, 0});
  // The end becomes (5,0,0) + (1,2,3) = (6,2,3), and half time lies midway between start and that
  // sum.
  DOLocalMove(tr, {1, 2, 3}, 1.0f).SetRelative().SetEase(Ease::Linear);
  Frames(2);
  ExpectVec(tr->localPosition(), {5.5f, 1, 1.5f});
  Frames(2);
  ExpectVec(tr->localPosition(), {6, 2, 3});
}

TEST_F(TweenBasics, LoopTypes) {
  struct Case {
    LoopType type;
    // Expected values after 0.25, 1.25 and 2.25 s, a quarter into each of the three loops, and
    // then once all are done. Incremental shifts each loop by the full range: the second runs from
    // 10 to 20, so a quarter of it is 12.5. Yoyo ends at 10 because its third loop runs forwards
    // again.
    float at025, at125, at225, end;
  };
  const Case cases[] = {
      {LoopType::Restart, 2.5f, 2.5f, 2.5f, 10.0f},
      {LoopType::Yoyo, 2.5f, 7.5f, 2.5f, 10.0f},  // the middle loop runs backwards
      {LoopType::Incremental, 2.5f, 12.5f, 22.5f, 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    float v = 0.0f;
    int steps = 0;
    int completes = 0;
    Linear(v, 10.0f, 1.0f).SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    Frames(1);
    EXPECT_NEAR(v, c.at025, 1e-4f);
    Frames(4);
    EXPECT_NEAR(v, c.at125, 1e-4f);
    Frames(4);
    EXPECT_NEAR(v, c.at225, 1e-4f);
    // This reaches 4 s, past the 3 s of loops, so the tween is finished and killed before the
    // locals it refers to leave scope. The extra second also shows that no further step or
    // completion fires.
    Frames(7);
    EXPECT_NEAR(v, c.end, 1e-4f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenBasics, EndlessLoopsAndZeroMeaningOne) {
  float v = 0.0f;
  int steps = 0;
  Tween endless = Linear(v, 1.0f, 0.5f).SetLoops(-1).OnStepComplete([&] { ++steps; });
  Frames(40);  // 10 s
  // 10 s at 0.5 s a loop makes 20 finished loops.
  EXPECT_EQ(steps, 20);
  EXPECT_EQ(endless.CompletedLoops(), 20);
  EXPECT_TRUE(endless.IsPlaying());
  endless.Complete();  // endless tweens cannot complete
  EXPECT_TRUE(endless.IsPlaying());

  float w = 0.0f;
  Tween once = Linear(w, 1.0f, 0.5f).SetLoops(0);
  EXPECT_EQ(once.Loops(), 1);
  EXPECT_FLOAT_EQ(once.Duration(), 0.5f);
}

TEST_F(TweenBasics, CallbackOrderPerUpdate) {
  float v = 0.0f;
  std::vector<std::string> log;
  float seenAtStart = -1.0f;
  // Negative means no update has been seen yet, so only the first one is recorded.
  float seenAtFirstUpdate = -1.0f;
  Linear(v, 1.0f, 0.5f)
      .SetLoops(2)
      .OnStart([&] {
        log.push_back("start");
        seenAtStart = v;
      })
      .OnPlay([&] { log.push_back("play"); })
      .OnUpdate([&] {
        if (seenAtFirstUpdate < 0.0f) seenAtFirstUpdate = v;
        log.push_back("update");
      })
      .OnStepComplete([&] { log.push_back("step"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  // Two loops of 0.5 s need four frames, which gives two updates per loop; the last two frames
  // must add nothing after the kill. In a frame that ends a loop the order is update, step, then
  // complete and kill if it was the last loop.
  Frames(6);
  const std::vector<std::string> want = {"start", "play", "update", "update", "step",
                                         "update", "update", "step", "complete", "kill"};
  EXPECT_EQ(log, want);
  EXPECT_FLOAT_EQ(seenAtStart, 0.0f);         // before the values are applied
  EXPECT_FLOAT_EQ(seenAtFirstUpdate, 0.5f);   // after
}

TEST_F(TweenBasics, PlayingPausedCompleteAndKilled) {
  float v = 0.0f;
  int plays = 0;
  // Without auto-kill off, completion would end the tween and the later PlayBackwards and Restart
  // would act on a dead handle.
  Tween t = Linear(v, 1.0f, 1.0f).SetAutoKill(false).OnPlay([&] { ++plays; });
  EXPECT_TRUE(t.IsPlaying());
  Frames(1);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(Tweens::PlayingCount(), 0);
  Frames(4);
  EXPECT_NEAR(v, 0.25f, 1e-5f);  // stands still while paused
  t.Play();
  Frames(3);
  EXPECT_EQ(plays, 2);  // first start, then the resume
  EXPECT_NEAR(v, 1.0f, 1e-5f);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());  // not auto-killed

  t.PlayBackwards();
  // Two frames back from 1 give 0.5; the next four would overshoot the start by 0.5 s, and the
  // value must stop at 0.
  Frames(2);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
  Frames(4);
  EXPECT_NEAR(v, 0.0f, 1e-5f);
  EXPECT_FALSE(t.IsPlaying());  // waits at the start

  t.Restart();
  Frames(2);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  // A dead handle is safe to use.
  t.Play();
  t.Restart();
  t.Complete();
  // Setters on a dead handle still return something to chain on, and the frames after it show that
  // nothing came back to life.
  t.SetLoops(3).OnComplete([] {});
  Frames(4);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
}

TEST_F(TweenBasics, RealTimeRunsAtTimeScaleZeroGameTimeDoesNot) {
  float real = 0.0f;
  float game = 0.0f;
  bool gameStarted = false;
  // SetUpdate(true) puts this tween on unscaled time. At scale 0.5 the two later frames give it
  // another 0.5 s, but the game-time tween only 0.25 s.
  Linear(real, 1.0f, 1.0f).SetUpdate(true);
  Linear(game, 1.0f, 1.0f).OnStart([&] { gameStarted = true; });
  Time::SetTimeScale(0.0f);
  Frames(2);
  EXPECT_NEAR(real, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(game, 0.0f);
  EXPECT_FALSE(gameStarted);
  Time::SetTimeScale(0.5f);
  Frames(2);
  EXPECT_NEAR(real, 1.0f, 1e-5f);
  EXPECT_NEAR(game, 0.25f, 1e-5f);
}

TEST_F(TweenBasics, KillByTargetWithAndWithoutComplete) {
  GameObject* other = GameObject::Create("Other");
  DOLocalMoveX(tr, 10.0f, 1.0f).SetEase(Ease::Linear);
  DOScale(tr, 3.0f, 1.0f);
  Tween untouched = DOLocalMoveX(other->transform(), 10.0f, 5.0f);
  Frames(2);
  EXPECT_TRUE(Tweens::IsTweening(tr));
  // Kill returns how many tweens it ended: the move and the scale, both targeting this transform.
  // The move on the other object is not counted.
  EXPECT_EQ(Tweens::Kill(tr), 2);
  EXPECT_FALSE(Tweens::IsTweening(tr));
  EXPECT_NEAR(tr->localPosition().x, 5.0f, 1e-4f);  // left where it was
  Frames(2);
  EXPECT_NEAR(tr->localPosition().x, 5.0f, 1e-4f);
  EXPECT_TRUE(untouched.IsPlaying());

  // Any pointer can be a target; completing sends the end value and OnComplete first.
  float volume = 1.0f;
  int completes = 0;
  int kills = 0;
  // The getter and setter lambdas do not name a target, so SetTarget supplies the key that Kill
  // looks up.
  Linear(volume, 0.0f, 1.0f).SetTarget(&volume).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Frames(1);
  EXPECT_EQ(Tweens::Kill(&volume, true), 1);
  EXPECT_FLOAT_EQ(volume, 0.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(DOKill(other->transform()), 1);
  EXPECT_FALSE(untouched.IsActive());
}

TEST_F(TweenBasics, DestroyedTargetStopsItsTweensAndSequences) {
  int updates = 0;
  int kills = 0;
  bool sequenceCalled = false;
  Tween t = DOLocalMoveX(tr, 10.0f, 2.0f).OnUpdate([&] { ++updates; }).OnKill([&] { ++kills; });
  GameObject* other = GameObject::Create("Other");
  Sequence s = Tweens::Sequence();
  s.Append(DOLocalMoveY(other->transform(), 5.0f, 1.0f)).AppendCallback([&] { sequenceCalled = true; });
  Frames(2);
  Destroy(go);
  Destroy(other);
  // Ten frames in total are 2.5 s, longer than both the 2 s move and the 1 s sequence. Had either
  // survived its target, the kill count or the callback flag would show it.
  Frames(8);
  EXPECT_EQ(updates, 3);  // Destroy takes effect at the end of the next frame
  EXPECT_EQ(kills, 0);  // the owner is gone: no callbacks into it
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(sequenceCalled);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenBasics, RotationFastTakesTheShortWayBeyond360SpinsTheDifference) {
  struct Case {
    float fromYaw, toYaw;
    RotateMode mode;
    float halfWay;
  };
  const Case cases[] = {
      {350.0f, 10.0f, RotateMode::Fast, 0.0f},             // +20 through 0
      {350.0f, 10.0f, RotateMode::FastBeyond360, 180.0f},  // -340 the long way
      {0.0f, 720.0f, RotateMode::FastBeyond360, 0.0f},     // a full turn by half time
      {0.0f, 270.0f, RotateMode::Fast, 315.0f},            // -90, not +270
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toYaw);
    tr->SetLocalEulerAngles({0, c.fromYaw, 0});
    Tween t = DOLocalRotate(tr, {0, c.toYaw, 0}, 1.0f, c.mode).SetEase(Ease::Linear).SetAutoKill(false);
    Frames(1);
    Frames(1);
    // Compared as a wrapped difference, since a yaw near 0 may read back as just under 360. For
    // 350 to 10 beyond 360, half of -340 is -170, which gives 180.
    EXPECT_NEAR(DeltaAngle(tr->localEulerAngles().y, c.halfWay), 0.0f, 1e-2f);
    Frames(2);
    EXPECT_NEAR(DeltaAngle(tr->localEulerAngles().y, c.toYaw), 0.0f, 1e-2f);
    t.Kill();
  }
  // A quarter of 720 is 180: beyond-360 really spins.
  tr->SetLocalEulerAngles({0, 0, 0});
  DOLocalRotate(tr, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_NEAR(DeltaAngle(tr->localEulerAngles().y, 180.0f), 0.0f, 1e-2f);
  // Lets the spin finish, so it no longer writes the rotation when the next case sets its own
  // start.
  Frames(3);

  // Local-axis add turns about the object's own axes.
  tr->SetLocalEulerAngles({0, 90, 0});
  DOLocalRotate(tr, {90, 0, 0}, 1.0f, RotateMode::LocalAxisAdd);
  Frames(4);
  // The added turn is the right-hand factor, which applies it about the already turned axes.
  // Swapping the factors would turn about the parent's axes instead.
  EXPECT_LT(QuatAngle(tr->localRotation(), QuatFromEuler(0, 90, 0) * QuatFromEuler(90, 0, 0)), 0.05f);
}

TEST_F(TweenBasics, PunchAndShakeEndWhereTheyStarted) {
  // A start away from the origin, so a shake that ended at zero instead of its start would fail.
  tr->SetLocalPosition({1, 2, 3});
  DOPunchScale(tr, {0.5f, 0.5f, 0.5f}, 0.5f);
  DOShakePosition(tr, 0.5f, 2.0f);
  Frames(1);
  EXPECT_GT(glm::length(tr->localScale() - glm::vec3(1.0f)), 0.01f);
  Frames(1);
  ExpectVec(tr->localScale(), {1, 1, 1});
  ExpectVec(tr->localPosition(), {1, 2, 3});
}

TEST_F(TweenBasics, DelayedCallAndCustomEase) {
  int calls = 0;
  Time::SetTimeScale(0.0f);
  Tweens::DelayedCall(0.5f, [&] { ++calls; });  // real time by default
  Frames(1);
  EXPECT_EQ(calls, 0);
  // Goes well past the 0.5 s delay, so a call that repeated would be counted too.
  Frames(4);
  EXPECT_EQ(calls, 1);
  Time::SetTimeScale(1.0f);

  float v = 0.0f;
  Linear(v, 10.0f, 1.0f).SetEase([](float t) { return t * t * t; });
  Frames(2);
  // Half time through the cubic gives 0.125 of the range of 10.
  EXPECT_NEAR(v, 1.25f, 1e-4f);
}

TEST_F(TweenBasics, BadInputIsLoggedAndHarmless) {
  // Has to exist before the bad calls, as the checks below search what was logged during them.
  LogCapture log;
  // A null transform yields an empty handle that tests false, yet the chained setters and later
  // calls on it must do nothing rather than crash.
  Tween none = DOMove(nullptr, {1, 1, 1}, 1.0f).SetEase(Ease::InSine).SetLoops(2);
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.IsActive());
  none.Play();
  none.Kill(true);
  EXPECT_TRUE(log.Contains("DOMove: no transform"));
  EXPECT_EQ(Tweens::Kill(nullptr), 0);
  // The look-at option has no meaning for a scale tween, so it is reported in the log.
  DOScale(tr, 2.0f, 1.0f).SetLookAt();
  EXPECT_TRUE(log.Contains("SetLookAt"));
}

class Waiter : public Component {
 public:
  // The handle is taken by value so that it lives in the coroutine frame across the suspension; a
  // reference to the caller's temporary would dangle.
  Routine Wait(Tween t) {
    co_await t.WaitForCompletion();
    doneAt = Time::time();
  }
  // Stays negative until the wait is over, which separates "not resumed" from any real time.
  float doneAt = -1.0f;
};

TEST_F(TweenBasics, RoutineWaitsForCompletion) {
  auto* waiter = go->AddComponent<Waiter>();
  float v = 0.0f;
  waiter->StartCoroutine(waiter->Wait(Linear(v, 1.0f, 1.0f)));
  // The tween completes in the fourth frame, at 1.0 s, after that frame's routines have run; the
  // waiter therefore records 1.25 s.
  Frames(4);
  EXPECT_LT(waiter->doneAt, 0.0f);
  Frames(1);  // routines run before tweens: it resumes the frame after completion
  EXPECT_FLOAT_EQ(waiter->doneAt, 1.25f);
}

}  // namespace
}  // namespace dm
