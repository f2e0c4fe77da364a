/*
 * Bends the elapsed fraction of a tween into the fraction of its change. EvaluateEase picks one
 * formula per Ease value and keeps no state, so equal arguments give equal results. Except for
 * sine, the in-out curves join two half-size pieces at t = 0.5, and both must give 0.5 there or
 * the motion jumps. Bounce and elastic curves lean on small helpers for their shape.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace dm {
namespace {

constexpr float kPiF = 3.14159265358979f;
constexpr float kHalfPi = kPiF * 0.5f;
constexpr float kTwoPi = kPiF * 2.0f;

// Four parabolas of equal steepness, shifted and raised so that neighbours meet at 1. As 7.5625 is
// 2.75 squared, the first reaches 1 at t = 1 / 2.75; the second dips to 0.75 and is back at 1 at t
// = 2 / 2.75.
float OutBounce(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// The out curve turned around in both time and value: InBounce(0) is 1 - OutBounce(1) = 0.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Elastic curves: an amplitude below 1 cannot reach the end value, so it is raised to 1.
struct ElasticShape {
  float amplitude = 1.0f;
  float period = 0.3f;
  float shift = 0.075f;
};

ElasticShape Elastic(float amplitude, float period, float defaultPeriod) {
  ElasticShape s;
  // The period is a divisor in the elastic formulas, so zero or less must not get through.
  s.period = period > 0.0f ? period : defaultPeriod;
  if (amplitude < 1.0f) {
    s.amplitude = 1.0f;
    s.shift = s.period / 4.0f;
  } else {
    s.amplitude = amplitude;
    // Chosen so that amplitude * sin(shift * 2 pi / period) is 1, which lets the curve meet its
    // end value without a jump. An amplitude of 2 gives asin(0.5), a twelfth of a period. Below 1,
    // asin would have no result, hence the other branch.
    s.shift = s.period / kTwoPi * std::asin(1.0f / amplitude);
  }
  return s;
}

}  // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPiF * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad:
      if (t < 0.5f) return 2.0f * t * t;
      return -2.0f * t * t + 4.0f * t - 1.0f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      const float u = t - 1.0f;
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      const float u = t - 1.0f;
      return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = t - 1.0f;
      return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      const float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u * u * u + 1.0f;
    }
    // The bare power is still 2^-10, about 0.001, at t = 0, so the start is pinned to 0. OutExpo
    // pins its end for the same reason.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
      return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    // fmax keeps a t slightly past 1 from handing sqrt a negative number, which would give NaN.
    case Ease::InCirc: return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
    case Ease::OutCirc: {
      const float u = t - 1.0f;
      return std::sqrt(std::fmax(0.0f, 1.0f - u * u));
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t)));
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - u * u)) + 1.0f);
    }
    case Ease::InElastic: {
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      const ElasticShape s = Elastic(overshoot, period, 0.3f);
      const float u = t - 1.0f;
      return -(s.amplitude * std::pow(2.0f, 10.0f * u) * std::sin((u - s.shift) * kTwoPi / s.period));
    }
    case Ease::OutElastic: {
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      const ElasticShape s = Elastic(overshoot, period, 0.3f);
      return s.amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s.shift) * kTwoPi / s.period) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      const ElasticShape s = Elastic(overshoot, period, 0.45f);
      // u runs from -1 to 1. At u = 0 the wave is -1 / amplitude, so both halves give 0.5.
      const float u = 2.0f * t - 1.0f;
      const float wave = std::sin((u - s.shift) * kTwoPi / s.period);
      if (u < 0.0f) return -0.5f * s.amplitude * std::pow(2.0f, 10.0f * u) * wave;
      return 0.5f * s.amplitude * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
    }
    // Negative until t = overshoot / (overshoot + 1), about 0.63 with the default; this is the
    // pull back before the move.
    case Ease::InBack: return t * t * ((overshoot + 1.0f) * t - overshoot);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
    }
    case Ease::InOutBack: {
      const float s = overshoot * 1.525f;
      const float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
      const float v = u - 2.0f;
      return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
    }
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return InBounce(t * 2.0f) * 0.5f;
      return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
  }
  // Reached only by a value that is none of the enumerators, which then plays as linear.
  return t;
}

}  // namespace dm
