// Sounds of buttons, the gear lever, the match countdown, the garage and the shop.

#include <cmath>

#include "Effects.h"
#include "Space.h"
#include "Voices.h"

namespace dm::soundgen {

namespace {
double Seconds(std::size_t index) { return static_cast<double>(index) / kSampleRate; }

// A short, soft tick: a falling sine blip with a breath of filtered noise for the edge.
Signal Tick(double startHz, double endHz, double decay, double bodyHz, double seconds, Rng& rng) {
  Signal out(SampleCount(seconds));
  Phase tone;
  Phase body;
  Svf air;
  air.Set(3500.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double hz = endHz + (startHz - endHz) * std::exp(-t / 0.015);
    const double blip = Sine(tone.Advance(hz)) * Strike(t, 0.0006, decay);
    const double knock = 0.45 * Sine(body.Advance(bodyHz)) * Strike(t, 0.0006, decay * 0.6);
    const double edge = 0.25 * air.High(static_cast<float>(rng.Bipolar())) * Strike(t, 0.0003, 0.0018);
    out[i] = static_cast<float>(blip + knock + edge);
  }
  return out;
}
}  // namespace

Signal ButtonClick() {
  Rng rng(SeedFromText("button click"));
  return Tick(2100.0, 1700.0, 0.011, 760.0, 0.07, rng);
}

Signal CancelClick() {
  Rng rng(SeedFromText("cancel click"));
  return Tick(1150.0, 720.0, 0.017, 430.0, 0.09, rng);
}

Signal GearShift() {
  Rng rng(SeedFromText("gear shift"));
  Signal out(SampleCount(0.16));
  Phase thunk;
  Svf clickBand;
  clickBand.Set(3400.0, 1.8);
  Svf latchBand;
  latchBand.Set(2300.0, 2.2);
  Svf bodyBand;
  bodyBand.Set(420.0, 1.4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const float noise = static_cast<float>(rng.Bipolar());
    // The lever leaves its notch (click), the body knocks (thunk), the next notch catches (latch).
    const double click = clickBand.Band(noise) * Strike(t, 0.0004, 0.003);
    const double latch = 0.7 * latchBand.Band(noise) * Strike(t - 0.022, 0.0004, 0.004);
    const double hz = 90.0 + 60.0 * std::exp(-t / 0.02);
    const double knock = 0.8 * Sine(thunk.Advance(hz)) * Strike(t - 0.004, 0.001, 0.032);
    const double rattle = 0.5 * bodyBand.Band(noise) * Strike(t - 0.004, 0.001, 0.02);
    out[i] = static_cast<float>(1.6 * click + 1.6 * latch + knock + rattle);
  }
  return out;
}

Signal CountdownBeep() {
  Signal out(SampleCount(0.26));
  Phase tone;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double phase = tone.Advance(880.0);
    const double value = Sine(phase) + 0.22 * Sine(2.0 * phase) + 0.07 * Sine(3.0 * phase);
    out[i] = static_cast<float>(value * Gate(t, 0.004, 0.16, 0.09));
  }
  return out;
}

Signal CountdownGo() {
  Signal out(SampleCount(0.75));
  Phase tone;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double phase = tone.Advance(880.0);
    // An octave above the number beeps, with the lower octave and a fifth for weight.
    const double value = Sine(2.0 * phase) + 0.55 * Sine(phase) + 0.18 * Sine(3.0 * phase) + 0.08 * Sine(4.0 * phase);
    const double swell = 0.85 + 0.15 * std::exp(-t / 0.06);
    out[i] = static_cast<float>(value * swell * Gate(t, 0.004, 0.42, 0.3));
  }
  return out;
}

Signal BusBought() {
  Signal out(SampleCount(0.2));
  // Coins dropped in, quickly, each a little higher.
  const double coins[] = {2093.0, 2349.3, 2637.0, 3136.0};
  for (int i = 0; i < 4; ++i) {
    MixInto(out, ChimeVoice(coins[i], 0.045, 2.0, 0.9), SampleCount(0.038 * i), 0.35f);
  }
  // Then the till rings: a bright major chord.
  const double ching[] = {1046.5, 1318.5, 1568.0, 2093.0};
  for (int i = 0; i < 4; ++i) {
    MixInto(out, ChimeVoice(ching[i], 0.42, 3.0, 1.4), SampleCount(0.16 + 0.008 * i), 0.3f);
  }
  return RoomOneShot(out, 0.22, 0.5, RoomSettings{0.7, 0.35, 1.0});
}

Signal BusSelected() {
  Signal out;
  const Signal toot = HornTone(392.0, 493.9, 0.1, 1500.0);
  MixInto(out, toot, 0, 1.0f);
  MixInto(out, toot, SampleCount(0.16), 1.0f);
  return out;
}

Signal ItemUsed() {
  Signal out(SampleCount(1.0));
  Phase carriers[3];
  Phase modulators[3];
  const double detune[] = {0.9954, 1.0, 1.0046};
  Phase whoomp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // The shield charges: a glide from A3 up two octaves, three voices apart for shimmer.
    const double glide = 220.0 * std::pow(4.0, SmoothStep(t, 0.0, 0.42));
    double sweep = 0.0;
    for (int v = 0; v < 3; ++v) {
      const double hz = glide * detune[v];
      const double mod = 1.3 * Sine(modulators[v].Advance(hz * 2.0));
      sweep += std::sin(kTwoPi * carriers[v].Advance(hz) + mod) / 3.0;
    }
    const double sweepEnv = Gate(t, 0.02, 0.45, 0.5) * (0.6 + 0.4 * SmoothStep(t, 0.0, 0.4));
    const double thump = 0.5 * Sine(whoomp.Advance(60.0 + 40.0 * std::exp(-t / 0.05))) * Strike(t, 0.002, 0.09);
    out[i] = static_cast<float>(sweep * sweepEnv + thump);
  }
  MixInto(out, ChimeVoice(1760.0, 0.2, 1.0, 0.8), SampleCount(0.4), 0.35f);
  MixInto(out, ChimeVoice(2637.0, 0.16, 1.0, 0.6), SampleCount(0.43), 0.22f);
  return RoomOneShot(out, 0.2, 0.4, RoomSettings{0.75, 0.3, 1.0});
}

}  // namespace dm::soundgen
