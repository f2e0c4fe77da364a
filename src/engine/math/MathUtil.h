#pragma once
// Small scalar helpers the game's rules are written with.
#include <algorithm>
#include <cmath>

namespace dm {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

template <class T>
constexpr T Clamp(T v, T lo, T hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Wraps v into [0, length).
inline float Repeat(float v, float length) {
  float r = v - std::floor(v / length) * length;
  if (r >= length) r = 0.0f;  // guards -0.0000001 rounding up to length
  return r;
}
// Shortest signed difference from a to b in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
  float d = Repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

}  // namespace dm
