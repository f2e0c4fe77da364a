/*
 * Provides the signal toolkit: random numbers, phase-driven oscillators, a two-integrator filter,
 * envelopes computed from a time in seconds, and buffer mixing and level changes. A typical voice
 * advances a phase for each sample, turns the returned value into a wave, may filter it,
 * multiplies it by an envelope and is then mixed into a larger buffer. Generators, phases and
 * filters carry state from one step to the next, so they must be stepped in order; the other
 * functions depend on their arguments alone.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace dm::soundgen {

std::uint64_t Rng::Next() {
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly and the factor is 2^-53, so the largest result is just
// below 1.0.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::Bipolar() { return Uniform() * 2.0 - 1.0; }

double Rng::Range(double low, double high) { return low + (high - low) * Uniform(); }

std::uint64_t SeedFromText(std::string_view text) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char c : text) {
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // give other seeds on other platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// The floor avoids the logarithm of zero and joins up with the curve, since a gain of 1e-12 is
// itself -240 dB.
double GainToDb(double gain) { return gain > 1e-12 ? 20.0 * std::log10(gain) : -240.0; }

double Phase::Advance(double freqHz) {
  const double before = value;
  value += freqHz / kSampleRate;
  // Subtracting the floor, rather than 1, also wraps steps longer than a cycle and negative ones.
  value -= std::floor(value);
  return before;
}

double Sine(double phase) { return std::sin(kTwoPi * phase); }

namespace {
// Polynomial correction around a discontinuity at phase 0, which removes most aliasing.
double PolyBlep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

// The raw saw falls from +1 to -1 at the wrap. The correction tends to +1 just before it and is -1
// just after, so subtracting it makes both sides meet at 0.
double Saw(double phase, double dt) { return 2.0 * phase - 1.0 - PolyBlep(phase, dt); }

double Pulse(double phase, double dt, double duty) {
  double value = phase < duty ? 1.0 : -1.0;
  value += PolyBlep(phase, dt);
  // Shifting the phase puts the falling edge at 0, so the same correction serves it with the
  // opposite sign.
  double shifted = phase - duty;
  if (shifted < 0.0) shifted += 1.0;
  value -= PolyBlep(shifted, dt);
  // With a duty of 0.3 the raw wave averages -0.4, so the result swings between 1.4 and -0.6.
  return value - (2.0 * duty - 1.0);  // remove the DC of an uneven duty cycle
}

// Changes only the coefficients and leaves the integrator state alone, which lets the cutoff move
// while sound runs through. Before the first call the coefficients are zero, so low and band stay
// silent and high passes the input unchanged.
void Svf::Set(double cutoffHz, double q) {
  const double nyquistSafe = 0.45 * kSampleRate;
  // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
  // 19845 Hz.
  const double cutoff = std::clamp(cutoffHz, 10.0, nyquistSafe);
  const double g = std::tan(kPi * cutoff / kSampleRate);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

// Steps the state once per call. Low, Band and High each come through here, so calling two of them
// for the same sample would advance the filter twice; take both fields from one Output instead.
Svf::Output Svf::Process(float input) {
  const double v3 = input - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // Both outputs must be computed from the old states before either state is replaced.
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  Output out;
  out.low = static_cast<float>(v2);
  out.band = static_cast<float>(v1);
  out.high = static_cast<float>(input - k_ * v1 - v2);
  return out;
}

double Strike(double t, double attack, double decay) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

double Gate(double t, double attack, double releaseAt, double release) {
  if (t < 0.0) return 0.0;
  const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
  if (t < releaseAt) return rise;
  // A release that comes before the rise is complete starts from the level reached: attack 0.1 and
  // releaseAt 0.05 give 0.5, so there is no jump.
  const double heldLevel = attack > 0.0 ? std::min(1.0, releaseAt / attack) : 1.0;
  const double since = t - releaseAt;
  if (since >= release) return 0.0;
  // Exponential release to -60 dB, bent to reach exactly zero at its end.
  const double tau = release / 6.9;
  const double fall = std::exp(-since / tau);
  const double end = std::exp(-release / tau);
  // The end value is e^-6.9, about 0.001. Subtracting it and rescaling gives exactly heldLevel at
  // the start of the release.
  return heldLevel * (fall - end) / (1.0 - end);
}

double SmoothStep(double t, double start, double end) {
  if (t <= start) return 0.0;
  if (t >= end) return 1.0;
  return 0.5 - 0.5 * std::cos(kPi * (t - start) / (end - start));
}

void MixInto(Signal& dst, const Signal& src, std::size_t offset, float gain) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void MixIntoLoop(Signal& dst, const Signal& src, std::size_t offset, float gain) {
  if (dst.empty()) return;
  std::size_t index = offset % dst.size();
  for (const float sample : src) {
    dst[index] += sample * gain;
    if (++index == dst.size()) index = 0;
  }
}

void MixIntoLoop(Stereo& dst, const Signal& src, std::size_t offset, float gain, float pan) {
  const std::size_t frames = dst.Frames();
  if (frames == 0) return;
  // The angle runs from 0 at the left to a quarter turn at the right. In the centre both factors
  // are 1, so the gain is unchanged; at either side one is about 1.41 and the other 0.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
  const float leftGain = gain * static_cast<float>(std::cos(angle) * std::sqrt(2.0));
  const float rightGain = gain * static_cast<float>(std::sin(angle) * std::sqrt(2.0));
  std::size_t index = offset % frames;
  for (const float sample : src) {
    dst.left[index] += sample * leftGain;
    dst.right[index] += sample * rightGain;
    if (++index == frames) index = 0;
  }
}

void MixIntoLoop(Stereo& dst, const Stereo& src, std::size_t offset, float gain) {
  MixIntoLoop(dst.left, src.left, offset, gain);
  MixIntoLoop(dst.right, src.right, offset, gain);
}

float Peak(const Signal& signal) {
  float peak = 0.0f;
  for (const float sample : signal) peak = std::max(peak, std::fabs(sample));
  return peak;
}

float Peak(const Stereo& signal) { return std::max(Peak(signal.left), Peak(signal.right)); }

void Scale(Signal& signal, float gain) {
  for (float& sample : signal) sample *= gain;
}

void Scale(Stereo& signal, float gain) {
  Scale(signal.left, gain);
  Scale(signal.right, gain);
}

void NormalizePeak(Signal& signal, double peakDb) {
  const float peak = Peak(signal);
  // A silent buffer is left as it is, since its peak of zero cannot be divided by.
  if (peak > 0.0f) Scale(signal, static_cast<float>(DbToGain(peakDb) / peak));
}

void NormalizePeak(Stereo& signal, double peakDb) {
  const float peak = Peak(signal);
  if (peak > 0.0f) Scale(signal, static_cast<float>(DbToGain(peakDb) / peak));
}

void SoftClip(Signal& signal, double drive) {
  if (drive <= 0.0) return;
  // Dividing by drive restores the level of small samples and also sets the ceiling at 1 / drive:
  // a drive of 1.8 keeps the output within about 0.56.
  for (float& sample : signal) sample = static_cast<float>(std::tanh(drive * sample) / drive);
}

void FadeIn(Signal& signal, double seconds) {
  const std::size_t count = std::min(signal.size(), SampleCount(seconds));
  for (std::size_t i = 0; i < count; ++i) {
    signal[i] *= static_cast<float>(SmoothStep(static_cast<double>(i), 0.0, static_cast<double>(count)));
  }
}

void FadeOut(Signal& signal, double seconds) {
  const std::size_t count = std::min(signal.size(), SampleCount(seconds));
  const std::size_t size = signal.size();
  for (std::size_t i = 0; i < count; ++i) {
    // i counts back from the last sample, which becomes exactly zero.
    signal[size - 1 - i] *= static_cast<float>(SmoothStep(static_cast<double>(i), 0.0, static_cast<double>(count)));
  }
}

void TrimTail(Signal& signal, double thresholdDb) {
  // The limit is relative to the peak: a peak of 0.5 with -60 dB gives 0.0005. In a silent buffer
  // the limit is 0, no sample lies below it, and nothing is cut.
  const float limit = Peak(signal) * static_cast<float>(DbToGain(thresholdDb));
  std::size_t last = signal.size();
  while (last > 0 && std::fabs(signal[last - 1]) < limit) --last;
  const std::size_t keep = std::min(signal.size(), last + SampleCount(0.02));
  signal.resize(keep);
}

}  // namespace dm::soundgen
