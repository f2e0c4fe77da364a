/*
 * Renders percussion hits into mono buffers one sample at a time: oscillators and filtered noise
 * are multiplied by envelopes, scaled by velocity and faded out at the end. The hats and the crash
 * share one renderer and differ only in length, decay, oscillator tuning and high-pass cutoff.
 * Noise is drawn from the caller's generator, so a noisy hit advances it and the order of calls
 * decides the exact samples. Filters and phases are local, so nothing else carries over from one
 * hit to the next.
 */
#include "Drums.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dm::soundgen {

namespace {

double Seconds(std::size_t index) { return static_cast<double>(index) / kSampleRate; }

// Six detuned square waves: the clangorous core of a synthesised cymbal.
class Metal {
 public:
  explicit Metal(double scale) : scale_(scale) {}
  // Advances all six phases by one sample, so call it exactly once per output sample. Dividing by
  // six keeps the sum near the range of a single square wave.
  double Next() {
    static constexpr std::array<double, 6> kHz{205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double sum = 0.0;
    for (std::size_t i = 0; i < kHz.size(); ++i) {
      const double hz = kHz[i] * scale_;
      sum += Pulse(phases_[i].Advance(hz), hz / kSampleRate, 0.5);
    }
    return sum / 6.0;
  }

 private:
  double scale_ = 1.0;
  std::array<Phase, 6> phases_{};
};

}  // namespace

Signal Kick(double velocity) {
  Signal out(SampleCount(0.42));
  Phase body;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // The pitch drops from 161 Hz at the first sample towards 46 Hz; after 32 ms it is 46 + 115/e,
    // about 88 Hz.
    const double hz = 46.0 + 115.0 * std::exp(-t / 0.032);
    const double thump = Sine(body.Advance(hz)) * Strike(t, 0.0015, 0.16);
    // A little click of the beater: the second harmonic, very short.
    const double click = 0.25 * std::sin(kTwoPi * 2.0 * hz * t) * Strike(t, 0.0008, 0.006);
    // Dividing by tanh(1.6) maps an input of 1.0 back to 1.0, while higher peaks are rounded off.
    // Velocity multiplies afterwards, so soft and loud hits keep the same tone.
    out[i] = static_cast<float>(std::tanh(1.6 * (thump + click)) / std::tanh(1.6) * velocity);
  }
  FadeOut(out, 0.03);
  return out;
}

Signal Snare(double velocity, Rng& rng) {
  Signal out(SampleCount(0.32));
  Phase low;
  Phase high;
  Svf noiseFilter;
  noiseFilter.Set(4200.0, 0.7);
  Svf lowCut;
  lowCut.Set(900.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double tone = (0.7 * Sine(low.Advance(185.0)) + 0.35 * Sine(high.Advance(330.0))) * Strike(t, 0.001, 0.045);
    const float noise = static_cast<float>(rng.Bipolar());
    // The two filters in series leave noise between roughly 900 and 4200 Hz. Its decay is twice
    // that of the tone, so the rattle is what remains at the end.
    const double rattle = lowCut.High(noiseFilter.Low(noise)) * Strike(t, 0.001, 0.09);
    out[i] = static_cast<float>((tone + 0.9 * rattle) * velocity);
  }
  FadeOut(out, 0.03);
  return out;
}

Signal Clap(double velocity, Rng& rng) {
  Signal out(SampleCount(0.3));
  Svf band;
  band.Set(1300.0, 1.4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // Several hands, slightly apart, then the room.
    double env = 0.0;
    // Strike returns 0 for negative times, so a hand that has not landed yet adds nothing.
    for (const double start : {0.0, 0.011, 0.021}) env += Strike(t - start, 0.0008, 0.006);
    env += 0.8 * Strike(t - 0.03, 0.002, 0.07);
    out[i] = static_cast<float>(band.Band(static_cast<float>(rng.Bipolar())) * env * velocity * 1.6);
  }
  FadeOut(out, 0.03);
  return out;
}

Signal Rim(double velocity, Rng& rng) {
  Signal out(SampleCount(0.08));
  Phase tone;
  Svf band;
  band.Set(1900.0, 2.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double knock = 0.6 * Sine(tone.Advance(520.0)) * Strike(t, 0.0005, 0.012);
    const double tick = band.Band(static_cast<float>(rng.Bipolar())) * Strike(t, 0.0005, 0.008);
    out[i] = static_cast<float>((knock + 1.5 * tick) * velocity);
  }
  FadeOut(out, 0.01);
  return out;
}

namespace {
Signal Cymbal(double velocity, Rng& rng, double seconds, double decay, double metalScale, double highpassHz) {
  Signal out(SampleCount(seconds));
  Metal metal(metalScale);
  Svf band;
  band.Set(10000.0, 0.8);
  Svf cut;
  cut.Set(highpassHz, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double raw = 0.6 * metal.Next() + 0.5 * rng.Bipolar();
    // The 30 percent of unfiltered signal keeps some sound outside the band around 10 kHz before
    // the high-pass removes the lows.
    const double shaped = cut.High(band.Band(static_cast<float>(raw)) + static_cast<float>(0.3 * raw));
    out[i] = static_cast<float>(shaped * Strike(t, 0.001, decay) * velocity);
  }
  // The quarter limit stops a very short hit from being mostly fade; at 0.09 s it would allow 22.5
  // ms, so 20 ms still applies.
  FadeOut(out, std::min(0.02, seconds / 4.0));
  return out;
}
}  // namespace

Signal ClosedHat(double velocity, Rng& rng) { return Cymbal(velocity, rng, 0.09, 0.022, 2.0, 7000.0); }

Signal OpenHat(double velocity, Rng& rng) { return Cymbal(velocity, rng, 0.45, 0.12, 2.0, 6500.0); }

Signal Crash(double velocity, Rng& rng) { return Cymbal(velocity, rng, 2.4, 0.55, 1.6, 4000.0); }

// The exponential is held at 1 until 12 ms, the moment the swell reaches 1, so rise and fall meet
// without a step.
Signal Shaker(double velocity, Rng& rng) {
  Signal out(SampleCount(0.09));
  Svf cut;
  cut.Set(6000.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // A soft swell and quick fall: beads thrown against the shell.
    const double env = SmoothStep(t, 0.0, 0.012) * std::exp(-std::max(0.0, t - 0.012) / 0.022);
    out[i] = static_cast<float>(cut.High(static_cast<float>(rng.Bipolar())) * env * velocity);
  }
  FadeOut(out, 0.01);
  return out;
}

Signal Tom(double hz, double velocity) {
  Signal out(SampleCount(0.4));
  Phase body;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // The pitch starts at 1.5 times hz and settles on hz: a 100 Hz tom begins at 150 Hz.
    const double bent = hz * (1.0 + 0.5 * std::exp(-t / 0.04));
    out[i] = static_cast<float>(Sine(body.Advance(bent)) * Strike(t, 0.0015, 0.12) * velocity);
  }
  FadeOut(out, 0.03);
  return out;
}

}  // namespace dm::soundgen
