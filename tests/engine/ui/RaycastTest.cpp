// Which widget a pointer hits: draw order inside a canvas, canvases by sorting order, and
// everything that takes a widget out of the hit test.
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace dm {
namespace {

using test::MakeCanvas;
using test::MakeImage;
using test::ScreenAt;

std::vector<std::string> HitNames(glm::vec2 canvasPoint) {
  std::vector<std::string> names;
  for (const RaycastResult& r : EventSystem::Get()->RaycastAll(ScreenAt(canvasPoint))) {
    names.push_back(r.gameObject->name());
  }
  return names;
}

using Names = std::vector<std::string>;

class RaycastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Reset();
    root = MakeCanvas("UIRoot");
    // a (bottom) with its child c, then sibling b over both.
    a = MakeImage(root, "a", {0, 0}, {200, 200});
    c = MakeImage(a->gameObject(), "c", {0, 0}, {100, 100});
    b = MakeImage(root, "b", {50, 0}, {200, 200});
  }
  Runtime rt;
  GameObject* root = nullptr;
  Image* a = nullptr;
  Image* b = nullptr;
  Image* c = nullptr;
};

TEST_F(RaycastTest, LaterSiblingsAndDeeperChildrenAreOnTop) {
  EXPECT_EQ(HitNames({0, 0}), (Names{"b", "c", "a"}));
  EXPECT_EQ(HitNames({-80, 0}), (Names{"a"}));
  EXPECT_EQ(HitNames({140, 90}), (Names{"b"}));
  EXPECT_TRUE(HitNames({400, 0}).empty());
  // Moving b first among the siblings puts it under a (and a's child).
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(HitNames({0, 0}), (Names{"c", "a", "b"}));
}

TEST_F(RaycastTest, HigherSortingOrderCanvasesAreOnTopWhateverTheirAge) {
  GameObject* popup = MakeCanvas("Popup", 5);
  MakeImage(popup, "p", {0, 0}, {50, 50});
  GameObject* under = MakeCanvas("Under", -1);
  MakeImage(under, "u", {0, 0}, {50, 50});
  EXPECT_EQ(HitNames({0, 0}), (Names{"p", "b", "c", "a", "u"}));
  // Equal sorting order: the canvas enabled later is on top.
  popup->GetComponent<Canvas>()->sortingOrder = 0;
  EXPECT_EQ(HitNames({0, 0}), (Names{"p", "b", "c", "a", "u"}));
  under->GetComponent<Canvas>()->sortingOrder = 0;
  EXPECT_EQ(HitNames({0, 0}), (Names{"u", "p", "b", "c", "a"}));
}

TEST_F(RaycastTest, SkipsWhatCannotBeHit) {
  struct Case {
    const char* what;
    std::function<void()> apply;
    std::function<void()> undo;
    Names expected;
  };
  const Case cases[] = {
      {"raycastTarget off", [&] { b->raycastTarget = false; }, [&] { b->raycastTarget = true; }, {"c", "a"}},
      {"inactive object", [&] { b->gameObject()->SetActive(false); }, [&] { b->gameObject()->SetActive(true); },
       {"c", "a"}},
      {"inactive parent hides its children", [&] { a->gameObject()->SetActive(false); },
       [&] { a->gameObject()->SetActive(true); }, {"b"}},
      {"disabled graphic (children stay)", [&] { a->SetEnabled(false); }, [&] { a->SetEnabled(true); },
       {"b", "c"}},
      {"disabled canvas", [&] { root->GetComponent<Canvas>()->SetEnabled(false); },
       [&] { root->GetComponent<Canvas>()->SetEnabled(true); }, {}},
      {"transparent widgets still count", [&] { b->color.a = 0.0f; }, [&] { b->color.a = 1.0f; },
       {"b", "c", "a"}},
  };
  for (const Case& tc : cases) {
    tc.apply();
    EXPECT_EQ(HitNames({0, 0}), tc.expected) << tc.what;
    tc.undo();
  }
}

TEST_F(RaycastTest, CanvasGroupsThatDoNotBlockLetPointersThroughTheirTree) {
  auto* group = a->gameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(HitNames({0, 0}), (Names{"b"}));
  // A group below that ignores its parents blocks again.
  auto* inner = c->gameObject()->AddComponent<CanvasGroup>();
  inner->ignoreParentGroups = true;
  EXPECT_EQ(HitNames({0, 0}), (Names{"b", "c"}));
  // A disabled group counts for nothing.
  group->SetEnabled(false);
  EXPECT_EQ(HitNames({0, 0}), (Names{"b", "c", "a"}));
}

TEST_F(RaycastTest, TransformScaleAndRotationShapeTheHitArea) {
  // b spans x -50..150 and y -100..100 around (50, 0).
  b->transform()->SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(HitNames({140, 0}), Names{});
  EXPECT_EQ(HitNames({90, 0}), (Names{"b", "a"}));
  b->transform()->SetLocalScale({1, 1, 1});
  // A tall thin bar turned by 90 degrees lies across.
  Image* bar = MakeImage(root, "bar", {0, -250}, {20, 300});
  EXPECT_EQ(HitNames({100, -250}), Names{});
  bar->transform()->SetLocalEulerAngles({0, 0, 90});
  EXPECT_EQ(HitNames({100, -250}), (Names{"bar"}));
  // Scaled to nothing (a popup at the start of its grow animation): not hit.
  bar->transform()->SetLocalScale({0, 0, 1});
  EXPECT_EQ(HitNames({0, -250}), Names{});
}

TEST_F(RaycastTest, QueriesByPointer) {
  EventSystem* events = EventSystem::Get();
  EXPECT_EQ(events->ObjectAt(ScreenAt({0, 0})), b->gameObject());
  EXPECT_EQ(events->ObjectAt(ScreenAt({500, 300})), nullptr);
  // Labels are hit by their rectangle, fonts or not.
  GameObject* label = test::MakeRect(root, "label", {-500, 300}, {100, 40})->gameObject();
  label->AddComponent<Text>()->text = "Gold";
  EXPECT_EQ(events->ObjectAt(ScreenAt({-480, 310})), label);
}

}  // namespace
}  // namespace dm
