#pragma once
// Ease curves: map the elapsed fraction of a tween (0..1) to the fraction of its change.
// Back and elastic curves leave 0..1 on purpose (overshoot); the others stay inside.
#include <functional>

namespace dm {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// A hand-made curve: elapsed fraction in, change fraction out (0 -> 0 and 1 -> 1 expected).
using EaseCurve = std::function<float(float)>;

// The overshoot of back curves and the amplitude of elastic ones.
constexpr float kDefaultEaseOvershoot = 1.70158f;

// `period` shapes elastic curves; 0 picks the usual one (0.3, or 0.45 for in-out).
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = kDefaultEaseOvershoot, float period = 0.0f);

}  // namespace dm
