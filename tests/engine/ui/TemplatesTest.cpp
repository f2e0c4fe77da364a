// Widgets as view templates use them: built from prefab files, sprites loaded by path
// (with a slicing border), labels rendered once per change, and widget tweens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <stb_image_write.h>

#include "UiTestUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UITweens.h"

namespace dm {
namespace {

using test::MakeCanvas;
using test::MakeImage;
using test::MakeRect;
using test::ScreenAt;

// The root and imgBg stretch over their parent: anchors 0 to 1 with sizeDelta 0 add nothing to its
// size. Paths inside a component are relative to the object that holds it, so "group": ".." climbs
// from a toggle to TogglePanel and "graphic": "Checkmark" is the toggle's own child. Renaming an
// object here breaks both these links and the Find paths in the test.
constexpr const char* kPausePopup = R"({
  "name": "GamePausePopup",
  "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
  "children": [
    {"name": "imgBg", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0.5]}]},
    {"name": "imgPopup", "position": [0, 80, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [600, 400]},
      {"type": "Image", "imageType": "Sliced"}],
     "children": [
      {"name": "TogglePanel", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [400, 100]},
        {"type": "ToggleGroup"}],
       "children": [
        {"name": "Toggle1", "components": [
          {"type": "RectTransform", "anchoredPosition": [-100, 0], "sizeDelta": [100, 100]},
          {"type": "Image"}, {"type": "Toggle", "isOn": true, "group": "..", "graphic": "Checkmark"}],
         "children": [{"name": "Checkmark", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "Toggle2", "components": [
          {"type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [100, 100]},
          {"type": "Image"}, {"type": "Toggle", "isOn": false, "group": "..", "graphic": "Checkmark"}],
         "children": [{"name": "Checkmark", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
      {"name": "btnYes", "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
         "anchoredPosition": [-20, -20], "sizeDelta": [120, 60]},
        {"type": "Image", "color": [0.2, 0.8, 0.2, 1]},
        {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1]}],
       "children": [{"name": "lblText", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "OK", "fontSize": 30, "alignment": "MiddleCenter", "raycastTarget": false}]}]}
    ]}
  ]
})";

class TemplatesTest : public ::testing::Test {
 protected:
  // Screen and Input keep static state, so both are reset before anything reads them. Component
  // types are registered here because the prefab text names them by string, and this has to come
  // before a test instantiates one.
  void SetUp() override {
    Screen::Reset();
    Input::Reset();
    RegisterUIComponents();
    EventSystem::Get();
    root = MakeCanvas("UIRoot");
  }
  void TearDown() override {
    Input::Reset();
    Resources::UnloadAll();
  }
  // The point is measured from the canvas centre, with y up. Down and up are both queued before a
  // frame runs, so the press and the release have to be worked through in the two frames that
  // follow.
  void Tap(glm::vec2 canvasPoint) {
    Input::InjectPointerDown(1, ScreenAt(canvasPoint));
    Input::InjectPointerUp(1, ScreenAt(canvasPoint));
    rt.RunFrames(2);
  }
  // As a fixture member it is built before SetUp and destroyed after TearDown, so objects can be
  // created and resources unloaded while it is alive.
  Runtime rt;
  GameObject* root = nullptr;
};

TEST_F(TemplatesTest, AViewTemplateBuildsWorkingWidgets) {
  // Must exist before FromText, so that messages from parsing are captured as well as those from
  // instantiating.
  LogCapture logged;
  const auto prefab = Prefab::FromText(kPausePopup, "UI/Popup/GamePausePopup");
  ASSERT_NE(prefab, nullptr);
  GameObject* view = Instantiate(*prefab, root->transform());
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(logged.Contains("has no field")) << "every saved member is a field";
  EXPECT_FALSE(logged.Contains("Prefab")) << (logged.Lines().empty() ? "" : logged.Lines().front());
  rt.RunFrames(1);

  // The button sits in the popup's top-right corner: popup centre (0, 80), size 600 x 400.
  Transform* yes = view->transform()->Find("imgPopup/btnYes");
  ASSERT_NE(yes, nullptr);
  const auto corners = yes->gameObject()->GetComponent<RectTransform>()->GetWorldCorners();
  // corners[2] is the upper-right corner. The screen centre is (640, 360), and with anchor and
  // pivot both at (1, 1) the anchoredPosition moves that very corner: x = 640 + 300 - 20 = 920, y
  // = 360 + 80 + 200 - 20 = 620.
  EXPECT_NEAR(corners[2].x, 640 + 300 - 20, 1e-3f);
  EXPECT_NEAR(corners[2].y, 360 + 80 + 200 - 20, 1e-3f);
  int clicks = 0;
  yes->gameObject()->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // The button's upper-right corner is at canvas (280, 260) and its size is 120 x 60, so it covers
  // x 160 to 280 and y 200 to 260. The tap at (220, 230) hits its middle.
  Tap({300 - 80, 80 + 200 - 50});  // on the label, which lets the press through to the button
  EXPECT_EQ(clicks, 1);

  // The toggles found their group and checkmarks from the relative paths.
  auto* toggle1 = view->transform()->Find("imgPopup/TogglePanel/Toggle1")->gameObject()->GetComponent<Toggle>();
  auto* toggle2 = view->transform()->Find("imgPopup/TogglePanel/Toggle2")->gameObject()->GetComponent<Toggle>();
  ASSERT_NE(toggle1->group(), nullptr);
  EXPECT_EQ(toggle1->group(), toggle2->group());
  EXPECT_NE(toggle2->graphic(), nullptr);
  // TogglePanel is centred at y 80 - 100 = -20 and Toggle2 lies 100 to its right, hence (100,
  // -20). Turning it on must turn Toggle1 off through the shared group.
  Tap({100, 80 - 100});
  EXPECT_FALSE(toggle1->isOn());
  EXPECT_TRUE(toggle2->isOn());
  // An off toggle hides its checkmark through the tint's alpha; the graphic itself still exists.
  EXPECT_FLOAT_EQ(toggle1->graphic()->tint().a, 0.0f);

  auto* label = yes->Find("lblText")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(label->text, "OK");
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
}

TEST_F(TemplatesTest, SpritesLoadByPathWithTheirBorder) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs that overlap from writing into, or deleting, each
  // other's directory.
  const fs::path dir = fs::temp_directory_path() / ("dm_ui_sprites_" + std::to_string(::getpid()));
  fs::create_directories(dir / "Sprites" / "02_common");
  std::vector<std::uint8_t> px(40 * 20 * 4, 200);
  ASSERT_NE(stbi_write_png((dir / "Sprites/02_common/popup.png").string().c_str(), 40, 20, 4, px.data(), 160), 0);
  // The temporary stream is closed at the end of the statement, so the border file is fully
  // written before the sprite is loaded.
  std::ofstream((dir / "Sprites/02_common/popup.sprite").string()) << R"({"border": [8, 4, 8, 4]})";
  ASSERT_NE(stbi_write_png((dir / "Sprites/02_common/plain.png").string().c_str(), 40, 20, 4, px.data(), 160), 0);
  // A border file that can't be parsed must not stop the picture from loading: the sprite comes
  // back without a border and a line is logged.
  std::ofstream((dir / "Sprites/02_common/plain.sprite").string()) << "not json";
  Resources::AddRoot(dir.string());

  // The letter case differs from the files on disk on purpose, and there is no extension: lookup
  // has to cope with both.
  const auto sprite = Resources::Load<Sprite>("sprites/02_COMMON/popup");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect().width, 40.0f);
  EXPECT_EQ(sprite->border(), glm::vec4(8, 4, 8, 4));
  // Starts after the first load, so the "no border" line can only come from loading plain.
  LogCapture logged;
  const auto plain = Resources::Load<Sprite>("Sprites/02_common/plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->hasBorder());
  EXPECT_TRUE(logged.Contains("no border"));

  // Sliced: nine quads, the corners keep their pixel size in a large rectangle.
  Image* image = MakeImage(root, "imgPopup", {0, 0}, {400, 300});
  image->SetSpritePath("Sprites/02_common/popup");
  image->type = ImageType::Sliced;
  UIMesh mesh;
  image->PopulateMesh(mesh, 1.0f);
  ASSERT_EQ(mesh.vertices.size(), 36u);
  // The rectangle is 400 x 300 about its centre, so its lower-left corner is (-200, -150). The 8
  // and 4 pixel borders put this vertex at (-192, -146), and 8 of 40 texture pixels gives u = 0.2.
  EXPECT_FLOAT_EQ(mesh.vertices[2].position.x, -200.0f + 8.0f);   // lower-left quad's upper-right
  EXPECT_FLOAT_EQ(mesh.vertices[2].position.y, -150.0f + 4.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[2].uv.x, 8.0f / 40.0f);
  // The image used another letter case than the load above, yet both must end at the same texture
  // object.
  EXPECT_EQ(image->mainTexture(), sprite->texture());
  // A missing sprite is a log line and a plain rectangle.
  image->SetSpritePath("Sprites/02_common/none");
  EXPECT_EQ(image->sprite(), nullptr);

  // TearDown unloads resources but leaves the roots, so the root is dropped here before its
  // directory is deleted.
  Resources::ClearRoots();
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

TEST_F(TemplatesTest, CopiesOfLiveWidgetsKeepTheirLooks) {
  // The result popup copies a marker (picture, group, label) to fly it over the bus.
  Image* marker = MakeImage(root, "marker", {120, -10}, {60, 40});
  marker->SetSprite(Sprite::Create(Texture::FromPixels(2, 2, std::vector<std::uint8_t>(16, 255))));
  auto grey = Material::Create(ShaderKind::Unlit);
  // The material is plain Unlit; the name is all that is set to ask for grey, and greyscale() on
  // the copy is checked against it.
  grey->SetName("GrayScale");
  marker->SetMaterial(grey);
  marker->color = Color(1, 1, 1, 0.5f);
  marker->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.25f;
  Text* label = MakeRect(marker->gameObject(), "lblGold", {0, 0}, {60, 40})->gameObject()->AddComponent<Text>();
  label->text = "20";
  label->alignment = TextAnchor::MiddleCenter;

  GameObject* copy = Instantiate(marker->gameObject(), root->transform());
  ASSERT_NE(copy, nullptr);
  auto* image = copy->GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  // Compares pointers: the copy shares the sprite and does not duplicate it.
  EXPECT_EQ(image->sprite(), marker->sprite());
  EXPECT_TRUE(image->greyscale());
  EXPECT_EQ(image->color, marker->color);
  EXPECT_FLOAT_EQ(copy->GetComponent<CanvasGroup>()->alpha, 0.25f);
  EXPECT_EQ(copy->GetComponent<RectTransform>()->anchoredPosition(), glm::vec2(120, -10));
  Text* copiedLabel = copy->transform()->Find("lblGold")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(copiedLabel->text, "20");
  EXPECT_EQ(copiedLabel->alignment, TextAnchor::MiddleCenter);
}

TEST_F(TemplatesTest, LabelsRenderOnlyWhenTheirPictureChanges) {
  Text* label = MakeRect(root, "lblGold", {0, 0}, {300, 60})->gameObject()->AddComponent<Text>();
  label->text = "1200";
  label->fontSize = 30;
  UIMesh mesh;
  // The second call has the same text, size and scale, so it must reuse the first picture and
  // leave the count at 1.
  label->PopulateMesh(mesh, 1.0f);
  label->PopulateMesh(mesh, 1.0f);
  EXPECT_EQ(label->renderCount(), 1);
  label->color = Color(1, 0, 0, 0.5f);  // colours and fades are vertex colours
  // Without this, vertex 0 below could still be one from the earlier passes, with the old colour.
  mesh.Clear();
  label->PopulateMesh(mesh, 1.0f);
  EXPECT_EQ(label->renderCount(), 1);
  if (!mesh.vertices.empty()) {
    EXPECT_EQ(mesh.vertices[0].color, Color(1, 0, 0, 0.5f));
  }
  label->text = "1300";
  label->PopulateMesh(mesh, 1.0f);
  EXPECT_EQ(label->renderCount(), 2);
  label->fontSize = 40;
  label->PopulateMesh(mesh, 1.0f);
  EXPECT_EQ(label->renderCount(), 3);
  // A larger window draws the text at more pixels.
  label->PopulateMesh(mesh, 1.5f);
  EXPECT_EQ(label->renderCount(), 4);
}

TEST_F(TemplatesTest, WidgetTweensAndKillByTarget) {
  TweenSystem::Get();
  Image* image = MakeImage(root, "imgBg", {0, 0}, {100, 100});
  DOFade(image, 0.0f, 0.5f).SetEase(Ease::Linear);
  Image* gauge = MakeImage(root, "imgGauge", {0, 0}, {100, 10});
  DOFillAmount(gauge, 0.0f, 0.5f).SetEase(Ease::Linear);
  RectTransform* panel = MakeRect(root, "imgPopup", {-912, 0}, {600, 400});
  DOAnchorPos(panel, {-350, 0}, 0.5f).SetEase(Ease::Linear);
  auto* group = root->AddComponent<CanvasGroup>();
  DOFade(group, 0.2f, 0.5f).SetEase(Ease::Linear);
  Image* tinted = MakeImage(root, "imgTitle", {0, 0}, {10, 10});
  DOColor(tinted, Color(0, 0, 0, 1), 0.5f).SetEase(Ease::Linear);
  rt.RunFrames(15, 1.0f / 60);  // a quarter of a second in (plus the frame it starts on)
  // The tweens are linear, so halfway through 0.5 seconds each value is at its midpoint. The panel
  // is at (-912 - 350) / 2 = -631 and the group's alpha, going from 1 to 0.2, is at 0.6. The panel
  // moves about 18.7 units a frame, so a tolerance of 15 is less than one frame.
  EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
  EXPECT_NEAR(gauge->fillAmount(), 0.5f, 0.05f);
  EXPECT_NEAR(panel->anchoredPosition().x, -631.0f, 15.0f);
  EXPECT_NEAR(group->alpha, 0.6f, 0.05f);
  EXPECT_NEAR(tinted->color.r, 0.5f, 0.05f);
  // Stopping the tweens of a transform stops its anchored move, as the click action does.
  EXPECT_EQ(Tweens::Kill(panel->transform()), 1);
  EXPECT_EQ(Tweens::Kill(image), 1);
  const float x = panel->anchoredPosition().x;
  const float a = image->color.a;
  // Another half second is more than the tweens had left, so the gauge, which was not killed,
  // reaches 0. The killed ones must not have moved at all, hence the exact comparisons.
  rt.RunFrames(30, 1.0f / 60);
  EXPECT_EQ(panel->anchoredPosition().x, x);
  EXPECT_EQ(image->color.a, a);
  EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.0f);
  // A tween of a destroyed widget stops quietly.
  DOFade(tinted, 1.0f, 1.0f);
  DestroyImmediate(tinted->gameObject());
  rt.RunFrames(5);
}

}  // namespace
}  // namespace dm
