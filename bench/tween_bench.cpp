// Cost of the tweens of a busy scene: many moving objects and looping timetables, and
// the churn of short tweens made and killed (button presses, count-ups).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweening.h"

namespace {

std::vector<dm::Transform*> MakeObjects(int count) {
  std::vector<dm::Transform*> out;
  dm::GameObject* root = dm::GameObject::Create("GameRoot");
  for (int i = 0; i < count; ++i) {
    dm::Transform* t = dm::GameObject::Create("Piece", root->transform())->transform();
    t->SetLocalPosition({static_cast<float>(i % 50), 0.0f, static_cast<float>(i / 50)});
    out.push_back(t);
  }
  return out;
}

// Only the tween pass of a frame, after one full frame has started every tween.
void RunTweenPass(benchmark::State& state, dm::Runtime& rt, int count) {
  rt.Tick(1.0f / 60.0f);
  dm::TweenSystem* system = dm::TweenSystem::Get();
  for (auto _ : state) system->PostLateUpdate();
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_MovingObjects(benchmark::State& state) {
  dm::Log::SetQuiet(true);
  dm::Runtime rt;
  const int count = static_cast<int>(state.range(0));
  for (dm::Transform* t : MakeObjects(count)) {
    dm::DOLocalMove(t, {0.0f, 1.0f, 0.0f}, 2.0f).SetRelative().SetEase(dm::Ease::InOutSine).SetLoops(-1,
                                                                                                   dm::LoopType::Yoyo);
  }
  RunTweenPass(state, rt, count);
}
BENCHMARK(BM_MovingObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PatrolTimetables(benchmark::State& state) {
  dm::Log::SetQuiet(true);
  dm::Runtime rt;
  const int count = static_cast<int>(state.range(0));
  for (dm::Transform* t : MakeObjects(count)) {
    dm::Sequence s = dm::Tweens::Sequence();
    s.AppendInterval(1.0f)
        .Append(dm::DOLocalMove(t, {0.0f, 0.0f, 5.0f}, 2.0f).SetRelative().SetEase(dm::Ease::InOutSine))
        .AppendInterval(1.0f)
        .Append(dm::DOLocalMove(t, {0.0f, 0.0f, -5.0f}, 2.0f).SetRelative().SetEase(dm::Ease::InOutSine))
        .SetLoops(-1)
        .OnUpdate([t] { t->SetLocalEulerAngles({t->localPosition().z * 114.0f, 0.0f, 0.0f}); });
  }
  RunTweenPass(state, rt, count);
}
BENCHMARK(BM_PatrolTimetables)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One press of a button: stop its tweens, then scale up and back.
void BM_ClickFeedbackChurn(benchmark::State& state) {
  dm::Log::SetQuiet(true);
  dm::Runtime rt;
  dm::Transform* button = MakeObjects(1).front();
  for (auto _ : state) {
    dm::Tweens::Kill(button);
    button->SetLocalScale({1.0f, 1.0f, 1.0f});
    dm::DOScale(button, {1.05f, 1.05f, 1.0f}, 0.05f).SetLoops(2, dm::LoopType::Yoyo);
    rt.Tick(1.0f / 60.0f);
  }
}
BENCHMARK(BM_ClickFeedbackChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
