// Cost of one frame of the runtime's loop with many updating components.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

// Times rt.Tick over a root with one child object per Spinner, so the load in each frame is an
// angle update and a rotation write for every piece. The benchmark argument sets the count.
class Spinner : public dm::Component {
 public:
  void Update() override {
    angle += 90.0f * dm::Time::deltaTime();
    transform()->SetLocalEulerAngles({0.0f, angle, 0.0f});
  }
  void FixedUpdate() override { ++steps; }
  float angle = 0.0f;
  int steps = 0;
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  dm::Log::SetQuiet(true);
  dm::Runtime rt;
  const int count = static_cast<int>(state.range(0));
  dm::GameObject* root = dm::GameObject::Create("GameRoot");
  for (int i = 0; i < count; ++i) {
    dm::GameObject* go = dm::GameObject::Create("Piece", root->transform());
    // Fifty pieces to a row: i = 120 stands at x = 20, z = 2.
    go->transform()->SetLocalPosition({static_cast<float>(i % 50), 0.0f, static_cast<float>(i / 50)});
    go->AddComponent<Spinner>();
  }
  // One untimed tick, which keeps first-frame work out of the measurement.
  rt.Tick(1.0f / 60.0f);
  for (auto _ : state) rt.Tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
