// Buttons, toggles and toggle groups, grids, canvas groups, images and their saved fields.
#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "UiTestUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/json/Json.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UITree.h"

namespace dm {
namespace {

using test::MakeCanvas;
using test::MakeImage;
using test::MakeRect;
using test::ScreenAt;

class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Reset();
    Input::Reset();
    EventSystem::Get();
    root = MakeCanvas("UIRoot");
  }
  void TearDown() override { Input::Reset(); }
  void Tap(glm::vec2 p) {
    Input::InjectPointerDown(0, ScreenAt(p));
    Input::InjectPointerUp(0, ScreenAt(p));
    rt.RunFrames(2);
  }
  Runtime rt;
  GameObject* root = nullptr;
};

TEST_F(WidgetsTest, ButtonListenersAddRemoveClearReplaceAndInteractable) {
  Image* image = MakeImage(root, "btnRetry", {0, 0}, {100, 50});
  auto* button = image->gameObject()->AddComponent<Button>();
  std::vector<std::string> calls;
  const auto first = button->onClick.AddListener([&] { calls.push_back("first"); });
  button->onClick.AddListener([&] { calls.push_back("second"); });
  Tap({0, 0});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  calls.clear();
  EXPECT_TRUE(button->onClick.RemoveListener(first));
  EXPECT_FALSE(button->onClick.RemoveListener(first));
  Tap({0, 0});
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

  // What a view's SetChild does when it is opened again: clear, then attach its handler.
  calls.clear();
  button->onClick.RemoveAllListeners();
  Tap({0, 0});
  EXPECT_TRUE(calls.empty());
  button->onClick.SetListener([&] { calls.push_back("handler"); });
  button->onClick.SetListener([&] { calls.push_back("handler again"); });
  Tap({0, 0});
  EXPECT_EQ(calls, (std::vector<std::string>{"handler again"}));

  // Not interactable: no click, and the disabled tint on its picture (its colour untouched).
  calls.clear();
  button->SetInteractable(false);
  Tap({0, 0});
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(image->tint(), button->disabledColor);
  EXPECT_EQ(image->color, Colors::White);
  button->SetInteractable(true);

  // A canvas group above that is not interactable stops it too.
  auto* group = root->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap({0, 0});
  EXPECT_TRUE(calls.empty());
  group->interactable = true;
  Tap({0, 0});
  EXPECT_EQ(calls, (std::vector<std::string>{"handler again"}));

  // A listener that removes itself while running leaves the others of that call alone.
  calls.clear();
  button->onClick.RemoveAllListeners();
  UIEvent<>::ListenerId self = 0;
  self = button->onClick.AddListener([&] {
    calls.push_back("once");
    button->onClick.RemoveListener(self);
  });
  button->onClick.AddListener([&] { calls.push_back("always"); });
  Tap({0, 0});
  Tap({0, 0});
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always"}));
}

TEST_F(WidgetsTest, ButtonShowsPressedTintWhileHeld) {
  Image* image = MakeImage(root, "btnGold", {0, 0}, {100, 50});
  auto* button = image->gameObject()->AddComponent<Button>();
  Input::InjectPointerDown(0, ScreenAt({0, 0}));
  rt.Tick(1.0f / 60);
  EXPECT_EQ(image->tint(), button->pressedColor);
  Input::InjectPointerUp(0, ScreenAt({0, 0}));
  rt.Tick(1.0f / 60);
  EXPECT_EQ(image->tint(), button->normalColor);
}

class ToggleGroupTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    panel = MakeRect(root, "TogglePanel", {0, 0}, {600, 100})->gameObject();
    group = panel->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      Image* bg = MakeImage(panel, "Toggle" + std::to_string(i + 1), {-200.0f + 200.0f * i, 0}, {100, 100});
      Image* check = MakeImage(bg->gameObject(), "Checkmark", {0, 0}, {80, 80});
      auto* t = bg->gameObject()->AddComponent<Toggle>();
      t->SetIsOnWithoutNotify(i == 0);
      t->SetGraphic(check);
      t->SetGroup(group);
      t->onValueChanged.AddListener([this, i](bool on) { log.push_back(std::to_string(i + 1) + (on ? " on" : " off")); });
      toggles.push_back(t);
      checks.push_back(check);
    }
  }
  std::vector<bool> States() const {
    std::vector<bool> s;
    for (Toggle* t : toggles) s.push_back(t->isOn());
    return s;
  }
  GameObject* panel = nullptr;
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> toggles;
  std::vector<Image*> checks;
  std::vector<std::string> log;
};

TEST_F(ToggleGroupTest, OneOnAtATime) {
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  Tap({0, 0});  // the second toggle
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(log, (std::vector<std::string>{"1 off", "2 on"}));
  // The checkmark shows only on the toggle that is on.
  EXPECT_FLOAT_EQ(checks[0]->tint().a, 0.0f);
  EXPECT_FLOAT_EQ(checks[1]->tint().a, 1.0f);

  // Clicking the one that is on keeps it on, and nothing is reported.
  log.clear();
  Tap({0, 0});
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(log.empty());
  toggles[1]->SetIsOn(false);
  EXPECT_TRUE(toggles[1]->isOn());

  // Setting the values one after the other, as the pause popup does from the settings.
  toggles[0]->SetIsOn(true);
  toggles[1]->SetIsOn(false);
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));

  // With switching off allowed, a second click turns it off.
  group->allowSwitchOff = true;
  log.clear();
  Tap({-200, 0});
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(log, (std::vector<std::string>{"1 off"}));
}

TEST_F(ToggleGroupTest, StartsValidAndIgnoresTogglesThatLeave) {
  // Turning one on without notifying still keeps the group exclusive, silently.
  toggles[2]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(log.empty());
  // A group left with none on gets its first one back.
  group->SetAllTogglesOff(false);
  group->EnsureValidState();
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  // A toggle that is switched off leaves the group; the others stay exclusive.
  toggles[2]->gameObject()->SetActive(false);
  EXPECT_EQ(group->toggles().size(), 2u);
  toggles[1]->SetIsOn(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  group->SetAllTogglesOff();
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, GridPlacesActiveChildrenInOrder) {
  RectTransform* grid = MakeRect(root, "grdRoad", {0, 0}, {400, 300});
  auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
  layout->cellSize = {100, 50};
  layout->spacing = {10, 5};
  layout->padding = RectOffset{20, 0, 10, 0};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(MakeRect(grid->gameObject(), "cell" + std::to_string(i), {0, 0}, {1, 1}));
  cells[1]->gameObject()->SetActive(false);  // skipped, as if absent
  layout->SetLayoutNow();
  // Three cells fit a row: (400 - 20 + 10) / 110 = 3.5. Positions of the pivots (cell centres)
  // relative to the grid's top-left corner.
  auto topLeftOf = [&](RectTransform* cell) -> glm::vec2 {
    const auto corners = cell->GetWorldCorners();
    const auto gridCorners = grid->GetWorldCorners();
    const glm::vec2 d = glm::vec2(corners[1]) - glm::vec2(gridCorners[1]);  // upper-left corners
    return glm::round(d * 100.0f) / 100.0f;
  };
  EXPECT_EQ(topLeftOf(cells[0]), glm::vec2(20, -10));
  EXPECT_EQ(topLeftOf(cells[2]), glm::vec2(130, -10));
  EXPECT_EQ(topLeftOf(cells[3]), glm::vec2(240, -10));
  EXPECT_EQ(topLeftOf(cells[4]), glm::vec2(20, -65));
  EXPECT_EQ(cells[0]->size(), glm::vec2(100, 50));

  // The road scrolls by a negative left padding; a fixed column count and another corner.
  layout->padding.left = -37;
  layout->SetLayoutNow();
  EXPECT_EQ(topLeftOf(cells[0]), glm::vec2(-37, -10));
  layout->padding = RectOffset{};
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 2;
  layout->startCorner = GridLayoutGroup::Corner::UpperRight;
  layout->SetLayoutNow();
  EXPECT_EQ(topLeftOf(cells[0]), glm::vec2(110, 0));
  EXPECT_EQ(topLeftOf(cells[2]), glm::vec2(0, 0));
  EXPECT_EQ(topLeftOf(cells[3]), glm::vec2(110, -55));
  // Centre alignment puts the block of cells in the middle.
  layout->childAlignment = TextAnchor::MiddleCenter;
  layout->SetLayoutNow();
  EXPECT_EQ(topLeftOf(cells[0]), glm::vec2(200 - 105 + 110, -(150 - 52.5f)));
}

TEST_F(WidgetsTest, CanvasGroupAlphaMultipliesDownTheTree) {
  RectTransform* popup = MakeRect(root, "imgPopup", {0, 0}, {400, 300});
  auto* outer = popup->gameObject()->AddComponent<CanvasGroup>();
  outer->alpha = 0.5f;
  RectTransform* marker = MakeRect(popup->gameObject(), "marker", {0, 0}, {50, 50});
  auto* inner = marker->gameObject()->AddComponent<CanvasGroup>();
  inner->alpha = 0.5f;
  Image* label = MakeImage(marker->gameObject(), "lblGold", {0, 0}, {50, 20});
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(label->gameObject()), 0.25f);
  UITree::Prepare();
  const auto layers = UITree::Collect();
  ASSERT_EQ(layers.size(), 1u);
  ASSERT_EQ(layers[0].items.size(), 1u);
  EXPECT_FLOAT_EQ(layers[0].items[0].groupAlpha, 0.25f);
  inner->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(label->gameObject()), 0.5f);
}

TEST_F(WidgetsTest, ImageFillAndNativeSize) {
  Image* image = MakeImage(root, "imgGauge", {0, 0}, {200, 100});
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Horizontal;
  image->SetFillAmount(0.25f);
  UIMesh mesh;
  image->PopulateMesh(mesh, 1.0f);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -100.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[2].position.x, -50.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[2].uv.x, 0.25f);
  image->fillOrigin = static_cast<int>(OriginHorizontal::Right);
  mesh.Clear();
  image->PopulateMesh(mesh, 1.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, 50.0f);
  // Out-of-range amounts clamp; a radial quarter from the top, clockwise, covers the
  // upper-right quadrant only.
  image->SetFillAmount(3.0f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
  image->fillMethod = FillMethod::Radial360;
  image->fillOrigin = static_cast<int>(Origin360::Top);
  image->SetFillAmount(0.25f);
  mesh.Clear();
  image->PopulateMesh(mesh, 1.0f);
  ASSERT_FALSE(mesh.empty());
  for (const UIVertex& v : mesh.vertices) {
    EXPECT_GE(v.position.x, -1e-3f);
    EXPECT_GE(v.position.y, -1e-3f);
  }
  image->SetFillAmount(0.0f);
  mesh.Clear();
  image->PopulateMesh(mesh, 1.0f);
  EXPECT_TRUE(mesh.empty());

  image->SetSprite(Sprite::Create(Texture::FromPixels(30, 20, std::vector<std::uint8_t>(30 * 20 * 4, 255))));
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->size(), glm::vec2(30, 20));
}

TEST_F(WidgetsTest, FieldsRoundTripThroughJson) {
  Image* image = MakeImage(root, "imgTitle", {0, 0}, {10, 10});
  Json json;
  ASSERT_TRUE(ParseJson(R"({"color":[1,0,0,0.5],"raycastTarget":false,"imageType":"Filled","fillMethod":"radial360",)"
                        R"("fillAmount":0.3,"fillOrigin":2,"sprite":"","preserveAspect":true})",
                        json));
  JsonReader reader(json);
  image->Fields(reader);
  EXPECT_TRUE(reader.Ok()) << reader.Error();
  EXPECT_EQ(image->color, Color(1, 0, 0, 0.5f));
  EXPECT_FALSE(image->raycastTarget);
  EXPECT_EQ(image->type, ImageType::Filled);
  EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.3f);

  // An unknown name keeps the value (and says so).
  LogCapture capture;
  ASSERT_TRUE(ParseJson(R"({"alignment":"Middle","fontSize":30,"text":"<color=#FF0000>7</color>"})", json));
  Text* label = MakeRect(root, "lblGold", {0, 0}, {100, 30})->gameObject()->AddComponent<Text>();
  label->alignment = TextAnchor::LowerRight;
  JsonReader labelReader(json);
  label->Fields(labelReader);
  EXPECT_EQ(label->alignment, TextAnchor::LowerRight);
  EXPECT_EQ(label->fontSize, 30);
  EXPECT_TRUE(capture.Contains("unknown value \"Middle\""));

  Json saved = Json::object();
  JsonWriter writer(saved);
  label->Fields(writer);
  const std::string text = DumpJson(saved);
  EXPECT_NE(text.find("\"alignment\":\"LowerRight\""), std::string::npos) << text;
}

}  // namespace
}  // namespace dm
