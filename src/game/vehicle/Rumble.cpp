/*
 * Offers one shake to each gamepad slot in turn and counts those that accepted it; with the
 * preference off, no slot is tried.
 */
#include "game/vehicle/Rumble.h"

#include "engine/input/Input.h"
#include "game/vehicle/ControlPrefs.h"

namespace dm::game {

int Rumble(const RumbleFeel& feel) {
  if (!ControlPrefs::Rumble()) return 0;
  int shaken = 0;
  for (int pad = 0; pad < kMaxGamepads; ++pad) {
    if (Input::RumbleGamepad(pad, feel.low, feel.high, feel.seconds)) ++shaken;
  }
  return shaken;
}

}  // namespace dm::game
