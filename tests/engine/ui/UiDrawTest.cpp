// The UI drawn through GL (skipped without a context): widget pixels, draw order across
// canvases, fades, greyscale, raw images, and text in the sixteen languages of the game.
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "UiGlContext.h"
#include "UiTestUtil.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/json/Json.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderSystem.h"
#include "engine/ui/text/FontLibrary.h"

namespace dm {
namespace {

using test::MakeCanvas;
using test::MakeImage;
using test::MakeRect;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// GL counts rows from the bottom, as canvas y does, so results of Px go in unchanged. Alpha is
// read but dropped.
Rgb PixelAt(int x, int y) {
  std::uint8_t p[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return Rgb{p[0], p[1], p[2]};
}

// The tolerance absorbs rounding in blending and colour conversion. The checks are EXPECT, so one
// wrong channel does not stop the remaining checks of the test.
void ExpectPixel(int x, int y, Rgb want, const char* what, int tolerance = 6) {
  const Rgb got = PixelAt(x, y);
  EXPECT_NEAR(got.r, want.r, tolerance) << what << " at " << x << "," << y;
  EXPECT_NEAR(got.g, want.g, tolerance) << what << " at " << x << "," << y;
  EXPECT_NEAR(got.b, want.b, tolerance) << what << " at " << x << "," << y;
}

// Pixels of the window, top row first.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// glReadPixels delivers the bottom row first, so the copy turns the rows over: row 0 of the result
// is row h - 1 of what was read. InkInRows and the PNG writer both count from the top.
Shot ReadWindow(int w, int h) {
  Shot image;
  image.width = w;
  image.height = h;
  image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  std::vector<std::uint8_t> rows(image.rgba.size());
  // Rows must come back with no padding, because the copy below steps by exactly w * 4 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  for (int y = 0; y < h; ++y) {
    std::copy_n(&rows[static_cast<std::size_t>(h - 1 - y) * w * 4], w * 4, &image.rgba[static_cast<std::size_t>(y) * w * 4]);
  }
  return image;
}

// Bright pixels inside a band of rows (top-first coordinates).
int InkInRows(const Shot& image, int top, int bottom) {
  int ink = 0;
  // The band is clamped to the picture, so callers may pass rows beyond its edges; bottom itself
  // is not counted.
  for (int y = std::max(0, top); y < std::min(image.height, bottom); ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
      // The sum runs to 765. White text (765) and the #FFD24A text (255 + 210 + 74 = 539) count as
      // ink, while the dark blue background of the language test (about 31 + 41 + 56 = 128) does
      // not.
      if (p[0] + p[1] + p[2] > 300) ++ink;
    }
  }
  return ink;
}

// Fixture whose tests call Open first, build their widgets, then Draw and read pixels back. Open
// stores the window size that Draw uses for the viewport and Px for its conversion.
class UiDrawTest : public ::testing::Test {
 protected:
  void Open(int w, int h) {
    std::string why;
    gl = test::UiGlContext::Create(w, h, why);
    if (gl == nullptr) GTEST_SKIP() << "no GL context: " << why;
    Screen::SetSize(w, h);
    width = w;
    height = h;
  }
  // Clears to black first, so a place where no widget was drawn reads as 0, 0, 0. Each call is a
  // complete frame, and tests may change widgets and call it again.
  void Draw() {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    UIRenderSystem::Get()->DrawAll();
    glFinish();
  }
  // The screen size is static state and would otherwise carry over into the next test.
  void TearDown() override {
    Screen::Reset();
    gl.reset();
  }
  // Canvas point (from the centre of the 1280 x 720 reference) to window pixels.
  glm::ivec2 Px(glm::vec2 canvas) const {
    // One scale, taken from the height, serves both axes, which fits the 16:9 windows used here.
    // At 640 x 360 it is 0.5, so canvas (-450, 200) becomes pixel (320 - 225, 180 + 100) = (95,
    // 280), counted from the bottom left.
    const float s = static_cast<float>(height) / 720.0f;
    return glm::ivec2(std::lround(width * 0.5f + canvas.x * s), std::lround(height * 0.5f + canvas.y * s));
  }
  Runtime rt;
  std::unique_ptr<test::UiGlContext> gl;
  int width = 0;
  int height = 0;
};

// Sixteen opaque texels for a 4 x 4 texture. Each call makes a new texture, so two of these
// sprites never share one.
std::shared_ptr<Sprite> SolidSprite(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < 16; ++i) px.insert(px.end(), {r, g, b, 255});
  return Sprite::Create(Texture::FromPixels(4, 4, std::move(px)));
}

TEST_F(UiDrawTest, WidgetsDrawInOrderWithTheirLooks) {
  Open(640, 360);
  GameObject* root = MakeCanvas("UIRoot");
  Image* red = MakeImage(root, "red", {-400, 200}, {200, 100});
  red->color = Color(1, 0, 0, 1);
  Image* bar = MakeImage(root, "bar", {0, 200}, {200, 100});
  bar->color = Color(0, 1, 0, 1);
  bar->type = ImageType::Filled;
  // The bar spans x -100 to 100, so half of it ends at 0; the samples at -50 and 50 fall on either
  // side of that edge.
  bar->SetFillAmount(0.5f);
  Image* grey = MakeImage(root, "grey", {400, 200}, {200, 100});
  grey->SetSprite(SolidSprite(255, 0, 0));
  auto greyscale = Material::Create(ShaderKind::Unlit);
  // The shader kind is plain Unlit; only the name marks this material as the greyscale one.
  greyscale->SetName("GrayScale");
  grey->SetMaterial(greyscale);
  RectTransform* faded = MakeRect(root, "faded", {-400, -50}, {200, 100});
  // The child stays opaque white and only the group fades it: 0.5 x 255 over black gives about
  // 128.
  faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  MakeImage(faded->gameObject(), "white", {0, 0}, {200, 100});
  auto* raw = MakeRect(root, "mirror", {0, -50}, {200, 100})->gameObject()->AddComponent<RawImage>();
  raw->SetTexture(Texture::FromPixels(1, 1, {0, 0, 255, 255}));
  // A canvas sorted above, partly covering the red picture; hidden children draw nothing.
  GameObject* popup = MakeCanvas("Popup", 10);
  MakeImage(popup, "yellow", {-300, 200}, {100, 100})->color = Color(1, 1, 0, 1);
  Image* hidden = MakeImage(popup, "hidden", {400, -50}, {100, 100});
  hidden->gameObject()->SetActive(false);
  Draw();

  glm::ivec2 p = Px({-450, 200});
  ExpectPixel(p.x, p.y, {255, 0, 0}, "red picture");
  // Red covers x -500 to -300 and yellow -350 to -250, so -320 lies in both and shows which canvas
  // is drawn last. The earlier sample at -450 lies in red alone.
  p = Px({-320, 200});
  ExpectPixel(p.x, p.y, {255, 255, 0}, "popup canvas on top");
  p = Px({-50, 200});
  ExpectPixel(p.x, p.y, {0, 255, 0}, "filled half");
  p = Px({50, 200});
  ExpectPixel(p.x, p.y, {0, 0, 0}, "unfilled half");
  p = Px({400, 200});
  // 76 is 0.299 x 255, the usual luma weight of red.
  ExpectPixel(p.x, p.y, {76, 76, 76}, "greyscale of red");
  p = Px({-400, -50});
  ExpectPixel(p.x, p.y, {128, 128, 128}, "half-transparent group", 8);
  p = Px({0, -50});
  ExpectPixel(p.x, p.y, {0, 0, 255}, "raw image");
  p = Px({400, -50});
  ExpectPixel(p.x, p.y, {0, 0, 0}, "inactive widget");

  // Colour changes show on the next frame without anything else changing.
  red->color = Color(0, 0, 1, 1);
  Draw();
  p = Px({-450, 200});
  ExpectPixel(p.x, p.y, {0, 0, 255}, "recoloured");
  EXPECT_GT(UIRenderSystem::Get()->lastDrawCalls(), 0);
}

TEST_F(UiDrawTest, FullyTransparentGraphicsAreNotDrawnButStillTakePointers) {
  Open(640, 360);
  GameObject* root = MakeCanvas("UIRoot");
  MakeImage(root, "red", {-300, 0}, {200, 200})->color = Color(1, 0, 0, 1);
  MakeImage(root, "green", {300, 0}, {200, 200})->SetSprite(SolidSprite(0, 255, 0));
  Draw();
  const int drawCallsWithout = UIRenderSystem::Get()->lastDrawCalls();

  // An invisible drag surface over the whole screen after a picture of another texture:
  // drawn, it would cost a screen of blended pixels and a draw call of its own.
  Image* surface = MakeImage(root, "surface", {0, 0}, {1280, 720});
  surface->color = Color(1, 1, 1, 0);
  RectTransform* fadedPanel = MakeRect(root, "fadedPanel", {0, 250}, {200, 100});
  // The second way to become invisible: the image inside keeps its full alpha and only the group
  // above it is at zero.
  fadedPanel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.0f;
  MakeImage(fadedPanel->gameObject(), "inside", {0, 0}, {200, 100});
  Draw();
  EXPECT_EQ(UIRenderSystem::Get()->lastDrawCalls(), drawCallsWithout);
  glm::ivec2 p = Px({-300, 0});
  ExpectPixel(p.x, p.y, {255, 0, 0}, "red under the invisible surface");
  p = Px({0, 0});
  ExpectPixel(p.x, p.y, {0, 0, 0}, "nothing where only the surface is");

  // The raycast takes window pixels, hence Px. The centre lies outside the red, green and faded
  // rectangles, so the surface is the one widget there that can be hit.
  const std::vector<RaycastResult> hits = EventSystem::Get()->RaycastAll(glm::vec2(Px({0, 0})));
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject->name(), "surface");

  // A colour with the least visible alpha is drawn again.
  surface->color = Color(1, 1, 1, 0.05f);
  Draw();
  EXPECT_GT(UIRenderSystem::Get()->lastDrawCalls(), drawCallsWithout);
}

TEST_F(UiDrawTest, TextDrawsInsideItsRectangleInSeveralScripts) {
  Open(640, 360);
  if (!FontLibrary::Get().HasFace(FontFace::Latin)) GTEST_SKIP() << "Noto fonts are not installed";
  GameObject* root = MakeCanvas("UIRoot");
  struct Line {
    const char* text;
    float y;
  };
  // Centres are 150 apart and the rectangles 100 high, which leaves empty bands of 50 canvas units
  // between the lines.
  const Line lines[] = {{"Hello 123", 250}, {"ด่าน 12 ผ่าน", 100}, {"क्या आप गेम", -50}, {"게임 ゲーム 游戏", -200}};
  for (const Line& line : lines) {
    Text* t = MakeRect(root, line.text, {0, line.y}, {800, 100})->gameObject()->AddComponent<Text>();
    t->text = line.text;
    t->fontSize = 60;
    t->alignment = TextAnchor::MiddleCenter;
  }
  Draw();
  const Shot shot = ReadWindow(width, height);
  for (const Line& line : lines) {
    // Ink inside the line's rectangle rows, none in the gaps between.
    const int centreRow = height - Px({0, line.y}).y;
    // Px counts from the bottom and the shot from the top, so the row was flipped. For y = 250, Px
    // gives 305 and the row is 55; the band 35 to 75 stays inside the rectangle's rows 30 to 80.
    EXPECT_GT(InkInRows(shot, centreRow - 20, centreRow + 20), 200) << line.text;
  }
  // 175 is the middle of the gap between the first two rectangles, which end at 200 and 150. Any
  // ink there means text has left its rectangle.
  const int gapRow = height - Px({0, 175}).y;
  EXPECT_EQ(InkInRows(shot, gapRow - 5, gapRow + 5), 0);
}

// The sixteen languages of the game, one line each, saved as a picture to look at.
TEST_F(UiDrawTest, AllSixteenLanguages) {
  Open(1280, 720);
  if (!FontLibrary::Get().HasFace(FontFace::Latin)) GTEST_SKIP() << "Noto fonts are not installed";
  std::ifstream in(std::string(DM_ASSETS_DIR) + "/Json/textData.json");
  ASSERT_TRUE(in.is_open());
  std::stringstream text;
  text << in.rdbuf();
  Json data;
  ASSERT_TRUE(ParseJson(text.str(), data));
  // The order sets the row of each language in the picture, and the ink check at the end uses the
  // same index.
  const char* codes[] = {"ko", "en", "ja", "zh_CN", "zh_TW", "de", "it", "es",
                         "fr", "id", "pt", "vi", "tr", "th", "ru", "hi"};
  GameObject* root = MakeCanvas("UIRoot");
  MakeImage(root, "imgBg", {0, 0}, {1280, 720})->color = Color(0.12f, 0.16f, 0.22f, 1);
  for (int i = 0; i < 16; ++i) {
    const std::string code = codes[i];
    ASSERT_TRUE(data.contains(code)) << code;
    // Sixteen rows of 45 fill the height of 720 exactly. The first centre is 360 - 22.5 = 337.5
    // and the last is -337.5.
    Text* t = MakeRect(root, "line" + code, {0, 337.5f - 45.0f * i}, {1240, 45})->gameObject()->AddComponent<Text>();
    t->text = code + "  " + data[code][3].get<std::string>() + "  <color=#FFD24A>" + data[code][5].get<std::string>() +
              "</color>";
    // Japanese and the two Chinese lines share code points whose customary shapes differ by
    // region, so the text alone does not tell the language.
    t->language = code;
    t->fontSize = 24;
    t->alignment = TextAnchor::MiddleLeft;
    // A long line must run on to the right; wrapped, it could put ink into a neighbour's row and
    // upset the count per language.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
  }
  Draw();
  const Shot shot = ReadWindow(width, height);
  const std::string path = (std::filesystem::temp_directory_path() / "ui_sixteen_languages.png").string();
  // The writer returns 0 on failure. The last argument is the length of a row in bytes.
  EXPECT_NE(stbi_write_png(path.c_str(), shot.width, shot.height, 4, shot.rgba.data(), shot.width * 4), 0);
  std::printf("saved %s\n", path.c_str());
  for (int i = 0; i < 16; ++i) {
    // The two 22.5 terms, row centre and half a row, cancel out, leaving 45 * i + 8. Row 1 covers
    // 45 to 90 and is searched from 53 up to 83, clear of both neighbours.
    const int top = static_cast<int>(22.5f + 45.0f * i - 22.5f + 8);
    EXPECT_GT(InkInRows(shot, top, top + 30), 100) << codes[i];
  }
}

}  // namespace
}  // namespace dm
