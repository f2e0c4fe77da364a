// dm_uiart <generated assets folder>: writes every picture of the lobby and the popups
// to <folder>/Sprites/<path>.png. Pictures are drawn at twice their size on the
// 1280 x 720 canvas so they stay sharp on larger windows.
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <set>
#include <string>

#include "UiArt.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dm_uiart <generated assets folder>\n");
    return 2;
  }
  const std::filesystem::path root = std::filesystem::path(argv[1]) / "Sprites";
  int failures = 0;
  std::set<std::string> written;
  for (const auto* list : {&uiart::CommonPictures(), &uiart::LobbyPictures(), &uiart::ResultPictures(),
                           &uiart::OptionPictures(), &uiart::ShopPictures(), &uiart::ServicePictures(),
                           &uiart::MatchPictures()}) {
    for (const uiart::Picture& picture : *list) {
      if (!written.insert(picture.path).second) {
        std::fprintf(stderr, "dm_uiart: %s is drawn twice\n", picture.path.c_str());
        ++failures;
        continue;
      }
      const std::filesystem::path file = root / (picture.path + ".png");
      std::error_code ec;
      std::filesystem::create_directories(file.parent_path(), ec);
      if (!picture.draw().WritePng(file.string())) {
        std::fprintf(stderr, "dm_uiart: cannot write %s\n", file.string().c_str());
        ++failures;
      }
      const int* b = picture.border;
      if (b[0] || b[1] || b[2] || b[3]) {
        std::ofstream(root / (picture.path + ".sprite")) << "{\"border\": [" << b[0] << ", " << b[1] << ", " << b[2]
                                                         << ", " << b[3] << "]}\n";
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
