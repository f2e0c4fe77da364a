#pragma once
// Building blocks of every generated sound: a seeded random source, band-limited
// oscillators, a state-variable filter, envelopes and buffer helpers.
//
// Index
//   Rng             - SplitMix64, the only source of randomness (same bytes every run)
//   Phase, Sine, Saw, Pulse - phase accumulator and band-limited oscillators
//   Svf             - state-variable filter (low, band, high) that tolerates cutoff sweeps
//   Strike, Gate    - envelope shapes
//   Signal / Stereo - mono and two-channel float buffers, mixing and level helpers

#include <cstdint>
#include <string_view>
#include <vector>

namespace dm::soundgen {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kSampleRate = 44100;  // the rate the game's mixer runs at, so nothing is resampled

using Signal = std::vector<float>;

struct Stereo {
  Signal left;
  Signal right;
  explicit Stereo(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
  std::size_t Frames() const { return left.size(); }
};

// SplitMix64: tiny, well mixed, and identical on every platform and compiler.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  double Uniform();  // [0, 1)
  double Bipolar();  // [-1, 1)
  double Range(double low, double high);

 private:
  std::uint64_t state_ = 0;
};

// FNV-1a of a text, so each clip seeds its own generator from its name.
std::uint64_t SeedFromText(std::string_view text);

double MidiToHz(double midi);
double DbToGain(double db);
double GainToDb(double gain);
inline std::size_t SampleCount(double seconds) { return static_cast<std::size_t>(seconds * kSampleRate + 0.5); }

// A phase in [0, 1) that advances by a frequency each sample.
struct Phase {
  double value = 0.0;
  // Returns the phase before advancing by freqHz / kSampleRate.
  double Advance(double freqHz);
};

double Sine(double phase);
// Band-limited (PolyBLEP) shapes; dt is the phase increment per sample.
double Saw(double phase, double dt);
double Pulse(double phase, double dt, double duty);

// Zero-delay-feedback state-variable filter. Set may be called every sample.
class Svf {
 public:
  struct Output {
    float low = 0.0f;
    float band = 0.0f;
    float high = 0.0f;
  };
  void Set(double cutoffHz, double q);
  Output Process(float input);
  float Low(float input) { return Process(input).low; }
  float Band(float input) { return Process(input).band; }
  float High(float input) { return Process(input).high; }

 private:
  double k_ = 1.0;
  double a1_ = 0.0;
  double a2_ = 0.0;
  double a3_ = 0.0;
  double ic1_ = 0.0;
  double ic2_ = 0.0;
};

// A struck sound: linear rise over `attack` seconds, then exponential decay with time constant `decay`.
double Strike(double t, double attack, double decay);
// A held sound: linear rise over `attack`, full level until `releaseAt`, then an exponential
// release that reaches silence (-60 dB) after `release` seconds.
double Gate(double t, double attack, double releaseAt, double release);
// Smooth 0-to-1 step over [start, end] (raised cosine).
double SmoothStep(double t, double start, double end);

// Mixing: adds src into dst starting at frame `offset` (dst grows as needed).
void MixInto(Signal& dst, const Signal& src, std::size_t offset, float gain);
// Mixing into a loop: indices wrap around the end, so tails continue at the start.
void MixIntoLoop(Signal& dst, const Signal& src, std::size_t offset, float gain);
// Equal-power panned mix into a stereo loop; pan -1 is left, +1 right.
void MixIntoLoop(Stereo& dst, const Signal& src, std::size_t offset, float gain, float pan);
void MixIntoLoop(Stereo& dst, const Stereo& src, std::size_t offset, float gain);

// Level shaping.
float Peak(const Signal& signal);
float Peak(const Stereo& signal);
void Scale(Signal& signal, float gain);
void Scale(Stereo& signal, float gain);
void NormalizePeak(Signal& signal, double peakDb);
void NormalizePeak(Stereo& signal, double peakDb);
void SoftClip(Signal& signal, double drive);  // tanh saturation that keeps unity gain for small levels
void FadeIn(Signal& signal, double seconds);  // raised-cosine fades keep the ends free of clicks
void FadeOut(Signal& signal, double seconds);
// Trims a decayed tail: cuts after the last sample above `thresholdDb` relative to the peak
// (plus a little room for the final fade).
void TrimTail(Signal& signal, double thresholdDb);

// Runs a filter over a loop as a loop: a first pass settles the filter state on the
// loop's own end, the second pass writes, so the result joins itself seamlessly.
template <typename Step>
void ProcessLoop(Signal& signal, Step&& step) {
  for (float sample : signal) static_cast<void>(step(sample));
  for (float& sample : signal) sample = step(sample);
}

}  // namespace dm::soundgen
