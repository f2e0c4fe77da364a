/*
 * Gives windowless runs a fixed 1280 by 720 screen size.
 */
#include "engine/platform/HeadlessBackend.h"

#include "engine/input/Screen.h"

namespace dm {

bool HeadlessBackend::Open() {
  Screen::SetSize(1280, 720);
  return true;
}

}  // namespace dm
