#pragma once
// Game controller rumble for what the player should feel: a short hard shake on a crash and
// a soft one when the bus is parked. Every connected controller that can rumble does, unless
// the player turned rumble off in the pause popup.
namespace dm::game {

struct RumbleFeel {
  float low = 0.0f;   // low-frequency motor, 0 to 1
  float high = 0.0f;  // high-frequency motor, 0 to 1
  float seconds = 0.0f;
};

inline constexpr RumbleFeel kCrashRumble{0.9f, 0.6f, 0.28f};
inline constexpr RumbleFeel kParkedRumble{0.25f, 0.12f, 0.16f};

// How many controllers took the shake.
int Rumble(const RumbleFeel& feel);
inline int RumbleOnCrash() { return Rumble(kCrashRumble); }
inline int RumbleOnParked() { return Rumble(kParkedRumble); }

}  // namespace dm::game
