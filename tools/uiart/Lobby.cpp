#include "UiArt.h"
#include "Kit.h"

namespace uiart {

const std::vector<Picture>& LobbyPictures() {
  static const std::vector<Picture> pictures = {};
  return pictures;
}

}  // namespace uiart
