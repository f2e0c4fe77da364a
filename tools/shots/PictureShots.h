#pragma once
// What the screenshot tools share: running the game for a while at a steady frame rate and
// saving the window as a picture, saying which file it wrote.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace dm::shots {

inline constexpr float kShotFrameSeconds = 1.0f / 30.0f;

// Runs whole frames until `seconds` of time have passed (at least one frame).
inline void RunFor(Runtime& rt, float seconds) {
  const int frames = static_cast<int>(std::ceil(seconds / kShotFrameSeconds - 1e-3f));
  rt.RunFrames(frames > 0 ? frames : 1, kShotFrameSeconds);
}

// Saves what the window shows; prints "saved PATH" or "could not save PATH".
inline bool SaveShot(const std::string& path) {
  const bool ok = RenderSystem::Get()->SaveScreenshot(path);
  std::printf("%s %s\n", ok ? "saved" : "could not save", path.c_str());
  return ok;
}

}  // namespace dm::shots
