// Sounds of driving: the engine, crashes, the horn, gates, pickups and markers.

#include <algorithm>
#include <cmath>

#include "Effects.h"
#include "Space.h"
#include "Voices.h"

namespace dm::soundgen {

namespace {
double Seconds(std::size_t index) { return static_cast<double>(index) / kSampleRate; }

// One cylinder firing: a damped knock of the block plus a burst of diesel clatter.
Signal FiringPulse(double level, double pitch, Rng& rng) {
  // The pulse lasts 0.11 s while firings in the idle loop are about 33 ms apart, so each one rings
  // on beneath the next few.
  Signal out(SampleCount(0.11));
  Phase block;
  Phase casing;
  Svf clatter;
  clatter.Set(720.0, 1.5);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double knock = Sine(block.Advance(78.0 * pitch)) * Strike(t, 0.0015, 0.022) +
                         0.5 * Sine(casing.Advance(165.0 * pitch)) * Strike(t, 0.0015, 0.012);
    const double rattle = 1.0 * clatter.Band(static_cast<float>(rng.Bipolar())) * Strike(t, 0.001, 0.006);
    out[i] = static_cast<float>((knock + rattle) * level);
  }
  FadeOut(out, 0.01);
  return out;
}
}  // namespace

Signal EngineIdleLoop() {
  // Six cylinders at 600 rpm fire 30 times a second: 60 firings fill the two-second loop
  // exactly, and every other part repeats a whole number of times within it.
  constexpr double kLoopSeconds = 2.0;
  constexpr int kFirings = 60;
  const std::size_t frames = SampleCount(kLoopSeconds);
  // The fixed seed makes every render identical. Jitter, level, pitch and the pulse's noise are
  // drawn from this one stream in turn, so adding or reordering a draw changes all the sound after
  // it.
  Rng rng(SeedFromText("engine idle"));
  Signal loop(frames, 0.0f);
  // Cylinders never pull quite evenly; the repeating imbalance is the diesel's lope.
  static constexpr double kCylinderLevel[6] = {1.0, 0.86, 0.95, 0.9, 0.98, 0.84};
  for (int k = 0; k < kFirings; ++k) {
    const double jitter = 0.0012 * rng.Bipolar();
    const double start = k * kLoopSeconds / kFirings + jitter;
    const long long loopFrames = static_cast<long long>(frames);
    const long long offset = std::llround(start * kSampleRate);
    // Jitter can put the first firing before time zero, and % keeps the sign of a negative offset.
    // Adding loopFrames brings it back into range: -40 becomes 88160, near the end of the loop.
    const std::size_t at = static_cast<std::size_t>(((offset % loopFrames) + loopFrames) % loopFrames);
    const double level = kCylinderLevel[k % 6] * (0.9 + 0.1 * rng.Uniform());
    const double pitch = 1.0 + 0.03 * rng.Bipolar();  // no two combustions ring quite alike
    MixIntoLoop(loop, FiringPulse(level, pitch, rng), at, 1.0f);
  }
  // Under the firings: the crankshaft hum, a faint alternator whine and a bed of rumble.
  Signal rumble(frames, 0.0f);
  for (float& sample : rumble) sample = static_cast<float>(rng.Bipolar());
  Svf rumbleFilter;
  rumbleFilter.Set(240.0, 0.7);
  // A filter starting from rest would leave a seam between the last frame and the first, so the
  // noise bed is filtered as a loop before it is mixed in.
  ProcessLoop(rumble, [&rumbleFilter](float sample) { return rumbleFilter.Low(sample); });
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = Seconds(i);
    // Every frequency here must be a multiple of 0.5 Hz to complete whole cycles in two seconds:
    // 30 Hz makes 60 cycles and the 1.5 Hz swell makes 3. Any other value would click at the loop
    // point.
    const double hum = 0.22 * std::sin(kTwoPi * 30.0 * t) + 0.14 * std::sin(kTwoPi * 60.0 * t + 0.7);
    const double whine = 0.015 * std::sin(kTwoPi * 480.0 * t);
    const double breathing = 1.0 + 0.08 * std::sin(kTwoPi * 1.5 * t);  // three slow swells per loop
    loop[i] = static_cast<float>((loop[i] + hum + whine + 1.8 * rumble[i]) * breathing);
  }
  Svf soften;
  soften.Set(1600.0, 0.7);
  ProcessLoop(loop, [&soften](float sample) { return soften.Low(sample); });
  Svf dc;
  // The high-pass removes any constant offset; at 22 Hz it sits below the 30 Hz hum, which mostly
  // survives.
  dc.Set(22.0, 0.7);
  ProcessLoop(loop, [&dc](float sample) { return dc.High(sample); });
  return loop;
}

Signal CrashHit() {
  Rng rng(SeedFromText("crash"));
  Signal out(SampleCount(1.5));
  Phase thump;
  Svf impactFilter;
  impactFilter.Set(3000.0, 0.7);
  Svf crunchFilter;
  crunchFilter.Set(450.0, 1.2);
  struct Partial {
    double hz;
    double level;
    double decay;
    double phase;
  };
  Partial metal[] = {{312.0, 0.5, 0.35, 0.0}, {469.0, 0.4, 0.3, 0.0},   {741.0, 0.35, 0.25, 0.0},
                     {1123.0, 0.3, 0.2, 0.0}, {1587.0, 0.2, 0.15, 0.0}, {2210.0, 0.15, 0.1, 0.0}};
  // Random starting phases keep the partials from all setting out together from zero.
  for (Partial& partial : metal) partial.phase = rng.Uniform();
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // The thump falls from 112 Hz towards 42 Hz with a time constant of 50 ms.
    const double hz = 42.0 + 70.0 * std::exp(-t / 0.05);
    const double body = Sine(thump.Advance(hz)) * Strike(t, 0.001, 0.17);
    // One noise sample feeds both filters, so impact and crunch are two colours of the same burst.
    const float noise = static_cast<float>(rng.Bipolar());
    const double impact = 0.9 * impactFilter.Low(noise) * Strike(t, 0.0007, 0.06);
    const double crunch = 0.9 * crunchFilter.Band(noise) * Strike(t, 0.001, 0.1);
    double clang = 0.0;
    for (const Partial& partial : metal) {
      clang += partial.level * std::sin(kTwoPi * (partial.hz * t + partial.phase)) * Strike(t, 0.0015, partial.decay);
    }
    out[i] = static_cast<float>(body + impact + crunch + 0.3 * clang);
  }
  // Bits of trim and glass still falling after the hit.
  for (int grain = 0; grain < 14; ++grain) {
    const double u = rng.Uniform();
    // The power crowds the grains towards the hit: a draw of 0.5 lands at about 0.18 s instead of
    // 0.28 s. All of them start before 0.53 s and last 30 ms, so mixing them in never lengthens
    // the buffer.
    const double when = 0.03 + 0.5 * std::pow(u, 1.7);
    // Later grains are quieter, and the random factor between 0.5 and 1 varies them further.
    const double level = 0.35 * std::exp(-when / 0.2) * (0.5 + 0.5 * rng.Uniform());
    Svf band;
    band.Set(rng.Range(1800.0, 4500.0), 2.0);
    const double decay = rng.Range(0.004, 0.008);
    Signal bit(SampleCount(0.03));
    for (std::size_t i = 0; i < bit.size(); ++i) {
      bit[i] =
          static_cast<float>(band.Band(static_cast<float>(rng.Bipolar())) * Strike(Seconds(i), 0.0005, decay) * 2.0);
    }
    FadeOut(bit, 0.01);
    MixInto(out, bit, SampleCount(when), static_cast<float>(level));
  }
  // Saturation follows the grains so that they are squeezed together with the hit, and the fade
  // comes last so that the final sample is still zero.
  SoftClip(out, 1.8);
  FadeOut(out, 0.4);
  return out;
}

Signal GateMotor() {
  Rng rng(SeedFromText("gate motor"));
  Signal out(SampleCount(0.8));
  Phase rotor;
  Phase whine;
  Svf rotorFilter;
  rotorFilter.Set(700.0, 0.8);
  Svf tickFilter;
  tickFilter.Set(2500.0, 2.0);
  const double tickPeriod = 1.0 / 24.0;  // the gear teeth passing
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double wobble = 1.0 + 0.01 * std::sin(kTwoPi * 3.0 * t);
    const double hum =
        0.5 * rotorFilter.Low(static_cast<float>(Saw(rotor.Advance(100.0 * wobble), 100.0 / kSampleRate)));
    const double whinePhase = whine.Advance(800.0 * wobble);
    // Doubling the wrapped phase still gives a continuous octave, because the sine repeats over
    // whole cycles; it also follows the wobble exactly.
    const double sing = 0.12 * (Sine(whinePhase) + 0.3 * Sine(2.0 * whinePhase));
    // The remainder restarts the tick envelope every 1/24 s, about 41.7 ms, long after the
    // previous tick has died away.
    const double sinceTick = std::fmod(t, tickPeriod);
    const double tick = 0.5 * tickFilter.Band(static_cast<float>(rng.Bipolar())) * Strike(sinceTick, 0.0003, 0.0015);
    // The hum and the sing swell 12 times a second, once for every two ticks, between 0.7 and 1.0.
    // The ticks themselves are left out of this swell.
    const double pulse = 0.85 + 0.15 * std::sin(kTwoPi * 12.0 * t);
    // Eased in and out, so repeats while the arm keeps moving run together smoothly.
    const double env = SmoothStep(t, 0.0, 0.05) * (1.0 - SmoothStep(t, 0.72, 0.8));
    out[i] = static_cast<float>((hum + sing) * pulse * env + tick * env);
  }
  // No FadeOut is needed, since the envelope closes at 0.8 s, where the buffer ends.
  return out;
}

Signal HornTone(double lowHz, double highHz, double seconds, double resonanceHz) {
  const double release = 0.05;
  // The given seconds are the held part and the release is added on top, so 0.45 s yields a 0.5 s
  // buffer. Gate reaches zero just as the buffer ends, which makes a separate fade unnecessary.
  Signal out(SampleCount(seconds + release));
  Phase lowSaw;
  Phase lowPulse;
  Phase highSaw;
  Phase highPulse;
  Svf bell;
  bell.Set(resonanceHz, 1.3);
  Svf tone;
  tone.Set(2800.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    // The pitch settles as the air pressure builds; a little buzz from the diaphragms.
    const double bend = std::pow(2.0, -0.6 * std::exp(-t / 0.02) / 12.0);
    const double buzz = 1.0 + 0.06 * std::sin(kTwoPi * 35.0 * t);
    // Both notes bend by the same ratio, so their interval holds while the pitch rises. They start
    // 0.6 of a semitone flat and are about 0.22 flat after 20 ms.
    const double low = lowHz * bend;
    const double high = highHz * bend;
    const double raw = Saw(lowSaw.Advance(low), low / kSampleRate) +
                       0.5 * Pulse(lowPulse.Advance(low), low / kSampleRate, 0.3) +
                       0.9 * (Saw(highSaw.Advance(high), high / kSampleRate) +
                              0.5 * Pulse(highPulse.Advance(high), high / kSampleRate, 0.3));
    // The two notes are summed before the saturation, so they distort each other as well as
    // themselves, and the result stays within -1 to 1 whatever the sum reaches.
    const float driven = static_cast<float>(std::tanh(0.9 * raw * buzz));
    const double shaped = 0.9 * bell.Band(driven) + 0.4 * tone.Low(driven);
    out[i] = static_cast<float>(shaped * Gate(t, 0.012, seconds, release));
  }
  return out;
}

Signal HornBlast() { return HornTone(311.1, 392.0, 0.45, 1100.0); }

Signal ParkingBeep() {
  // Short and pure, so that beeps a tenth of a second apart still read as separate.
  Signal out(SampleCount(0.09));
  Phase tone;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double phase = tone.Advance(2093.0);  // C7
    const double value = Sine(phase) + 0.12 * Sine(2.0 * phase);
    out[i] = static_cast<float>(value * Gate(t, 0.003, 0.06, 0.025));
  }
  return out;
}

Signal CoinPickup() {
  Signal out(SampleCount(0.8));
  Phase first;
  Phase second;
  Svf smooth;
  smooth.Set(5000.0, 0.7);
  constexpr double kGap = 0.07;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const bool upper = t >= kGap;
    const double hz = upper ? 1318.5 : 987.77;  // B5, then E6
    // Each note has its own phase, so the second starts its cycle from zero whatever point the
    // first had reached.
    Phase& phase = upper ? second : first;
    const double p = phase.Advance(hz);
    const double square = smooth.Low(static_cast<float>(Pulse(p, hz / kSampleRate, 0.5)));
    const double voice = 0.45 * square + 0.6 * Sine(p) + 0.15 * Sine(2.0 * p);
    // The first note starts its release at 64 ms and is silent at 70 ms, exactly when the second
    // one takes over, so the switch makes no click.
    const double env = upper ? Strike(t - kGap, 0.001, 0.16) : Gate(t, 0.001, kGap - 0.006, 0.006);
    out[i] = static_cast<float>(voice * env);
  }
  // The chime is an octave above the second note and enters together with it.
  MixInto(out, ChimeVoice(2637.0, 0.08, 2.0, 1.0), SampleCount(kGap), 0.12f);
  // The fade must follow the mix, because MixInto may have lengthened the buffer and the fade
  // works from its end.
  FadeOut(out, 0.2);
  return out;
}

Signal LifePickup() {
  Signal out(SampleCount(0.4));
  const double notes[] = {523.25, 659.26, 783.99, 1046.5, 1318.5};  // C5 E5 G5 C6 E6
  for (int i = 0; i < 5; ++i) {
    const double decay = i == 4 ? 0.35 : 0.22;
    // Notes start 55 ms apart, at 0, 55, 110, 165 and 220 ms, and overlap as they decay. The last
    // is louder and decays more slowly, so the run comes to rest on it.
    MixInto(out, ChimeVoice(notes[i], decay, 1.0, 1.2), SampleCount(0.055 * i), i == 4 ? 0.5f : 0.42f);
  }
  // A soft glow under the last notes.
  Signal glow(SampleCount(0.7));
  Phase a;
  Phase b;
  for (std::size_t i = 0; i < glow.size(); ++i) {
    const double t = Seconds(i);
    const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 6.0 * t);
    // The glow is fully up after 0.12 s, starts to release at 0.25 s and is silent at 0.65 s,
    // inside its 0.7 s buffer.
    glow[i] = static_cast<float>((Sine(a.Advance(1046.5 * vibrato)) + Sine(b.Advance(1568.0 * vibrato))) *
                                 Gate(t, 0.12, 0.25, 0.4) * 0.12);
  }
  // Entering at 0.16 s, the glow reaches full level at 0.28 s, just after the last note has
  // started.
  MixInto(out, glow, SampleCount(0.16), 1.0f);
  return RoomOneShot(out, 0.25, 0.4, RoomSettings{0.72, 0.35, 1.0});
}

Signal CheckpointChime() {
  // The buffer starts empty and MixInto grows it to fit each note, so no length has to be worked
  // out here.
  Signal out;
  MixInto(out, MalletVoice(783.99, 0.16), 0, 0.8f);                    // G5
  MixInto(out, MalletVoice(1174.66, 0.24), SampleCount(0.075), 1.0f);  // D6
  return RoomOneShot(out, 0.15, 0.3, RoomSettings{0.65, 0.4, 1.0});
}

Signal StartBell() {
  Rng rng(SeedFromText("start bell"));
  // A small dome bell: its partials sit off the harmonic series, which is what makes it ring.
  struct Partial {
    double ratio;
    double level;
    double decay;
  };
  static constexpr Partial kPartials[] = {{0.5, 0.15, 0.9},  {1.0, 1.0, 0.7},  {1.18, 0.45, 0.5}, {1.5, 0.3, 0.45},
                                          {2.0, 0.35, 0.35}, {2.74, 0.2, 0.2}, {3.76, 0.1, 0.12}};
  constexpr double kHz = 1480.0;
  Signal strike(SampleCount(1.2));
  Svf ping;
  ping.Set(4000.0, 1.0);
  for (std::size_t i = 0; i < strike.size(); ++i) {
    const double t = Seconds(i);
    double value = 0.0;
    for (const Partial& partial : kPartials) {
      // Each partial has a constant frequency, so its phase can be taken straight from the time; a
      // changing pitch would need a Phase. The ratios put the partials between 740 Hz and about
      // 5565 Hz.
      value += partial.level * std::sin(kTwoPi * kHz * partial.ratio * t) * Strike(t, 0.0008, partial.decay);
    }
    // A noise burst with a 2 ms decay gives the contact of the clapper.
    value += 0.3 * ping.Band(static_cast<float>(rng.Bipolar())) * Strike(t, 0.0003, 0.002);
    strike[i] = static_cast<float>(value);
  }
  Signal out;
  // The single strike is faded before it is used twice. Otherwise the first copy would break off
  // at 1.2 s while the second is still ringing.
  FadeOut(strike, 0.3);
  MixInto(out, strike, 0, 1.0f);
  MixInto(out, strike, SampleCount(0.17), 0.85f);
  // The second strike would run to 1.37 s, so this cut lands in its tail and the fade after it is
  // needed to bring the new end to zero.
  out.resize(std::min(out.size(), SampleCount(1.3)));
  FadeOut(out, 0.25);
  return out;
}

Signal HeartPop() {
  // A bubble bursting: a round tone whose pitch drops fast, with a breath of noise on the
  // burst, short enough to sit on top of the crash it follows.
  Rng rng(SeedFromText("heart pop"));
  Signal out(SampleCount(0.16));
  Phase tone;
  Svf air;
  air.Set(2600.0, 1.2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(i);
    const double hz = 260.0 + 880.0 * std::exp(-t / 0.018);
    const double body = Sine(tone.Advance(hz)) * Strike(t, 0.001, 0.05);
    const double burst = 0.35 * air.Band(static_cast<float>(rng.Bipolar())) * Strike(t, 0.0005, 0.008);
    out[i] = static_cast<float>(body + burst);
  }
  return out;
}

}  // namespace dm::soundgen
