// dm_hudgen draws the pictures of the in-game screen (buttons, panels, lives, the shield
// gauge, the cockpit frame, mirrors, the tutorial pointer, the loading tyres and the
// race countdown) into <out>/Sprites/03_ingame/hud/*.png. Pictures are drawn at twice
// their size on the 1280 x 720 canvas so they stay sharp on larger windows.
#include <cstdio>
#include <filesystem>
#include <string>

#include "HudSprites.h"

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
  }
  return failures == 0 ? 0 : 1;
}
