/*
 * Compares easing curves with known values at single points, then checks both ends of every curve
 * in the enum's range. The point checks catch a wrong formula, and the sweep catches a curve that
 * does not start at 0 or finish at 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace dm {
namespace {

TEST(Ease, FiguresAtChosenPoints) {
  struct Case {
    Ease ease;
    float t;
    float want;
  };
  // An Out curve is its In curve turned round, 1 - in(1 - t): InBack gives -0.0877 at 0.5 and
  // OutBack 1.0877. In the first half an InOut curve is half the In curve at double speed:
  // InOutQuad at 0.25 is 0.5 * 0.5² = 0.125.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},   {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InExpo, 0.5f, 0.03125f},       {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.5f, 0.1339746f},    {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.want, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST(Ease, EveryCurveRunsFromZeroToOne) {
  // The casts rely on the enumerators from Linear to InOutBounce having consecutive values.
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_NEAR(EvaluateEase(e, 0.0f), 0.0f, 1e-5f) << "ease " << i;
    EXPECT_NEAR(EvaluateEase(e, 1.0f), 1.0f, 1e-5f) << "ease " << i;
    EXPECT_TRUE(std::isfinite(EvaluateEase(e, 0.37f))) << "ease " << i;
  }
  // Elastic curves overshoot the end on the way out.
  float peak = 0.0f;
  for (int k = 1; k < 100; ++k) peak = std::fmax(peak, EvaluateEase(Ease::OutElastic, k / 100.0f));
  EXPECT_GT(peak, 1.05f);
}

}  // namespace
}  // namespace dm
