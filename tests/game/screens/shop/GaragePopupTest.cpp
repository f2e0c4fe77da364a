// The garage: the bus in use on opening, choosing a locked bus, buying and using it, a
// purchase it cannot afford, the turntable's spin, and closing.
#include <cmath>
#include <string>

#include "engine/core/Layers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/screens/shop/GaragePopup.h"
#include "game/screens/shop/ShopTestSupport.h"

namespace dm::game {
namespace {

class GarageTest : public testing::ShopTest {
 protected:
  // Stores the popup that the other helpers read, so it has to be called before any of them.
  GaragePopup* Open(const Options& options = {}) {
    garage = UIManager::Instance()->Show<GaragePopup>(options);
    EXPECT_NE(garage, nullptr);
    return garage;
  }
  // Returns null for a missing panel or an index past the last tile. The helpers below use the
  // result unchecked, so they need a valid bus number.
  Transform* Tile(int bus) const {
    Transform* panel = garage->transform()->FindDeep("TogglePanel");
    return panel != nullptr && bus < panel->childCount() ? panel->GetChild(bus) : nullptr;
  }
  // Sets the toggle directly instead of pressing it, which still runs the popup's handler for a
  // changed choice.
  void Choose(int bus) { Tile(bus)->gameObject()->GetComponent<Toggle>()->SetIsOn(true); }
  bool MarkShown(int bus, int child) const { return Tile(bus)->GetChild(child)->gameObject()->activeSelf(); }
  Image* Icon(int bus) const { return Tile(bus)->Find("imgCar")->gameObject()->GetComponent<Image>(); }
  std::string ModelName() const {
    GameObject* model = garage->carModel();
    return model != nullptr ? model->name() : "<none>";
  }
  // The turntable's turn about its vertical axis in degrees, 0 to 360.
  float Yaw() const {
    // The forward axis is turned by the table's rotation and its angle taken from x and z;
    // 57.29578 turns radians into degrees. A forward of (-1, 0, 0) gives -90, which becomes 270.
    const glm::vec3 forward = garage->turntable()->localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float deg = std::atan2(forward.x, forward.z) * 57.29578f;
    return deg < 0.0f ? deg + 360.0f : deg;
  }

  GaragePopup* garage = nullptr;
};

TEST_F(GarageTest, OpeningShowsTheBusInUseOnTheTurntableWithLocksOnTheBusesNotOwned) {
  Open();
  ASSERT_EQ(garage->transform()->FindDeep("TogglePanel")->childCount(), 16);
  EXPECT_EQ(garage->toggleIndex(), 0);
  EXPECT_TRUE(Tile(0)->gameObject()->GetComponent<Toggle>()->isOn());
  for (int bus = 0; bus < 16; ++bus) {
    SCOPED_TRACE(bus);
    EXPECT_EQ(MarkShown(bus, GaragePopup::kInUseChild), bus == 0);
    EXPECT_EQ(MarkShown(bus, GaragePopup::kLockChild), bus != 0);
    EXPECT_EQ(Icon(bus)->greyscale(), bus != 0);
    EXPECT_EQ(Tile(bus)->GetChild(GaragePopup::kIconChild)->gameObject()->name(), "imgCar");
    ASSERT_NE(Icon(bus)->sprite(), nullptr) << "icon " << bus + 1 << " is missing";
  }
  EXPECT_TRUE(Active(garage, "imgInUse"));
  EXPECT_FALSE(Active(garage, "btnBuy"));
  EXPECT_FALSE(Active(garage, "btnUse"));
  // This is the lock directly under imgPopup, which follows the chosen bus, unlike the lock marks
  // on the tiles.
  EXPECT_FALSE(garage->transform()->FindDeep("imgPopup")->Find("imgLock")->gameObject()->activeSelf());
  EXPECT_EQ(TextOf(garage, "lblGold"), std::to_string(Main()->GetUserGold()));

  GameObject* model = garage->carModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->name(), "Bus_01");
  // A layer belongs to a single object and is not passed down, so the children are checked as well
  // as the model.
  const int ui = Layers::NameToLayer("UI");
  EXPECT_EQ(model->layer(), ui);
  for (Transform* child : model->transform()->children()) EXPECT_EQ(child->gameObject()->layer(), ui);
}

TEST_F(GarageTest, ChoosingALockedBusShowsItsModelTheLockAndItsPrice) {
  Open();
  // Called after opening so that an earlier sound cannot satisfy the check that follows the
  // choice.
  Silence();
  Choose(1);
  EXPECT_EQ(garage->toggleIndex(), 1);
  EXPECT_TRUE(Playing("Sounds/SFX/Sn5"));
  // Bus numbers count from 0 and model names from 1, so bus 1 is Bus_02. A single child on the
  // turntable shows that the previous model was taken off.
  EXPECT_EQ(ModelName(), "Bus_02");
  EXPECT_EQ(garage->turntable()->childCount(), 1);
  EXPECT_TRUE(Active(garage, "btnBuy"));
  EXPECT_EQ(TextOf(garage, "lblBuy"), "1000");
  EXPECT_FALSE(Active(garage, "btnUse"));
  EXPECT_FALSE(Active(garage, "imgInUse"));
  EXPECT_TRUE(garage->transform()->FindDeep("imgPopup")->Find("imgLock")->gameObject()->activeSelf());
  // The mark of the bus in use stays where it was.
  EXPECT_TRUE(MarkShown(0, GaragePopup::kInUseChild));

  Choose(15);
  EXPECT_EQ(ModelName(), "Bus_16");
  EXPECT_EQ(TextOf(garage, "lblBuy"), std::to_string(MetaInfo::playerCarPriceList[15]));
  EXPECT_EQ(garage->turntable()->childCount(), 1);
}

TEST_F(GarageTest, BuyingABusUnlocksItWithoutUsingItAndUsingItMovesTheMark) {
  // Exactly the price of bus 1, so the purchase must succeed at the limit and leave 0.
  SetGold(1000);
  Open();
  Choose(1);
  Silence();
  Press(garage, "btnBuy");
  EXPECT_EQ(Main()->GetUserGold(), 0);
  EXPECT_TRUE(Main()->GetHaveACar(1));
  EXPECT_EQ(Main()->GetCarIndex(), 0);
  EXPECT_TRUE(Playing("Sounds/SFX/Sn10"));
  EXPECT_FALSE(MarkShown(1, GaragePopup::kLockChild));
  EXPECT_FALSE(Icon(1)->greyscale());
  EXPECT_FALSE(Active(garage, "btnBuy"));
  EXPECT_TRUE(Active(garage, "btnUse"));
  EXPECT_FALSE(Active(garage, "imgInUse"));
  EXPECT_EQ(TextOf(garage, "lblGold"), "0");
  // Reads the stored data back, which shows that the purchase was saved and not only changed in
  // memory. The size is asserted first because indexing a shorter list would be undefined.
  UserInfo saved = Saved();
  EXPECT_EQ(saved.gold, 0);
  ASSERT_GT(saved.carList.size(), 1u);
  EXPECT_TRUE(saved.carList[1]);

  Silence();
  Press(garage, "btnUse");
  EXPECT_EQ(Main()->GetCarIndex(), 1);
  EXPECT_TRUE(Playing("Sounds/SFX/Sn12"));
  EXPECT_TRUE(MarkShown(1, GaragePopup::kInUseChild));
  EXPECT_FALSE(MarkShown(0, GaragePopup::kInUseChild));
  EXPECT_TRUE(Active(garage, "imgInUse"));
  EXPECT_FALSE(Active(garage, "btnUse"));
  EXPECT_EQ(Saved().carIndex, 1);

  // Opened again, the garage starts on the bus now in use.
  UIManager::Instance()->Hide("GaragePopup", false);
  Open();
  EXPECT_EQ(garage->toggleIndex(), 1);
  EXPECT_EQ(ModelName(), "Bus_02");
}

TEST_F(GarageTest, ABusItCannotAffordLeavesEverythingAndMovesThePlayerToTheShop) {
  ViewBase* lobby = UIManager::Instance()->Show("MainView");
  ASSERT_NE(lobby, nullptr);
  // One gold short of the price of 1000.
  SetGold(999);
  int exits = 0;
  Options options;
  options.Set("exit", LambdaFunc([&] { ++exits; }));
  Open(options);
  Choose(1);
  Press(garage, "btnBuy");
  EXPECT_EQ(Main()->GetUserGold(), 999);
  EXPECT_FALSE(Main()->GetHaveACar(1));
  EXPECT_TRUE(UIManager::Instance()->IsTopView("ShopPopup"));
  EXPECT_EQ(UIManager::Instance()->GetView("GaragePopup"), nullptr);
  // Going to the shop closes the garage without running its exit callback, which is kept for a
  // real close.
  EXPECT_EQ(exits, 0);
  // Leaving the shop goes back to the lobby, whose counters are brought up to date.
  Main()->AddGold(300);
  BackKey();
  EXPECT_EQ(UIManager::Instance()->GetView("ShopPopup"), nullptr);
  EXPECT_TRUE(UIManager::Instance()->IsTopView("MainView"));
  // The 999 that were kept plus the 300 added while the shop was open.
  EXPECT_EQ(TextOf(lobby, "lblGold"), "1299");
  EXPECT_EQ(exits, 0);
}

TEST_F(GarageTest, TheTurntableTurnsHalfARoundEveryFourSecondsWhileTimeStandsStill) {
  // With the time scale at 0 the table can turn only if its spin runs on real time.
  Time::SetTimeScale(0.0f);
  Open();
  // Half a round in four seconds is 45 degrees a second: 90 after two seconds and 270 after six.
  // The tolerance of 2 degrees absorbs the rounding to whole frames.
  Run(2.0f);
  EXPECT_NEAR(Yaw(), 90.0f, 2.0f);
  Run(4.0f);  // past the first loop: the spin goes on the same way
  EXPECT_NEAR(Yaw(), 270.0f, 2.0f);
  // Opening the garage again keeps one steady spin.
  UIManager::Instance()->Hide("GaragePopup", false);
  Open();
  const float before = Yaw();
  Run(1.0f);
  // Adding 360 before the remainder keeps the difference positive when the angle wraps: from 340
  // to 25 it gives 45. A second spin added on reopening would show up as a larger turn.
  EXPECT_NEAR(std::fmod(Yaw() - before + 360.0f, 360.0f), 45.0f, 2.0f);
}

TEST_F(GarageTest, CloseButtonAndBackKeyCloseTheGarageAndRunTheExitCallback) {
  // Both ways of closing must behave alike: one exit call, the popup gone and the closing sound
  // played.
  for (const bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "close button");
    int exits = 0;
    Options options;
    options.Set("exit", LambdaFunc([&] { ++exits; }));
    Open(options);
    Silence();
    if (backKey) {
      BackKey();
    } else {
      Press(garage, "btnClose");
    }
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(UIManager::Instance()->GetView("GaragePopup"), nullptr);
    EXPECT_TRUE(Playing("Sounds/SFX/Sn6"));
  }
}

TEST_F(GarageTest, ChoicesAreIgnoredWhileTheGarageIsLocked) {
  SetGold(5000);
  Open();
  // The lock is set after opening, so bus 0 is already on the table and has to stay there. Both
  // the choice and the purchase are tried, since each has to respect the lock.
  garage->SetLockButton(true);
  Choose(2);
  Press(garage, "btnBuy");
  EXPECT_EQ(ModelName(), "Bus_01");
  EXPECT_EQ(Main()->GetUserGold(), 5000);
  EXPECT_FALSE(Main()->GetHaveACar(2));
}

}  // namespace
}  // namespace dm::game
