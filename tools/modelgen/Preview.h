#pragma once
// The viewer: lays models out under a camera, draws them with the game's renderer in a hidden
// window (run it under a virtual display: xvfb-run -a -s "-screen 0 1280x720x24") and saves
// a picture, to look at the models the way the game shows them.
#include <string>

namespace dm::modelgen {

struct PreviewOptions {
  std::string png;
  // "buses", "buses-rear", "brakes", "cars", "cars-rear", "props", "deco", "deco-high", "bus:N", "car:NAME".
  std::string scene = "buses";
  // The assets root to read; empty: a fresh generation in a temporary folder.
  std::string assetsDir;
  // At most the virtual screen's size (pixels off the screen may not be drawn).
  int width = 1280;
  int height = 720;
};

// Returns 0 on success; logs and returns 1 when there is no GL context or nothing to draw.
int RenderPreview(const PreviewOptions& options);

// The scene names RenderPreview knows, for the usage text.
const char* PreviewScenes();

}  // namespace dm::modelgen
