// The shop: its offers as the tuning table sets them, purchases and refusals, the counters
// it shows, and closing it with the button or the back key.
#include <string>

#include "game/stage/MetaInfo.h"
#include "game/ui/TextManager.h"
#include "game/ui/screens/shop/ShopPopup.h"
#include "game/screens/shop/ShopTestSupport.h"

namespace dm::game {
namespace {

using testing::ShopTest;

// The position in this array is the index into MetaInfo::ItemList, so the order of the names has
// to match the order of the offers in the table.
const char* const kOffers[] = {"btnItem1", "btnItem2", "btnItem3"};

TEST_F(ShopTest, EachOfferButtonShowsTheCountAndPriceItSells) {
  auto* shop = UIManager::Instance()->Show<ShopPopup>();
  ASSERT_NE(shop, nullptr);
  // Stops the test before the loop indexes the table: a shorter list would be read past its end,
  // and a longer one would hold offers without a button here.
  ASSERT_EQ(MetaInfo::ItemList.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    Transform* button = Widget(shop, kOffers[k]);
    ASSERT_NE(button, nullptr);
    // y is the number of shields in the pack and z its price. Both are floats in the table but
    // appear as whole numbers, hence the casts.
    const glm::vec3 offer = MetaInfo::ItemList[static_cast<size_t>(k)];
    EXPECT_EQ(button->FindDeep("lblCount")->gameObject()->GetComponent<Text>()->text,
              "x" + std::to_string(static_cast<int>(offer.y)));
    EXPECT_EQ(button->FindDeep("lblPrice")->gameObject()->GetComponent<Text>()->text,
              std::to_string(static_cast<int>(offer.z)));
  }
}

TEST_F(ShopTest, OpeningShowsGoldShieldsHeldAndTheShieldDescription) {
  SetGold(750);
  // AddItem takes a difference, not a total. With 5 shields held this adds -3, so the test starts
  // from 2 whatever the record held before.
  Main()->AddItem(0, 2 - Main()->GetItem(0));
  auto* shop = UIManager::Instance()->Show<ShopPopup>();
  EXPECT_EQ(TextOf(shop, "lblGold"), "750");
  EXPECT_EQ(TextOf(shop, "lblItem"), "2");
  EXPECT_TRUE(Active(shop, "ItemPanel"));
  TextManager* texts = TextManager::Instance();
  const std::string expected = texts->GetText(TextList::ITEM_INFO) + "\n" + texts->GetText(TextList::ITEM_INFO2);
  // If the text were missing, both sides of the next comparison could be equally blank and still
  // match.
  EXPECT_FALSE(texts->GetText(TextList::ITEM_INFO).empty());
  EXPECT_EQ(TextOf(shop, "lblItemText"), expected);
}

TEST_F(ShopTest, BuyingAPackTakesItsPriceAddsItsShieldsAndSavesBoth) {
  // The second pack costs 600 and holds 4 shields, so 700 gold leaves 100.
  SetGold(700);
  const int before = Main()->GetItem(0);
  auto* shop = UIManager::Instance()->Show<ShopPopup>();
  Press(shop, "btnItem2");
  EXPECT_EQ(Main()->GetUserGold(), 100);
  EXPECT_EQ(Main()->GetItem(0), before + 4);
  EXPECT_EQ(TextOf(shop, "lblGold"), "100");
  EXPECT_EQ(TextOf(shop, "lblItem"), std::to_string(before + 4));
  EXPECT_TRUE(Playing("Sounds/SFX/Sn5"));
  // Read back from disk, so a purchase that changed only the record in memory would fail here.
  const UserInfo saved = Saved();
  EXPECT_EQ(saved.gold, 100);
  ASSERT_FALSE(saved.itemList.empty());
  EXPECT_EQ(saved.itemList[0], before + 4);
  EXPECT_TRUE(UIManager::Instance()->IsTopView("ShopPopup"));
}

// With exactly 200 gold only the first pack is affordable, and it leaves nothing.
TEST_F(ShopTest, APriceEqualToTheGoldIsAffordableAndDearerPacksAreRefused) {
  struct Case {
    const char* button;
    int goldAfter;
    int itemsAdded;
  };
  // The order matters, since gold carries over from case to case. Both dearer packs are refused
  // while 200 gold is held, then the first pack spends it all, and the same button is refused at
  // 0.
  const Case cases[] = {{"btnItem2", 200, 0}, {"btnItem3", 200, 0}, {"btnItem1", 0, 1}, {"btnItem1", 0, 0}};
  SetGold(200);
  auto* shop = UIManager::Instance()->Show<ShopPopup>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Read afresh before each press, so itemsAdded is the change from that press alone.
    const int items = Main()->GetItem(0);
    Press(shop, c.button);
    EXPECT_EQ(Main()->GetUserGold(), c.goldAfter);
    EXPECT_EQ(Main()->GetItem(0), items + c.itemsAdded);
    EXPECT_EQ(TextOf(shop, "lblGold"), std::to_string(c.goldAfter));
    EXPECT_TRUE(UIManager::Instance()->IsTopView("ShopPopup"));
  }
  EXPECT_EQ(Saved().gold, 0);
}

TEST_F(ShopTest, OffersAreIgnoredWhileTheShopIsLockedOrNotOnTop) {
  // Far more than the first pack's 200, so a refusal below can't come from lack of gold.
  SetGold(5000);
  auto* shop = UIManager::Instance()->Show<ShopPopup>();
  shop->SetLockButton(true);
  Press(shop, "btnItem1");
  EXPECT_EQ(Main()->GetUserGold(), 5000);
  // Unlocked again before the garage opens, which leaves being covered as the one reason for the
  // next presses to be ignored.
  shop->SetLockButton(false);
  UIManager::Instance()->Show("GaragePopup");
  Press(shop, "btnItem1");
  Press(shop, "btnClose");
  EXPECT_EQ(Main()->GetUserGold(), 5000);
  EXPECT_NE(UIManager::Instance()->GetView("ShopPopup"), nullptr);
}

// The close button runs the opener's callback before it closes; the back key closes first.
TEST_F(ShopTest, CloseButtonAndBackKeyCloseTheShopAndRunTheExitCallback) {
  for (const bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "close button");
    int exits = 0;
    bool shopOnTopDuringExit = false;
    Options options;
    options.Set("exit", LambdaFunc([&] {
                  ++exits;
                  shopOnTopDuringExit = UIManager::Instance()->IsTopView("ShopPopup");
                }));
    auto* shop = UIManager::Instance()->Show<ShopPopup>(options);
    ASSERT_NE(shop, nullptr);
    // Stops whatever is still sounding from the opening or the previous pass, so that Sn6 below
    // must come from this closing.
    Silence();
    if (backKey) {
      BackKey();
    } else {
      Press(shop, "btnClose");
    }
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(shopOnTopDuringExit, !backKey);
    EXPECT_EQ(UIManager::Instance()->GetView("ShopPopup"), nullptr);
    EXPECT_TRUE(Playing("Sounds/SFX/Sn6"));
    // Kept for the next opening.
    EXPECT_EQ(UIManager::Instance()->Show<ShopPopup>(), shop);
    // Closes the shop again so that the next pass opens it afresh with its own callback.
    UIManager::Instance()->Hide("ShopPopup", false);
  }
}

}  // namespace
}  // namespace dm::game
