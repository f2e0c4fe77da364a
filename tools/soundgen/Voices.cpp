/*
 * Renders single notes as sample buffers, one loop per voice. In each loop the time comes from the
 * sample index, phase accumulators drive the oscillators, and a filter or phase modulation shapes
 * the tone before the envelope and level are applied. The voices that take a Note hold for its
 * length and add a fixed release tail, with BellVoice limiting the hold; ChimeVoice and
 * MalletVoice take a frequency and derive their length from the decay. Oscillators and filters are
 * local to a call, so notes share no state and can be rendered in any order.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>

namespace dm::soundgen {

namespace {
double Seconds(std::size_t index) { return static_cast<double>(index) / kSampleRate; }
// Filter coefficients are refreshed every few samples: sweeps stay smooth, rendering stays quick.
constexpr std::size_t kControlRate = 8;
}  // namespace

// Velocity acts twice here, on the filter cutoff and on the final level, so a softer note is also
// duller.
Signal BassVoice(const Note& note) {
  const double release = 0.06;
  Signal out(SampleCount(note.seconds + release));
  const double hz = MidiToHz(note.midi);
  Phase saw;
  Phase sub;
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // Index 0 passes the test, so the filter is set before its first sample. At 100 Hz and full
    // velocity the cutoff starts at 170 + 250 + 1300 = 1720 and settles towards 420.
    if (i % kControlRate == 0) filter.Set(170.0 + 2.5 * hz + 1300.0 * note.velocity * std::exp(-t / 0.08), 0.9);
    const double raw = 0.5 * Saw(saw.Advance(hz), hz / kSampleRate) + 0.75 * Sine(sub.Advance(hz));
    const double env = Gate(t, 0.004, note.seconds, release) * (0.78 + 0.22 * std::exp(-t / 0.12));
    out[i] = static_cast<float>(filter.Low(static_cast<float>(raw)) * env * note.velocity);
  }
  return out;
}

Signal LeadVoice(const Note& note) {
  const double release = 0.14;
  Signal out(SampleCount(note.seconds + release));
  Phase square;
  Phase saw;
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // In semitones, because it is added to the MIDI number before the conversion to Hz. The depth
    // grows between 0.2 and 0.5 seconds, so short notes stay steady.
    const double vibrato = 0.16 * SmoothStep(t, 0.2, 0.5) * std::sin(kTwoPi * 5.3 * t);
    const double hz = MidiToHz(note.midi + vibrato);
    if (i % kControlRate == 0) filter.Set(1500.0 + 2400.0 * note.velocity * std::exp(-t / 0.1), 0.7);
    // The saw runs 0.4% sharp, so the two beat slowly: 500 against 502 Hz gives two beats a
    // second. Each oscillator also needs its own step per sample, so a change of detune must reach
    // both arguments.
    const double raw = 0.55 * Pulse(square.Advance(hz), hz / kSampleRate, 0.5) +
                       0.35 * Saw(saw.Advance(hz * 1.004), hz * 1.004 / kSampleRate);
    const double env = Gate(t, 0.008, note.seconds, release) * (0.75 + 0.25 * std::exp(-t / 0.2));
    out[i] = static_cast<float>(filter.Low(static_cast<float>(raw)) * env * note.velocity);
  }
  return out;
}

// Adds the partials into one buffer, one full pass each, with a new phase and a decay of its own.
Signal BellVoice(const Note& note) {
  // Partials of a struck metal bar: bright at first, the fundamental rings on.
  struct Partial {
    double ratio;
    double level;
    double decay;
  };
  static constexpr Partial kPartials[] = {{1.0, 1.0, 0.9}, {2.76, 0.32, 0.28}, {5.40, 0.16, 0.09}, {8.93, 0.07, 0.035}};
  const double release = 0.25;
  // A bell rings on after a short note but not for the whole of a long one: 0.25 s is held for 0.6
  // s, 5 s for 1.55 s, each plus the release.
  const double held = std::min(note.seconds, 1.2) + 0.35;
  Signal out(SampleCount(held + release));
  const double hz = MidiToHz(note.midi);
  for (const Partial& partial : kPartials) {
    Phase phase;
    const double partialHz = hz * partial.ratio;
    // Partials close to half the sample rate are left out, as they would fold back as false tones.
    // High notes therefore lose their top partials first.
    if (partialHz > 0.42 * kSampleRate) continue;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = Seconds(i);
      const double env = Strike(t, 0.0015, partial.decay) * Gate(t, 0.0, held, release);
      out[i] += static_cast<float>(partial.level * Sine(phase.Advance(partialHz)) * env * note.velocity);
    }
  }
  return out;
}

Signal PianoVoice(const Note& note) {
  const double release = 0.2;
  Signal out(SampleCount(note.seconds + release));
  const double hz = MidiToHz(note.midi);
  Phase carrier;
  Phase modulator;
  Phase tine;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // Modulation depth sets the brightness: at full velocity it falls from 1.5 towards 0.2,
    // leaving a nearly pure tone.
    const double index = 0.2 + 1.3 * note.velocity * std::exp(-t / 0.35);
    const double mod = index * Sine(modulator.Advance(hz));
    // The phase counts cycles, so it is scaled to radians before the modulation, already in
    // radians, is added.
    const double body = std::sin(kTwoPi * carrier.Advance(hz) + mod);
    const double bell = 0.09 * Sine(tine.Advance(hz * 7.02)) * std::exp(-t / 0.025);
    // The exponential keeps falling while the key is held; the gate only shapes the start and the
    // release.
    const double env = std::exp(-t / 1.6) * Gate(t, 0.002, note.seconds, release);
    out[i] = static_cast<float>((body + bell) * env * note.velocity);
  }
  return out;
}

Signal PluckVoice(const Note& note) {
  const double release = 0.08;
  Signal out(SampleCount(note.seconds + release));
  const double hz = MidiToHz(note.midi);
  Phase carrier;
  Phase modulator;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // The modulator runs an octave above the carrier and its depth fades faster than the note, so
    // the brightness sits in the attack.
    const double mod = 1.4 * std::exp(-t / 0.05) * Sine(modulator.Advance(hz * 2.0));
    const double tone = std::sin(kTwoPi * carrier.Advance(hz) + mod);
    const double env = Strike(t, 0.002, 0.16) * Gate(t, 0.0, note.seconds, release);
    out[i] = static_cast<float>(tone * env * note.velocity);
  }
  return out;
}

Stereo PadVoice(const Note& note) {
  const double attack = 0.35;
  const double release = 0.7;
  Stereo out(SampleCount(note.seconds + release));
  const double hz = MidiToHz(note.midi);
  // Nine cents, a factor of about 1.0052: around 440 Hz the outer saws run at 437.7 and 442.3 Hz.
  const double detune = std::pow(2.0, 9.0 / 1200.0);
  // Starting a third of a cycle apart keeps the three saws from jumping together on the first
  // samples.
  Phase low{0.0};
  Phase mid{0.33};
  Phase high{0.67};
  Svf filterLeft;
  Svf filterRight;
  filterLeft.Set(1100.0, 0.6);
  filterRight.Set(1100.0, 0.6);
  for (std::size_t i = 0; i < out.Frames(); ++i) {
    const double t = Seconds(i);
    const double sawLow = Saw(low.Advance(hz / detune), hz / detune / kSampleRate);
    const double sawMid = Saw(mid.Advance(hz), hz / kSampleRate);
    const double sawHigh = Saw(high.Advance(hz * detune), hz * detune / kSampleRate);
    const double env = Gate(t, attack, note.seconds, release) * note.velocity;
    // The middle saw goes to both sides and each outer saw to one, which makes the width. Each
    // side needs its own filter, because a filter carries state from sample to sample.
    out.left[i] = static_cast<float>(filterLeft.Low(static_cast<float>(sawLow + 0.7 * sawMid)) * env);
    out.right[i] = static_cast<float>(filterRight.Low(static_cast<float>(sawHigh + 0.7 * sawMid)) * env);
  }
  return out;
}

Signal BrassVoice(const Note& note) {
  const double release = 0.12;
  Signal out(SampleCount(note.seconds + release));
  const double hz = MidiToHz(note.midi);
  Phase first;
  Phase second;
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double vibrato = 0.12 * SmoothStep(t, 0.25, 0.5) * std::sin(kTwoPi * 5.5 * t);
    // Vibrato is in semitones, so dividing by 12 turns it into octaves for the power of two; the
    // full 0.12 shifts the pitch by about 0.7%.
    const double bent = hz * std::pow(2.0, vibrato / 12.0);
    // Rises quickly from zero, then eases back towards 0.65. It moves only the cutoff, so the
    // attack brightens without a matching jump in level.
    const double breath = (1.0 - std::exp(-t / 0.025)) * (0.65 + 0.35 * std::exp(-t / 0.3));
    if (i % kControlRate == 0) filter.Set(450.0 + 1.5 * hz + 2800.0 * note.velocity * breath, 0.9);
    const double raw = Saw(first.Advance(bent * 0.997), bent * 0.997 / kSampleRate) +
                       Saw(second.Advance(bent * 1.003), bent * 1.003 / kSampleRate);
    const double env = Gate(t, 0.025, note.seconds, release);
    out[i] = static_cast<float>(0.5 * filter.Low(static_cast<float>(raw)) * env * note.velocity);
  }
  return out;
}

Signal TromboneVoice(const Note& note, double fallSemitones) {
  const double release = 0.2;
  Signal out(SampleCount(note.seconds + release));
  Phase saw;
  Phase pulse;
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // Held at 1 during the release, so the mute stays closed there. Unclamped, the sine below
    // would go negative and its 0.7 power would be NaN.
    const double progress = std::min(1.0, t / note.seconds);
    const double vibratoDepth = 0.08 + 0.25 * SmoothStep(t, 0.4, note.seconds);
    // The fall starts at 55% of the held time and runs on through the release: for a 1 s note,
    // from 0.55 s to 1.2 s.
    const double fall = fallSemitones * SmoothStep(t, note.seconds * 0.55, note.seconds + release);
    const double midi = note.midi - fall + vibratoDepth * std::sin(kTwoPi * 4.8 * t);
    const double hz = MidiToHz(midi);
    const double mute = std::pow(std::sin(kPi * progress), 0.7);  // opens then closes: "wah"
    if (i % kControlRate == 0) filter.Set(300.0 + 1400.0 * mute * note.velocity, 1.6);
    const double raw = Saw(saw.Advance(hz), hz / kSampleRate) + 0.4 * Pulse(pulse.Advance(hz), hz / kSampleRate, 0.3);
    const double env = Gate(t, 0.03, note.seconds, release);
    out[i] = static_cast<float>(0.6 * filter.Low(static_cast<float>(raw)) * env * note.velocity);
  }
  return out;
}

Signal ChimeVoice(double hz, double decay, double ratio, double index) {
  // After six time constants an exponential is down to about 0.25%, so little is left for the fade
  // to hide. A decay of 0.42 gives 2.52 s.
  Signal out(SampleCount(decay * 6.0));
  Phase carrier;
  Phase modulator;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // The modulation dies away faster than the tone, so a bright strike ends as a plain sine at
    // `hz`.
    const double mod = index * std::exp(-t / (decay * 0.4)) * Sine(modulator.Advance(hz * ratio));
    out[i] = static_cast<float>(std::sin(kTwoPi * carrier.Advance(hz) + mod) * Strike(t, 0.001, decay));
  }
  FadeOut(out, decay);  // the last of the ring fades instead of stopping
  return out;
}

// The overtones at 3.9 and 9.2 times the pitch die three and eight times sooner than the
// fundamental, so they colour only the strike.
Signal MalletVoice(double hz, double decay) {
  Signal out(SampleCount(decay * 6.0));
  Phase first;
  Phase second;
  Phase third;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double value = Sine(first.Advance(hz)) * Strike(t, 0.001, decay) +
                         0.35 * Sine(second.Advance(hz * 3.9)) * Strike(t, 0.001, decay / 3.0) +
                         0.12 * Sine(third.Advance(hz * 9.2)) * Strike(t, 0.0005, decay / 8.0);
    out[i] = static_cast<float>(value);
  }
  FadeOut(out, decay);
  return out;
}

}  // namespace dm::soundgen
