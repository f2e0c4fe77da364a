// Pictures on the CPU side: pixel layout, PNG files, bad input.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace dm {
namespace {

// 2 x 2: top row red, green; bottom row blue, white.
std::vector<std::uint8_t> Quadrants() {
  // Four bytes per pixel in the order red, green, blue, alpha, so 2 x 2 pixels take 16 bytes.
  return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
}

TEST(TextureTest, PixelsAreTopRowFirstAndGetPixelCountsRowsFromTheBottom) {
  auto t = Texture::FromPixels(2, 2, Quadrants());
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->height(), 2);
  // GetPixel's y = 1 is the upper of two rows, which is stored first. The stored row is height - 1
  // - y, here 0.
  EXPECT_EQ(t->GetPixel(0, 1), Colors::Red);    // top left
  EXPECT_EQ(t->GetPixel(1, 1), Colors::Green);  // top right
  EXPECT_EQ(t->GetPixel(0, 0), Colors::Blue);   // bottom left
  // x = 9 is cut to 1 and y = -3 to 0, so the last stored pixel is returned.
  EXPECT_EQ(t->GetPixel(9, -3), Colors::White);  // clamped to the bottom right
}

TEST(TextureTest, WrongSizedPixelsBecomeOneWhitePixel) {
  LogCapture log;
  // 4 x 4 pixels need 64 bytes and just 10 are given. The caller still gets a usable texture, and
  // the log tells of the swap.
  auto t = Texture::FromPixels(4, 4, std::vector<std::uint8_t>(10, 0));
  EXPECT_EQ(t->width(), 1);
  EXPECT_EQ(t->height(), 1);
  EXPECT_EQ(t->GetPixel(0, 0), Colors::White);
  EXPECT_TRUE(log.Contains("1 x 1 white"));
  auto negative = Texture::FromPixels(-2, 3, {});
  EXPECT_EQ(negative->width(), 1);
}

TEST(TextureTest, PngRoundTripKeepsEveryPixel) {
  const std::string path = ::testing::TempDir() + "texture_round_trip.png";
  ASSERT_TRUE(WritePng(path, ImageData{2, 2, Quadrants()}));
  auto t = Texture::LoadFromFile(path, "Sprites/test");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->pixels(), Quadrants());
  EXPECT_EQ(t->resourcePath(), "Sprites/test");
  EXPECT_EQ(t->GetGlId(), 0u);  // no context: nothing uploaded, nothing crashes
}

TEST(TextureTest, BrokenPngFilesAreReportedNotLoaded) {
  const std::string dir = ::testing::TempDir();
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir + "garbage.png", std::ios::binary) << "not a picture at all";
  // A real PNG header cut short.
  ASSERT_TRUE(WritePng(dir + "whole.png", ImageData{2, 2, Quadrants()}));
  {
    std::ifstream in(dir + "whole.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Half the bytes keep the signature, so the file passes for a PNG at first and fails later
    // than the garbage one does.
    std::ofstream(dir + "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  for (const char* name : {"garbage.png", "cut.png", "does_not_exist.png"}) {
    // A new capture for each file, so that a message about one cannot stand in for a missing
    // message about the next.
    LogCapture log;
    EXPECT_EQ(Texture::LoadFromFile(dir + name, name), nullptr) << name;
    EXPECT_FALSE(log.Lines().empty()) << name;
  }
  LogCapture log;
  EXPECT_FALSE(WritePng(dir + "empty.png", ImageData{}));
  // 4 x 4 pixels would need 64 bytes, not 8.
  EXPECT_FALSE(WritePng(dir + "lying.png", ImageData{4, 4, std::vector<std::uint8_t>(8, 0)}));
  EXPECT_FALSE(WritePng(dir + "no_such_folder/x.png", ImageData{2, 2, Quadrants()}));
  // One message for each refusal: the empty image, the wrong byte count and the folder that does
  // not exist.
  EXPECT_EQ(log.Count("ImageData "), 3u);
}

TEST(TextureTest, FlipRowsTurnsReadBackOrderIntoImageOrder) {
  std::vector<std::uint8_t> rows = Quadrants();
  FlipRows(rows, 2, 2);
  // Red's first byte would be 255, so a 0 here, with 255 in the third byte, shows that the blue
  // row moved up. The rows are swapped in place, and a second flip restores the picture.
  EXPECT_EQ(rows[0], 0);    // blue is now on top
  EXPECT_EQ(rows[2], 255);
  FlipRows(rows, 2, 2);
  EXPECT_EQ(rows, Quadrants());
}

TEST(RenderTextureTest, SizesAreClampedAndBadFilesFallBack) {
  LogCapture log;
  auto tiny = RenderTexture::Create(0, 100000);
  EXPECT_EQ(tiny->width(), 1);
  EXPECT_EQ(tiny->height(), 8192);
  // Width 0 is raised to 1 and height 100000 cut to 8192, with one message for each side.
  EXPECT_EQ(log.Count("out of range"), 2u);
  const std::string path = ::testing::TempDir() + "broken.rendertexture";
  std::ofstream(path) << "{width: 12";
  auto fallback = RenderTexture::LoadFromFile(path, "Textures/Broken");
  ASSERT_NE(fallback, nullptr);
  // The brace is not closed, so parsing fails as a whole: the width is the default 256, not the 12
  // that was written. The result is still a target, not null.
  EXPECT_EQ(fallback->width(), 256);
  EXPECT_TRUE(log.Contains("Textures/Broken"));
  EXPECT_TRUE(fallback->ReadPixels().empty());  // no context
}

}  // namespace
}  // namespace dm
