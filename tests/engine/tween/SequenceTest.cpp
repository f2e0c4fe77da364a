/*
 * Plays tween sequences frame by frame and compares values, callback times and handle states with
 * timetables worked out by hand. Frames(n) advances n steps of a quarter second unless a step is
 * given, so most expected times fall exactly on a frame. The first tests cover placing, looping
 * and nesting; the later ones cover unscaled time, killing from callbacks, destroyed targets and
 * misuse. Many checks build on the frames already played in the same test, so adding or moving a
 * Frames call shifts every figure after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"

namespace dm {
namespace {

using Sequences = TweenFixture;

TEST_F(Sequences, AppendJoinInsertIntervalsAndCallbacksKeepTheirTimes) {
  float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
  std::vector<std::pair<std::string, float>> calls;
  // The name is copied into the callback, while the list is held by reference and must outlive the
  // sequence.
  auto mark = [&](const char* name) { return [&calls, name] { calls.emplace_back(name, Time::time()); }; };
  int completes = 0;
  Sequence s = Tweens::Sequence();
  s.Append(Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f))  // [0, 1], out-quad
      .Join(Linear(b, 1.0f, 0.5f))                                              // [0, 0.5]
      .AppendInterval(0.5f)                                                     // end 1.5
      .AppendCallback(mark("A"))                                                // 1.5
      .Append(Linear(c, 1.0f, 1.0f))                                            // [1.5, 2.5]
      .Insert(0.25f, Linear(d, 1.0f, 0.5f))                                     // [0.25, 0.75]
      .InsertCallback(2.0f, mark("B"))
      .PrependInterval(0.5f)  // everything half a second later
      .OnComplete([&] { ++completes; });
  // The last tween ends at 2.5, and the interval put in front adds 0.5.
  EXPECT_FLOAT_EQ(s.Duration(), 3.0f);

  Frames(2);  // 0.5
  // None of the values can be negative here, so a zero sum means that none has started.
  EXPECT_FLOAT_EQ(a + b + d, 0.0f);
  Frames(2);  // 1.0
  // Sequence time is 1.0 - 0.5 = 0.5, half way through this tween: 1 - 0.5² = 0.75. The tween on
  // d, running from 0.25 to 0.75, is half done as well.
  EXPECT_NEAR(a, 0.75f, 1e-5f);  // the sequence is linear, the tween inside eases out-quad
  EXPECT_NEAR(b, 1.0f, 1e-5f);
  EXPECT_NEAR(d, 0.5f, 1e-5f);
  Frames(4);  // 2.0
  EXPECT_NEAR(a, 1.0f, 1e-5f);
  EXPECT_NEAR(c, 0.0f, 1e-5f);
  Frames(2);  // 2.5
  EXPECT_NEAR(c, 0.5f, 1e-5f);
  Frames(6);
  EXPECT_NEAR(c, 1.0f, 1e-5f);
  // The prepended interval moves callbacks too: A from 1.5 to 2.0 and B from 2.0 to 2.5. The times
  // can be compared exactly because quarter-second steps add up without rounding.
  const std::vector<std::pair<std::string, float>> want = {{"A", 2.0f}, {"B", 2.5f}};
  EXPECT_EQ(calls, want);
  EXPECT_EQ(completes, 1);
  // A finished sequence is killed by default, so its handle is no longer active.
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, RestartLoopsRewindToTheFirstPositionAndPauseMidLeg) {
  // A cart: roll 5 forward, vanish, wait, reappear at the start, again and again.
  int loops = 0;
  Sequence s = Tweens::Sequence();
  // One loop lasts 2 s: a move of 1 s, then a tween that changes nothing and serves as a wait of 1
  // s. The sequence keeps running while the object it hid is inactive.
  s.Append(DOLocalMove(tr, {0, 0, 5}, 1.0f).SetRelative().SetEase(Ease::InOutSine))
      .AppendCallback([&] { go->SetActive(false); })
      .Append(Tweens::To([] { return 0.0f; }, [](float) {}, 0.0f, 1.0f).SetEase(Ease::Linear))
      .AppendCallback([&] { go->SetActive(true); })
      .SetLoops(-1)
      .OnStepComplete([&] { ++loops; });
  Frames(4);
  EXPECT_NEAR(tr->localPosition().z, 5.0f, 1e-4f);
  EXPECT_FALSE(go->activeSelf());
  Frames(4);  // one loop done: back at the start, shown again
  EXPECT_NEAR(tr->localPosition().z, 0.0f, 1e-4f);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(loops, 1);
  // Half a second into the second loop the move is half done, and InOutSine gives 0.5 there, so z
  // is 2.5.
  Frames(2);
  EXPECT_NEAR(tr->localPosition().z, 2.5f, 1e-4f);
  s.Pause();
  EXPECT_FALSE(s.IsPlaying());
  // These frames must not count: after Play, two more are enough to finish the leg.
  Frames(4);
  EXPECT_NEAR(tr->localPosition().z, 2.5f, 1e-4f);
  s.Play();
  Frames(2);
  EXPECT_NEAR(tr->localPosition().z, 5.0f, 1e-4f);
}

TEST_F(Sequences, PatrolTimetableComesBackExactlyEveryLoop) {
  // A vector of length 1 (0.36 + 0.64), so the far end is 5 units away at (3, 0, 4).
  const glm::vec3 forward(0.6f, 0.0f, 0.8f);
  Sequence s = Tweens::Sequence();
  s.AppendInterval(1.0f)
      .Append(DOLocalMove(tr, forward * 5.0f, 2.0f).SetRelative().SetEase(Ease::InOutSine))
      .AppendInterval(1.0f)
      .Append(DOLocalMove(tr, forward * -5.0f, 2.0f).SetRelative().SetEase(Ease::InOutSine))
      .SetLoops(-1);
  Frames(12);  // 3 s: at the far end
  ExpectVec(tr->localPosition(), forward * 5.0f);
  Frames(12);  // 6 s: home
  ExpectVec(tr->localPosition(), {0, 0, 0});
  // 108 frames are 27 s, which makes 33 s in all: five loops of 6 s and 3 s more, the far end
  // again.
  Frames(12 * 9);  // many loops later, still no drift
  ExpectVec(tr->localPosition(), forward * 5.0f);
}

TEST_F(Sequences, YoyoLoopsPlayTheTimelineBackwards) {
  int steps = 0;
  Sequence s = Tweens::Sequence();
  s.Append(DOLocalMoveX(tr, 1.0f, 1.0f).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] {
    ++steps;
  });
  Frames(2);
  EXPECT_NEAR(tr->localPosition().x, 0.5f, 1e-5f);
  // At 1.25 s the second loop has run back for a quarter second, from 1 to 0.75.
  Frames(3);
  EXPECT_NEAR(tr->localPosition().x, 0.75f, 1e-5f);
  Frames(3);
  // An even number of yoyo loops ends where it began.
  EXPECT_NEAR(tr->localPosition().x, 0.0f, 1e-5f);
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(Sequences, NestedSequenceWithItsOwnLoops) {
  // An idle bob: sideways and back over 4 s while bobbing up and down twice.
  Sequence bob = Tweens::Sequence();
  // One bob lasts 0.5 + 1 + 0.5 = 2 s, so its two loops fill the 4 s of the outer sequence
  // exactly.
  bob.Append(DOLocalMoveY(tr, 5.0f, 0.5f).SetEase(Ease::InOutSine))
      .Append(DOLocalMoveY(tr, -5.0f, 1.0f).SetEase(Ease::InOutSine))
      .Append(DOLocalMoveY(tr, 0.0f, 0.5f).SetEase(Ease::InOutSine))
      .SetLoops(2);
  Sequence idle = Tweens::Sequence();
  idle.Append(DOLocalMoveX(tr, 20.0f, 2.0f).SetEase(Ease::InOutSine))
      .Append(DOLocalMoveX(tr, 0.0f, 2.0f).SetEase(Ease::InOutSine))
      .Insert(0.0f, bob)
      .SetLoops(-1);
  // Passing false asks for the length of a single loop, which stays finite although the sequence
  // repeats without end.
  EXPECT_FLOAT_EQ(idle.Duration(false), 4.0f);
  // After 0.5 s the sideways move of 2 s is a quarter done: 20 * 0.1464 is about 2.93.
  const float quarterSine = 20.0f * EvaluateEase(Ease::InOutSine, 0.25f);
  Frames(2);  // 0.5
  ExpectVec(tr->localPosition(), {quarterSine, 5, 0});
  Frames(4);  // 1.5
  EXPECT_NEAR(tr->localPosition().y, -5.0f, 1e-4f);
  Frames(4);  // 2.5: the bob's second loop
  // The way back is a quarter done, so x is about 20 - 2.93 = 17.07, while y is at the top of the
  // second bob.
  ExpectVec(tr->localPosition(), {20.0f - quarterSine, 5, 0});
  Frames(6);  // 4.0: the whole loop starts again
  ExpectVec(tr->localPosition(), {0, 0, 0});
  Frames(2);
  ExpectVec(tr->localPosition(), {quarterSine, 5, 0});
}

TEST_F(Sequences, CountdownOnRealTimeWithCallbacksOfTweensInside) {
  // Scaled time stands still, so the sequence moves only because SetUpdate(true) puts it on
  // unscaled time.
  Time::SetTimeScale(0.0f);
  std::vector<float> fadeIns;
  float doneAt = -1.0f;
  float alpha[3] = {0.0f, 0.0f, 0.0f};
  Sequence s = Tweens::Sequence();
  for (int i = 0; i < 3; ++i) {
    Transform* img = GameObject::Create("imgCount" + std::to_string(i + 1))->transform();
    img->SetLocalScale(glm::vec3(2.0f));
    // A reference to the array element, which outlives the loop; the callbacks capture it and run
    // long after this pass has ended.
    float& a = alpha[i];
    // Each round takes 1 s: 0.4 for the scale, which outlasts the fade of 0.2 it is joined to,
    // then 0.4 of waiting and 0.2 to fade out.
    s.Append(Tweens::To([&a] { return a; }, [&a](float v) { a = v; }, 1.0f, 0.2f).OnComplete([&] {
       fadeIns.push_back(Time::unscaledTime());
     }))
        .Join(DOScale(img, 1.0f, 0.4f).SetEase(Ease::OutBounce))
        .AppendInterval(0.4f)
        .Append(Tweens::To([&a] { return a; }, [&a](float v) { a = v; }, 0.0f, 0.2f))
        .Join(DOScale(img, 3.0f, 0.2f));
  }
  s.SetUpdate(true).SetEase(Ease::Linear).OnComplete([&] { doneAt = Time::unscaledTime(); });
  EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
  // 70 steps of 0.05 make 3.5 s, enough to pass the end at 3 s.
  Frames(70, 0.05f);
  ASSERT_EQ(fadeIns.size(), 3u);
  // The tolerance is just over half a step, so a callback that comes one frame late fails.
  EXPECT_NEAR(fadeIns[0], 0.2f, 0.026f);
  EXPECT_NEAR(fadeIns[1], 1.2f, 0.026f);
  EXPECT_NEAR(fadeIns[2], 2.2f, 0.026f);
  EXPECT_NEAR(doneAt, 3.0f, 0.026f);
  EXPECT_FLOAT_EQ(alpha[2], 0.0f);
}

TEST_F(Sequences, KilledFromInsideItsOwnCallbacks) {
  // The last handle goes away inside the sequence's own pass: nothing may dangle.
  float a = 0.0f, b = 0.0f;
  int laterCalls = 0;
  // The handle is held by pointer so that the callback can destroy it while the sequence is still
  // being updated.
  auto holder = std::make_unique<Sequence>(Tweens::Sequence());
  holder->Append(Linear(a, 1.0f, 0.5f).OnComplete([&] {
           holder->Kill();
           holder.reset();
         }))
      .Join(Linear(b, 1.0f, 1.0f))
      .AppendCallback([&] { ++laterCalls; });
  // One second in all. The kill comes at 0.5, so b never finishes and the callback placed at 1.0
  // must not run.
  Frames(4);
  EXPECT_EQ(holder, nullptr);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_EQ(laterCalls, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  // A tween that kills every tween of its target from its own update.
  float v = 0.0f;
  int updates = 0;
  // The address of v serves as the target key. The handle is not kept, so the tween is reached
  // through that key alone.
  Linear(v, 1.0f, 1.0f).SetTarget(&v).OnUpdate([&] {
    ++updates;
    Tweens::Kill(&v);
  });
  Frames(3);
  // The kill takes effect during the first update; the two frames that follow bring no more.
  EXPECT_EQ(updates, 1);
}

TEST_F(Sequences, StaleHandleOfADestroyedObjectDoesNothing) {
  int kills = 0;
  Sequence s = Tweens::Sequence();
  // Auto-kill is off, so only the destroyed object can end this sequence before the calls on the
  // handle below.
  s.Append(DOLocalMoveX(tr, 5.0f, 1.0f)).SetAutoKill(false).OnKill([&] { ++kills; });
  Frames(1);
  s.Pause();
  DestroyImmediate(go);
  s.Restart();  // would write into the destroyed transform
  s.Complete();
  s.Kill();
  Frames(2);
  EXPECT_FALSE(s.IsActive());
  // OnKill does not fire here, neither when the object is destroyed nor when Kill is called on the
  // stale handle.
  EXPECT_EQ(kills, 0);
}

TEST_F(Sequences, MisuseIsLoggedAndIgnored) {
  LogCapture log;
  float v = 0.0f;
  Tween started = Linear(v, 1.0f, 1.0f);
  // One frame starts the tween, and from then on it can no longer be placed in a sequence.
  Frames(1);
  Sequence s = Tweens::Sequence();
  s.Append(started);
  EXPECT_TRUE(log.Contains("already started"));
  // The refused tween leaves the sequence empty and still usable.
  EXPECT_FLOAT_EQ(s.Duration(), 0.0f);

  float w = 0.0f;
  Tween inner = Linear(w, 1.0f, 1.0f).SetLoops(-1);
  s.Append(inner);
  EXPECT_TRUE(log.Contains("plays once"));
  // The endless loop setting is dropped: the tween counts as one play of 1 s.
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  // A tween inside a sequence cannot be killed through its own handle; the call is logged and the
  // tween stays active.
  inner.Kill();
  EXPECT_TRUE(log.Contains("inside a sequence"));
  EXPECT_TRUE(inner.IsActive());

  // This frame starts the sequence, which closes it to further additions.
  Frames(1);
  log.Clear();
  s.AppendInterval(1.0f);
  EXPECT_TRUE(log.Contains("already started"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  // With the frame above this makes 1.25 s, past the unchanged length of 1 s.
  Frames(4);
  EXPECT_FLOAT_EQ(w, 1.0f);
  EXPECT_FALSE(inner.IsActive());  // killed with its sequence
}

}  // namespace
}  // namespace dm
