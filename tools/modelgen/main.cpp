// dm_modelgen: builds every model, material and texture of the game from code.
//
//   dm_modelgen --out ASSETS            write them under ASSETS (Models/, Materials/, Textures/)
//   dm_modelgen --check ASSETS [README] verify the files under ASSETS, and that README holds the
//                                       current wheel tables (exit code 1 on any failure)
//   dm_modelgen --render FILE.png [--scene NAME] [--assets ASSETS] [--size WxH]
//                                       draw models with the game's renderer into a picture
//   dm_modelgen --layout                print the wheel places of every vehicle (markdown)
//
// The output depends on nothing but this code: no clock, no system randomness.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Catalog.h"
#include "Check.h"
#include "Files.h"
#include "Preview.h"
#include "Vehicles.h"

namespace {

using namespace dm::modelgen;

int Usage() {
  std::fprintf(stderr,
               "usage: dm_modelgen --out ASSETS | --check ASSETS [README] | --layout |\n"
               "       dm_modelgen --render FILE.png [--scene NAME] [--assets ASSETS] [--size WxH]\n"
               "  scenes: %s\n",
               PreviewScenes());
  return 2;
}

int Write(const std::string& root) {
  std::string error;
  int files = 0;
  std::size_t bytes = 0;
  for (const Asset& a : BuildCatalog()) {
    if (!WriteFile(root + "/" + a.path, a.bytes, error)) {
      std::fprintf(stderr, "dm_modelgen: %s\n", error.c_str());
      return 1;
    }
    ++files;
    bytes += a.bytes.size();
  }
  std::printf("dm_modelgen: %d files, %.1f kB under %s\n", files, static_cast<double>(bytes) / 1024.0, root.c_str());
  return 0;
}

int PrintLayout() {
  std::fputs(VehicleTables().c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--out") return Write(argv[2]);
  if ((argc == 3 || argc == 4) && std::string_view(argv[1]) == "--check") {
    return CheckAssets(argv[2], argc == 4 ? argv[3] : "") == 0 ? 0 : 1;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--layout") return PrintLayout();
  if (argc >= 3 && std::string_view(argv[1]) == "--render") {
    PreviewOptions options;
    options.png = argv[2];
    for (int i = 3; i + 1 < argc; i += 2) {
      const std::string_view key = argv[i];
      if (key == "--scene") {
        options.scene = argv[i + 1];
      } else if (key == "--assets") {
        options.assetsDir = argv[i + 1];
      } else if (key == "--size") {
        if (std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) != 2) return Usage();
      } else {
        return Usage();
      }
    }
    if ((argc - 3) % 2 != 0) return Usage();
    return RenderPreview(options);
  }
  return Usage();
}
