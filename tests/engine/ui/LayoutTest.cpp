// Rectangles: anchors, pivots, stretching, the canvas scaled to other window sizes, and
// the Transform still moving widgets (tweens).
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/json/Json.h"
#include "engine/json/JsonReader.h"
#include "engine/ui/UITree.h"

namespace dm {
namespace {

using test::MakeCanvas;
using test::MakeRect;

void ExpectVec2(glm::vec2 got, glm::vec2 want, float eps = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
}

// Lower-left and upper-right world corners.
std::pair<glm::vec2, glm::vec2> WorldBox(RectTransform* rt) {
  const auto c = rt->GetWorldCorners();
  return {glm::vec2(c[0]), glm::vec2(c[2])};
}

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Reset(); }
  void TearDown() override { Screen::Reset(); }
  void Fit(int w, int h) {
    Screen::SetSize(w, h);
    UITree::Prepare();
  }
  Runtime rt;
};

TEST(CanvasScale, ScaleWithScreenSizeBlendsWidthAndHeightInLogSpace) {
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1280, 720}, 1.0f, 1.0f},   {{1920, 1080}, 1.0f, 1.5f},  {{1920, 1080}, 0.0f, 1.5f},
      {{2560, 1080}, 1.0f, 1.5f},  {{2560, 1080}, 0.0f, 2.0f},  {{2560, 1080}, 0.5f, 1.7320508f},
      {{640, 720}, 0.0f, 0.5f},    {{0, 720}, 1.0f, 1.0f},  // a degenerate window keeps 1
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1280, 720}, c.match), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST(CanvasScale, ExpandKeepsTheWholeReferenceOnScreenAtEveryShape) {
  struct Case {
    glm::vec2 screen;
    float scale;
    glm::vec2 canvas;  // the canvas size in reference units
  };
  const Case cases[] = {
      {{1280, 720}, 1.0f, {1280, 720}},        // 16:9
      {{1024, 768}, 0.8f, {1280, 960}},        // 4:3: taller, never narrower
      {{1440, 900}, 1.125f, {1280, 800}},      // 16:10
      {{2400, 1080}, 1.5f, {1600, 720}},       // 20:9: wider
      {{720, 1280}, 0.5625f, {1280, 2275.5f}}, // portrait
      {{0, 720}, 1.0f, {1, 720}},              // a degenerate window keeps 1
  };
  for (const Case& c : cases) {
    const float scale = Canvas::ExpandScaleFor(c.screen, {1280, 720});
    EXPECT_NEAR(scale, c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    if (c.screen.x > 0.0f) {
      EXPECT_NEAR(c.screen.x / scale, c.canvas.x, 0.5f);
      EXPECT_NEAR(c.screen.y / scale, c.canvas.y, 0.5f);
    }
  }
}

TEST_F(LayoutTest, AnchorsAndPivotsPlaceRectanglesInWindowPixels) {
  GameObject* root = MakeCanvas("UIRoot");
  RectTransform* centred = MakeRect(root, "centred", {100, 50}, {200, 100});
  RectTransform* topRight = MakeRect(root, "topRight", {-10, -10}, {100, 40}, {1, 1}, {1, 1}, {1, 1});
  RectTransform* stretched = MakeRect(root, "stretched", {0, 0}, {0, 0}, {0, 0}, {1, 1});
  stretched->SetOffsetMin({10, 20});
  stretched->SetOffsetMax({-30, -40});
  Fit(1280, 720);

  auto [lo, hi] = WorldBox(centred);
  ExpectVec2(lo, {640 + 100 - 100, 360 + 50 - 50});
  ExpectVec2(hi, {640 + 100 + 100, 360 + 50 + 50});
  std::tie(lo, hi) = WorldBox(topRight);
  ExpectVec2(lo, {1280 - 10 - 100, 720 - 10 - 40});
  ExpectVec2(hi, {1270, 710});
  std::tie(lo, hi) = WorldBox(stretched);
  ExpectVec2(lo, {10, 20});
  ExpectVec2(hi, {1250, 680});
  ExpectVec2(stretched->size(), {1240, 660});
  ExpectVec2(stretched->offsetMin(), {10, 20});
  ExpectVec2(stretched->offsetMax(), {-30, -40});

  // A child anchored at its parent's lower-left corner, with the pivot at its own corner.
  RectTransform* child = MakeRect(centred->gameObject(), "child", {5, 5}, {20, 10}, {0, 0}, {0, 0}, {0, 0});
  std::tie(lo, hi) = WorldBox(child);
  ExpectVec2(lo, {640 + 5, 360 + 5});
  ExpectVec2(hi, {640 + 25, 360 + 15});
}

TEST_F(LayoutTest, OtherWindowSizesKeepAnchoredDistances) {
  GameObject* root = MakeCanvas("UIRoot");
  RectTransform* centred = MakeRect(root, "centred", {100, 50}, {200, 100});
  RectTransform* topRight = MakeRect(root, "topRight", {-10, -10}, {100, 40}, {1, 1}, {1, 1}, {1, 1});
  RectTransform* rootRect = root->GetComponent<RectTransform>();

  // Same aspect, bigger: everything scales by 1.5.
  Fit(1920, 1080);
  ExpectVec2(rootRect->size(), {1280, 720});
  auto [lo, hi] = WorldBox(centred);
  ExpectVec2(lo, {960 + 0 * 1.5f, 540 + 0 * 1.5f});
  ExpectVec2(hi, {960 + 200 * 1.5f, 540 + 100 * 1.5f});

  // A wider window matching the height: the canvas grows wider, corners stay in the corners.
  Fit(2560, 1080);
  EXPECT_NEAR(root->GetComponent<Canvas>()->scaleFactor(), 1.5f, 1e-5f);
  ExpectVec2(rootRect->size(), {2560 / 1.5f, 720});
  std::tie(lo, hi) = WorldBox(topRight);
  ExpectVec2(hi, {2560 - 15, 1080 - 15});
  ExpectVec2(topRight->anchoredPosition(), {-10, -10});
  std::tie(lo, hi) = WorldBox(centred);
  ExpectVec2(lo, {1280, 540});

  // Back to the reference size: the same layout as at first.
  Fit(1280, 720);
  std::tie(lo, hi) = WorldBox(topRight);
  ExpectVec2(hi, {1270, 710});
}

TEST_F(LayoutTest, TransformMovesShowInAnchoredPositionAndSurviveResizes) {
  GameObject* root = MakeCanvas("UIRoot");
  RectTransform* topRight = MakeRect(root, "topRight", {-10, -10}, {100, 40}, {1, 1}, {1, 1}, {1, 1});
  Fit(1280, 720);
  Transform* t = topRight->transform();
  // What a local-move tween does: the pivot sits at the anchor (640, 360 from the centre).
  ExpectVec2(glm::vec2(t->localPosition()), {630, 350});
  t->SetLocalPosition({600, 300, 0});
  ExpectVec2(topRight->anchoredPosition(), {-40, -60});
  // A wider canvas keeps the moved anchored position.
  Fit(2560, 1080);
  ExpectVec2(topRight->anchoredPosition(), {-40, -60});
  ExpectVec2(glm::vec2(t->localPosition()), {2560 / 1.5f / 2 - 40, 300});
  // Scale and rotation of the Transform apply to the rectangle.
  Fit(1280, 720);
  t->SetLocalScale({2, 2, 1});
  auto [lo, hi] = WorldBox(topRight);
  ExpectVec2(hi, {640 + 600, 360 + 300});
  ExpectVec2(lo, {640 + 600 - 200, 360 + 300 - 80});
}

TEST_F(LayoutTest, ReparentingKeepsTheWorldPlaceAndAnchoredPositionFromFilesWaitsForTheParent) {
  GameObject* root = MakeCanvas("UIRoot");
  RectTransform* panel = MakeRect(root, "panel", {200, 0}, {400, 300});
  RectTransform* loose = MakeRect(root, "loose", {-100, -100}, {50, 50});
  Fit(1280, 720);
  const glm::vec3 before = loose->transform()->position();
  loose->transform()->SetParent(panel->transform());
  EXPECT_NEAR(loose->transform()->position().x, before.x, 1e-3f);
  ExpectVec2(loose->anchoredPosition(), {-300, -100});

  // Fields read before the object has its parent: applied against the parent once known.
  GameObject* fromFile = GameObject::Create("fromFile");
  auto* rt = fromFile->AddComponent<RectTransform>();
  Json json;
  ASSERT_TRUE(ParseJson(R"({"anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],"sizeDelta":[80,30],)"
                        R"("anchoredPosition":[12,-7]})",
                        json));
  JsonReader reader(json);
  rt->Fields(reader);
  ASSERT_TRUE(reader.Ok()) << reader.Error();
  fromFile->transform()->SetParent(panel->transform(), false);
  Fit(1280, 720);
  auto [lo, hi] = WorldBox(rt);
  ExpectVec2(glm::vec2(lo.x, hi.y), {640 + 200 - 200 + 12, 360 + 150 - 7});
}

TEST_F(LayoutTest, SizeWithCurrentAnchorsAndOffsets) {
  GameObject* root = MakeCanvas("UIRoot");
  RectTransform* bar = MakeRect(root, "bar", {0, 0}, {0, 50}, {0, 0.5f}, {1, 0.5f});
  Fit(1280, 720);
  ExpectVec2(bar->size(), {1280, 50});
  bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 1000);
  ExpectVec2(bar->sizeDelta(), {-280, 50});
  ExpectVec2(bar->size(), {1000, 50});
  // Moving the lower-left corner keeps the upper-right one.
  const glm::vec2 maxBefore = bar->offsetMax();
  bar->SetOffsetMin({-500, -40});
  ExpectVec2(bar->offsetMin(), {-500, -40});
  ExpectVec2(bar->offsetMax(), maxBefore);
}

}  // namespace
}  // namespace dm
