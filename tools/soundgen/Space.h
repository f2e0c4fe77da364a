#pragma once
// Room and echo: a small Schroeder-Moorer reverb (eight damped combs and four all-passes per
// side) and a ping-pong echo. Both have a loop form that wraps their tails to the start.

#include "Dsp.h"

namespace dm::soundgen {

struct RoomSettings {
  double size = 0.78;    // comb feedback: larger rings longer
  double damping = 0.3;  // high-frequency loss per echo
  double width = 1.0;    // stereo spread of the wet signal
};

// The wet signal of `input` (loop form: the tail of the end rings on at the start).
Stereo RoomLoop(const Stereo& input, const RoomSettings& settings);

// A one-shot sound with its room: the dry signal plus `wet` of the reverb, extended by
// `tailSeconds` so the ring-out is not cut.
Signal RoomOneShot(const Signal& dry, double wet, double tailSeconds, const RoomSettings& settings);

// Ping-pong echo of a mono send into a stereo loop: the first repeat on the left, then
// alternating, each `delaySeconds` later and `feedback` quieter, gently darkened.
Stereo EchoLoop(const Signal& send, double delaySeconds, double feedback);

}  // namespace dm::soundgen
