// Sounds of the result popup: fanfare, failure, stars, the reward road and the gold count.

#include <cmath>

#include "Drums.h"
#include "Effects.h"
#include "Space.h"
#include "Voices.h"

namespace dm::soundgen {

namespace {
double Seconds(std::size_t index) { return static_cast<double>(index) / kSampleRate; }

struct Timed {
  double start;
  double midi;
  double seconds;
  double velocity;
};
}  // namespace

Signal ClearFanfare() {
  Rng rng(SeedFromText("clear fanfare"));
  // A quick rising call, a held answer and the landing chord on C.
  static constexpr Timed kMelody[] = {
      {0.00, 67, 0.10, 0.8},  {0.11, 72, 0.10, 0.85}, {0.22, 76, 0.10, 0.9}, {0.33, 79, 0.30, 1.0},
      {0.66, 76, 0.11, 0.85}, {0.79, 79, 0.11, 0.9},  {0.92, 84, 1.05, 1.0},
  };
  static constexpr Timed kHarmony[] = {
      {0.33, 64, 0.30, 0.6},  {0.33, 60, 0.30, 0.55},                         // under the held G
      {0.92, 76, 1.05, 0.65}, {0.92, 72, 1.05, 0.6},  {0.92, 67, 1.05, 0.6},  // landing chord
      {0.92, 48, 1.05, 0.7},
  };
  Signal out;
  for (const Timed& note : kMelody) {
    MixInto(out, BrassVoice(Note{note.midi, note.seconds, note.velocity}), SampleCount(note.start), 0.55f);
  }
  for (const Timed& note : kHarmony) {
    MixInto(out, BrassVoice(Note{note.midi, note.seconds, note.velocity}), SampleCount(note.start), 0.3f);
  }
  MixInto(out, Tom(98.0, 0.8), SampleCount(0.33), 0.35f);
  MixInto(out, Kick(0.9), SampleCount(0.92), 0.5f);
  MixInto(out, Tom(82.0, 1.0), SampleCount(0.92), 0.4f);
  MixInto(out, Crash(0.8, rng), SampleCount(0.92), 0.18f);
  for (int i = 0; i < 3; ++i) MixInto(out, Snare(0.35 + 0.1 * i, rng), SampleCount(0.11 * i), 0.18f);
  return RoomOneShot(out, 0.3, 1.0, RoomSettings{0.8, 0.3, 1.0});
}

Signal FailMotif() {
  // Four falling steps, the last one long, wobbling and sinking: the bus did not make it.
  static constexpr Timed kSteps[] = {
      {0.00, 67, 0.32, 0.9},
      {0.36, 66, 0.32, 0.85},
      {0.72, 65, 0.32, 0.8},
      {1.08, 64, 1.0, 0.85},
  };
  Signal out;
  for (std::size_t i = 0; i < 4; ++i) {
    const Timed& step = kSteps[i];
    const double fall = i == 3 ? 1.0 : 0.0;
    MixInto(out, TromboneVoice(Note{step.midi, step.seconds, step.velocity}, fall), SampleCount(step.start), 0.7f);
  }
  // A low, soft tuba note under the last step.
  MixInto(out, BassVoice(Note{40.0, 0.95, 0.6}), SampleCount(1.08), 0.35f);
  return RoomOneShot(out, 0.18, 0.6, RoomSettings{0.72, 0.4, 1.0});
}

Signal StarStamp() {
  Rng rng(SeedFromText("star stamp"));
  Signal out(SampleCount(0.3));
  Phase thump;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    out[i] = static_cast<float>(0.5 * Sine(thump.Advance(70.0 + 70.0 * std::exp(-t / 0.03))) * Strike(t, 0.0015, 0.06));
  }
  // A bright E major chord, and glitter falling off it.
  for (const double hz : {1318.5, 1661.2, 1975.5}) MixInto(out, ChimeVoice(hz, 0.35, 2.0, 1.5), 0, 0.3f);
  const double glitter[] = {2637.0, 3322.4, 3951.1};
  for (int i = 0; i < 10; ++i) {
    const double when = 0.02 + 0.38 * rng.Uniform();
    const double hz = glitter[static_cast<std::size_t>(rng.Next() % 3)];
    const double level = 0.12 * (1.0 - when);
    MixInto(out, ChimeVoice(hz, 0.06, 1.0, 0.6), SampleCount(when), static_cast<float>(level));
  }
  return RoomOneShot(out, 0.25, 0.5, RoomSettings{0.75, 0.3, 1.0});
}

Signal RewardStep() {
  Signal out;
  MixInto(out, ChimeVoice(2093.0, 0.09, 2.0, 1.0), 0, 0.8f);
  MixInto(out, ChimeVoice(3136.0, 0.06, 1.0, 0.5), SampleCount(0.02), 0.3f);
  out.resize(SampleCount(0.35), 0.0f);
  FadeOut(out, 0.1);
  return out;
}

Signal GoldCount() {
  // Eight ticks, one every 60 ms; the clip is exactly eight periods long, so when the game
  // starts it again as soon as it ends the count keeps an even pace.
  constexpr int kTicks = 8;
  constexpr double kPeriod = 0.06;
  Rng rng(SeedFromText("gold count"));
  Signal out(SampleCount(kTicks * kPeriod), 0.0f);
  Svf edge;
  edge.Set(6000.0, 0.7);
  for (int i = 0; i < kTicks; ++i) {
    const double hz = i % 2 == 0 ? 1760.0 : 2217.5;
    Signal tick = ChimeVoice(hz, 0.014, 2.0, 0.8);
    for (std::size_t s = 0; s < tick.size() && s < SampleCount(0.004); ++s) {
      tick[s] +=
          static_cast<float>(0.3 * edge.High(static_cast<float>(rng.Bipolar())) * Strike(Seconds(s), 0.0003, 0.001));
    }
    MixInto(out, tick, SampleCount(i * kPeriod), 1.0f);
  }
  out.resize(SampleCount(kTicks * kPeriod));
  return out;
}

}  // namespace dm::soundgen
