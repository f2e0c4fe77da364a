// dm_controlart: draws the pictures of the driving controls (steering wheel, gear selector,
// pedals) into <assets root>/Sprites/03_ingame/control/*.png.
//   dm_controlart <assets root>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Sprites.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dm_controlart <assets root>\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(argv[1]) / dm::controlart::kSpriteFolder;
  std::error_code error;
  // This overload reports failure through error instead of throwing, and a folder that already
  // exists is no failure, so the tool can be run again.
  fs::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "dm_controlart: cannot make %s: %s\n", folder.string().c_str(), error.message().c_str());
    return 1;
  }
  int written = 0;
  // The returned vector is a temporary that the loop keeps alive to its end, so the reference
  // stays valid.
  for (const dm::controlart::Sprite& sprite : dm::controlart::BuildControlSprites()) {
    const fs::path file = folder / (sprite.name + ".png");
    // Stops at the first failure; pictures written before it stay on disk.
    if (!sprite.picture.WritePng(file.string())) {
      std::fprintf(stderr, "dm_controlart: cannot write %s\n", file.string().c_str());
      return 1;
    }
    ++written;
  }
  std::printf("dm_controlart: %d control pictures in %s\n", written, folder.string().c_str());
  return 0;
}
