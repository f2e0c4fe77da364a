#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace dm {
namespace {

struct Late : RuntimeSystem {
  int early = 0;
  void EarlyUpdate() override { ++early; }
};

// A system that brings another one in while the frame runs (as a sound played from a
// pointer event brings in the mixer).
struct Starter : RuntimeSystem {
  void EarlyUpdate() override {
    for (int i = 0; i < 8 && !Runtime::Get().GetSystem<Late>(); ++i) Runtime::Get().AddSystem<Late>();
  }
  void Render() override { Runtime::Get().AddSystem<RuntimeSystem>(); }
};

TEST(RuntimeSystems, SystemsAddedDuringAPhaseJoinFromTheNextOne) {
  Runtime rt;
  rt.AddSystem<Starter>();
  rt.Tick(0.02f);
  Late* late = rt.GetSystem<Late>();
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->early, 0);
  rt.Tick(0.02f);
  EXPECT_EQ(late->early, 1);
}

}  // namespace
}  // namespace dm
