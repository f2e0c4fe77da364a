/*
 * Computes the drawing area in whole pixels.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>

namespace dm {

DrawArea LandscapeArea(int width, int height) {
  DrawArea area{0, 0, std::max(width, 0), std::max(height, 0)};
  if (width <= 0 || height <= width) return area;
  // A 1080 by 1920 window gives a height of 607 and a y of 656; the minimum of 1 covers a width of
  // 1.
  area.height = std::max(1, width * 9 / 16);
  area.y = (height - area.height) / 2;
  return area;
}

}  // namespace dm
