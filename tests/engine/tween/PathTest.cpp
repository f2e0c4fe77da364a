#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "TweenFixture.h"

namespace dm {
namespace {

using Paths = TweenFixture;

const std::vector<glm::vec3> kCorners = {{10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

TEST_F(Paths, CatmullRomPassesItsWaypointsAtConstantSpeed) {
  // The path starts where the object stands: (0, 0, 0) is prepended.
  const std::vector<glm::vec3> all = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  const TweenPath path(all, PathType::CatmullRom, false, 10);
  const float duration = 6.0f;
  Tween t = DOPath(tr, kCorners, duration, PathType::CatmullRom).SetEase(Ease::Linear).SetAutoKill(false);
  rt.Tick(1e-4f);  // starts it: the path is built from where the object stands
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    t.Goto(duration * path.LengthAtWaypoint(i) / path.length());
    ExpectVec(tr->position(), all[i], 1e-3f);
  }
  // The curve bulges outwards, so it is longer than the three straight legs.
  EXPECT_GT(path.length(), 30.0f);

  // Equal frames cover equal distances.
  t.Restart();
  glm::vec3 last = tr->position();
  float shortest = 1e9f;
  float longest = 0.0f;
  for (int frame = 0; frame < 360; ++frame) {
    rt.Tick(duration / 360.0f);
    const float step = glm::length(tr->position() - last);
    last = tr->position();
    if (frame == 0 || frame == 359) continue;  // the first and last frames straddle the ends
    shortest = std::min(shortest, step);
    longest = std::max(longest, step);
  }
  EXPECT_GT(shortest, 0.0f);
  EXPECT_LT(longest / shortest, 1.05f);
  ExpectVec(tr->position(), all.back(), 1e-3f);
}

TEST_F(Paths, LinearLocalPathFacesAlongTheWayAndCanYoyo) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({100, 0, 0});
  tr->SetParent(parent->transform(), false);
  DOLocalPath(tr, kCorners, 3.0f, PathType::Linear)
      .SetLookAt(0.01f)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .SetUpdate(true);
  Time::SetTimeScale(0.0f);
  Frames(2);  // half of the first 10-unit leg
  ExpectVec(tr->localPosition(), {5, 0, 0});
  ExpectVec(tr->position(), {105, 0, 0});
  ExpectVec(tr->forward(), {1, 0, 0}, 1e-3f);
  Frames(4);  // 1.5 s: half way along the three legs
  ExpectVec(tr->localPosition(), {10, 0, 5});
  ExpectVec(tr->forward(), {0, 0, 1}, 1e-3f);
  Frames(18);
  ExpectVec(tr->localPosition(), {0, 0, 0});  // and back again
}

TEST(TweenPath, EdgeCases) {
  const TweenPath empty({}, PathType::CatmullRom, false, 10);
  EXPECT_TRUE(empty.empty());
  ExpectVec(empty.PointAt(0.5f), {0, 0, 0});
  const TweenPath single({{1, 2, 3}}, PathType::CatmullRom, false, 10);
  ExpectVec(single.PointAt(0.7f), {1, 2, 3});
  // Closed: back to the start, through the first point again.
  const TweenPath loop({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, PathType::Linear, true, 10);
  EXPECT_NEAR(loop.length(), 20.0f + glm::length(glm::vec3(10, 0, 10)), 1e-3f);
  ExpectVec(loop.PointAt(1.0f), {0, 0, 0});
  ExpectVec(loop.PointAt(0.5f * 10.0f / loop.length()), {5, 0, 0});
}

}  // namespace
}  // namespace dm
