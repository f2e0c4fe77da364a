// The stage list: which page it opens on, the looks of the stage buttons from the saved
// progress, the fling, drift and settling figures, and the layout values of a list.
#include <cmath>
#include <string>
#include <vector>

#include "engine/resources/Prefab.h"
#include "engine/ui/PointerEventData.h"
#include "game/screens/lobby/LobbyTestSupport.h"

namespace dm::game {
namespace {

using testing::LobbyTest;

// A release after one drag step of `step` list units (the lobby's list runs reversed, so a
// finger moving left by `step` pushes the pages on by `step`).
void Fling(ScrollList* list, float step) {
  PointerEventData data;
  list->OnPointerDown(&data);
  data.delta = {-step, 0.0f};
  list->OnDrag(&data);
  list->OnPointerUp(&data);
}

TEST_F(LobbyTest, TheListOpensOnThePageOfTheNextStageToPlay) {
  struct Case {
    int cleared;
    int page;  // centre page once settled
  };
  for (const Case c : {Case{0, 0}, Case{19, 0}, Case{20, 1}, Case{399, 19}, Case{400, 19}}) {
    SCOPED_TRACE(c.cleared);
    UIManager::Instance()->Cleanse();
    SetCleared(c.cleared);
    ShowLobby();
    ScrollList* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->indexCount(), 20);
    // (With every stage cleared the first settling step has already begun.)
    if (c.cleared < 400) {
      EXPECT_FLOAT_EQ(list->scrollPoint(), list->itemLength() * static_cast<float>(c.cleared / 20));
    }
    Frames(40);  // all stages cleared: past the last page, the list settles back onto it
    EXPECT_EQ(list->CenterIndex(), c.page);
    EXPECT_NEAR(list->scrollPoint(), list->itemLength() * static_cast<float>(c.page), 1.0f);
    ASSERT_NE(Page(c.page), nullptr);
    EXPECT_EQ(TextNamed("lblPage")->text, std::to_string(c.page + 1) + " / 20");
  }
}

TEST_F(LobbyTest, StageButtonsShowLockedNextAndClearedLooksFromTheSavedStars) {
  // Stages 1 to 4 cleared with 1, 2, 3 and a broken 0 stars; stage 5 is next.
  SetCleared({1, 2, 3, 0});
  ShowLobby();
  ScrollItem* page = Page(0);
  ASSERT_NE(page, nullptr);
  struct Look {
    int slot;
    const char* sprite;
    Color label;
    bool interactable;
  };
  for (const Look l : {Look{0, "stage_clear0", ScrollItem::kClearColor, true},
                       Look{1, "stage_clear1", ScrollItem::kClearColor, true},
                       Look{2, "stage_clear2", ScrollItem::kClearColor, true},
                       Look{3, "stage_clear0", ScrollItem::kClearColor, true},
                       Look{4, "stage_unlock", ScrollItem::kUnlockColor, true},
                       Look{5, "stage_lock", ScrollItem::kLockColor, false},
                       Look{19, "stage_lock", ScrollItem::kLockColor, false}}) {
    SCOPED_TRACE(l.slot);
    Transform* button = StageButton(page, l.slot);
    EXPECT_EQ(SpriteName(button), l.sprite);
    EXPECT_EQ(Label(button)->text, std::to_string(l.slot + 1));
    EXPECT_EQ(Label(button)->color, l.label);
    EXPECT_EQ(button->gameObject()->GetComponent<Button>()->interactable(), l.interactable);
  }

  // With the stage-open switch the locked look stays but the buttons can be pressed.
  MetaInfo::debugStageOpen = true;
  page->SetData(0);
  EXPECT_EQ(SpriteName(StageButton(page, 5)), "stage_lock");
  EXPECT_TRUE(StageButton(page, 5)->gameObject()->GetComponent<Button>()->interactable());
}

TEST_F(LobbyTest, TheLastPageIsFullAndARebuildShowsNewProgress) {
  SetCleared(399);
  ShowLobby();
  ScrollItem* last = Page(19);
  ASSERT_NE(last, nullptr);
  for (int slot = 0; slot < MetaInfo::scrollItemCount; ++slot) {
    EXPECT_TRUE(StageButton(last, slot)->gameObject()->activeSelf()) << slot;
  }
  EXPECT_EQ(Label(StageButton(last, 19))->text, "400");
  EXPECT_EQ(SpriteName(StageButton(last, 19)), "stage_unlock");

  // A saved game with every stage cleared arrives: the pages are made anew.
  SetCleared(400);
  UIManager::Instance()->GetView<MainView>()->Refresh_ItemList();
  EXPECT_EQ(List()->poolSize(), 0u);
  ASSERT_NE(Page(19), nullptr);
  EXPECT_NE(Page(19), last);
  EXPECT_EQ(SpriteName(StageButton(Page(19), 19)), "stage_clear2");
}

TEST_F(LobbyTest, AFlingDecaysThenSlowsThenStopsAndTheListSettlesHalvingTheDistance) {
  ShowLobby();
  ScrollList* list = List();
  ASSERT_NE(list, nullptr);
  Fling(list, 150.0f);
  EXPECT_FLOAT_EQ(list->scrollPoint(), 150.0f);

  // A fling keeps 95 % per frame until it is 100 or less: 8 frames from 150.
  float expected = 150.0f;
  for (int frame = 1; frame <= 8; ++frame) {
    Frames(1);
    expected *= 0.95f;
    ASSERT_NEAR(list->deltaPoint(), expected, 1e-3f) << frame;
  }
  EXPECT_LE(list->deltaPoint(), 100.0f);
  EXPECT_GT(list->deltaPoint(), 99.0f);

  // Then 100 px/s are lost each second (2 px in a 0.02 s frame) until it is 10 or less.
  int slowFrames = 0;
  float last = list->deltaPoint();
  while (list->deltaPoint() > 10.0f && slowFrames < 100) {
    Frames(1);
    ++slowFrames;
    EXPECT_NEAR(last - list->deltaPoint(), 2.0f, 1e-3f);
    last = list->deltaPoint();
  }
  EXPECT_EQ(slowFrames, 45);  // 99.48 -> 9.48
  const float stoppedAt = list->scrollPoint();
  const int target = static_cast<int>(std::nearbyint(stoppedAt / list->itemLength()));

  // The next frame stops it; from then on each frame halves the way to the nearest page.
  Frames(1);
  EXPECT_EQ(list->deltaPoint(), 0.0f);
  float distance = target * list->itemLength() - stoppedAt;
  EXPECT_NEAR(target * list->itemLength() - list->scrollPoint(), distance / 2.0f, 1e-2f);
  int settleFrames = 0;
  while (std::fabs(target * list->itemLength() - list->scrollPoint()) > 1.0f && settleFrames < 50) {
    distance = target * list->itemLength() - list->scrollPoint();
    Frames(1);
    ++settleFrames;
    EXPECT_NEAR(target * list->itemLength() - list->scrollPoint(), distance / 2.0f, 1e-2f);
  }
  const float settled = list->scrollPoint();
  Frames(5);
  EXPECT_EQ(list->scrollPoint(), settled);  // within a pixel it stays
  EXPECT_EQ(list->CenterIndex(), target);
  EXPECT_NE(Page(target), nullptr);
  // Pages that left the list were recycled, not piled up.
  EXPECT_GE(list->poolSize(), 1u);
  EXPECT_LE(list->transform()->childCount(), 5);
}

TEST_F(LobbyTest, AFlingPastTheLastPageBrakesAtOnceAndSettlesBackOnIt) {
  SetCleared(380);  // opens on the last page
  ShowLobby();
  ScrollList* list = List();
  const float lastPage = 19 * list->itemLength();
  ASSERT_FLOAT_EQ(list->scrollPoint(), lastPage);
  Fling(list, 600.0f);  // the centre is now past the end
  Frames(1);
  EXPECT_NEAR(list->deltaPoint(), 30.0f, 1e-3f);
  Frames(200);
  EXPECT_NEAR(list->scrollPoint(), lastPage, 1.0f);
  EXPECT_EQ(list->CenterIndex(), 19);

  // A drag before the first page comes back to page 0 the same way.
  list->SetScrollPoint(0.0f);
  Fling(list, -600.0f);
  Frames(1);
  EXPECT_NEAR(list->deltaPoint(), -30.0f, 1e-3f);
  Frames(200);
  EXPECT_NEAR(list->scrollPoint(), 0.0f, 1.0f);
}

TEST_F(LobbyTest, APointerHeldDownStopsTheDriftAndOnlyOverlappingPagesExist) {
  ShowLobby();
  ScrollList* list = List();
  Fling(list, 150.0f);
  Frames(2);
  ASSERT_NE(list->deltaPoint(), 0.0f);
  const glm::vec2 somewhere{100.0f, 100.0f};
  Input::InjectPointerDown(7, somewhere);
  Frames(1);
  EXPECT_EQ(list->deltaPoint(), 0.0f);
  EXPECT_TRUE(list->isClick());
  const float held = list->scrollPoint();
  Frames(5);
  EXPECT_EQ(list->scrollPoint(), held);
  Input::InjectPointerUp(7, somewhere);
  Frames(60);

  // Settled on a page: only that page and the edges of its neighbours overlap the list.
  const int centre = list->CenterIndex();
  for (ScrollItem* page : list->ActivePages()) EXPECT_LE(std::abs(page->GetIndex() - centre), 1);
}

// A bare list from a small template: a 300 x 200 list with one 100 x 50 page.
class ScrollListLayoutTest : public LobbyTest {
 protected:
  ScrollList* MakeList(const std::string& flags, bool withPage, float pageWidth = 100) {
    const std::string page = R"({"name":"page","components":[{"type":"RectTransform","sizeDelta":[)" +
                             std::to_string(pageWidth) + R"(,50]},{"type":"ScrollItem"}]})";
    const std::string name = "UI/TestList" + std::to_string(++made_);
    WriteAsset(name + ".prefab",
               R"({"name":"ScrollList","components":[{"type":"RectTransform","sizeDelta":[300,200]},)"
               R"({"type":"ScrollList",)" + flags + R"(}],"children":[)" + (withPage ? page : "") + "]}");
    Resources::Refresh();
    GameObject* root = InstantiatePrefab(name, UIManager::Instance()->uiRootTransform());
    Frames(1);
    return root != nullptr ? root->GetComponent<ScrollList>() : nullptr;
  }
  int made_ = 0;
};

TEST_F(ScrollListLayoutTest, BothOrNeitherDirectionPagesHorizontally) {
  struct Case {
    const char* flags;
    bool vertical;
    float listLength;
    float itemLength;
  };
  for (const Case c : {Case{R"("horizontal":true,"vertical":true)", false, 300, 100},
                       Case{R"("horizontal":false,"vertical":false)", false, 300, 100},
                       Case{R"("horizontal":false,"vertical":true)", true, 200, 50}}) {
    SCOPED_TRACE(c.flags);
    ScrollList* list = MakeList(c.flags, true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->vertical(), c.vertical);
    EXPECT_NE(list->horizontal(), c.vertical);
    EXPECT_FLOAT_EQ(list->listLength(), c.listLength);
    EXPECT_FLOAT_EQ(list->itemLength(), c.itemLength);
    EXPECT_FALSE(list->templateItem()->gameObject()->activeSelf());  // the template itself stays hidden
    EXPECT_FALSE(list->ActivePages().empty());
    DestroyImmediate(list->gameObject());
  }
}

TEST_F(ScrollListLayoutTest, AListWithoutATemplateOrWithAZeroLengthPageShowsNothing) {
  ScrollList* bare = MakeList(R"("horizontal":true)", false);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->templateItem(), nullptr);
  EXPECT_EQ(bare->transform()->childCount(), 0);
  Frames(5);  // no drift or settling without pages
  EXPECT_EQ(bare->transform()->childCount(), 0);

  ScrollList* flat = MakeList(R"("horizontal":true)", true, 0);
  ASSERT_NE(flat, nullptr);
  Frames(5);
  EXPECT_TRUE(flat->ActivePages().empty());
}

}  // namespace
}  // namespace dm::game
