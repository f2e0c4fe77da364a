// dm_hudgen draws the pictures of the in-game screen (buttons, panels, lives, the shield
// gauge, the cockpit frame, mirrors, the tutorial pointer, the loading tyres and the
// race countdown) into <out>/Sprites/03_ingame/hud/*.png. Pictures are drawn at twice
// their size on the 1280 x 720 canvas so they stay sharp on larger windows.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HudSprites.h"

namespace {

// Whether every pixel of the rectangle (from the top left, end exclusive) is transparent.
bool ClearInside(const hudgen::Canvas& canvas, int x0, int y0, int x1, int y1) {
  const std::vector<std::uint8_t> rgba = canvas.Bytes();
  for (int y = std::max(0, y0); y < std::min(canvas.height(), y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(canvas.width(), x1); ++x) {
      if (rgba[(static_cast<size_t>(y) * canvas.width() + x) * 4 + 3] != 0) return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dm_hudgen <generated assets folder>\n");
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Sprites" / "03_ingame" / "hud";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  int failures = 0;
  for (const hudgen::SpriteRecipe& recipe : hudgen::HudSprites()) {
    const hudgen::Canvas canvas = recipe.draw();
    const std::string file = (folder / (recipe.name + ".png")).string();
    if (!canvas.WritePng(file)) {
      std::fprintf(stderr, "dm_hudgen: cannot write %s\n", file.c_str());
      ++failures;
    }
    const std::array<int, 4>& b = recipe.border;  // left, bottom, right, top
    if (recipe.hollow && !ClearInside(canvas, b[0], b[3], canvas.width() - b[2], canvas.height() - b[1])) {
      std::fprintf(stderr, "dm_hudgen: %s draws inside its hollow centre; widen its border\n", recipe.name.c_str());
      ++failures;
    }
    const std::string sprite = (folder / (recipe.name + ".sprite")).string();
    if (b[0] != 0 || b[1] != 0 || b[2] != 0 || b[3] != 0) {
      std::ofstream(sprite) << "{\"border\": [" << b[0] << ", " << b[1] << ", " << b[2] << ", " << b[3] << "]}\n";
    }
  }
  return failures == 0 ? 0 : 1;
}
