// The game's area of a window: all of a landscape one, a centred 16:9 band of a portrait one.
#include <gtest/gtest.h>

#include "engine/platform/Letterbox.h"

namespace dm {
namespace {

TEST(Letterbox, PortraitWindowsShowALandscapeBandLandscapeOnesAllOfIt) {
  struct Case {
    int width;
    int height;
    DrawArea area;
  };
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}},     {1024, 768, {0, 0, 1024, 768}},  {720, 720, {0, 0, 720, 720}},
      {720, 1280, {0, 437, 720, 405}},    {1080, 2400, {0, 896, 1080, 607}},
      {0, 0, {0, 0, 0, 0}},  // a minimised window
  };
  for (const Case& c : cases) {
    const DrawArea a = LandscapeArea(c.width, c.height);
    EXPECT_EQ(a.x, c.area.x) << c.width << "x" << c.height;
    EXPECT_EQ(a.y, c.area.y) << c.width << "x" << c.height;
    EXPECT_EQ(a.width, c.area.width) << c.width << "x" << c.height;
    EXPECT_EQ(a.height, c.area.height) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace dm
