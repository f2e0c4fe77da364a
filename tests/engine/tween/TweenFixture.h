#pragma once
// A runtime with one object to move, driven in quarter-second frames (exact in binary,
// so tween times land exactly on frame ends).
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweening.h"

namespace dm {

inline void ExpectVec(const glm::vec3& got, const glm::vec3& want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

class TweenFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.25f;

  void Frames(int count, float seconds = kFrame) { rt.RunFrames(count, seconds); }
  // A float tween of `value` with linear ease, the common case of timing tests.
  Tween Linear(float& value, float end, float duration) {
    return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }

  Runtime rt;
  GameObject* go = GameObject::Create("Mover");
  Transform* tr = go->transform();
};

}  // namespace dm
