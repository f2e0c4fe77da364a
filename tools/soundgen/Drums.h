#pragma once
// Synthesised drum kit. Every hit starts with a short rise (no hard edge at its first
// sample) and decays to silence within its buffer.

#include "Dsp.h"

namespace dm::soundgen {

Signal Kick(double velocity);
Signal Snare(double velocity, Rng& rng);
Signal Clap(double velocity, Rng& rng);
Signal Rim(double velocity, Rng& rng);
Signal ClosedHat(double velocity, Rng& rng);
Signal OpenHat(double velocity, Rng& rng);
Signal Shaker(double velocity, Rng& rng);
Signal Crash(double velocity, Rng& rng);
Signal Tom(double hz, double velocity);

}  // namespace dm::soundgen
