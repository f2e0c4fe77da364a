#include "UiArt.h"
#include "Kit.h"

namespace uiart {

const std::vector<Picture>& ServicePictures() {
  static const std::vector<Picture> pictures = {};
  return pictures;
}

}  // namespace uiart
