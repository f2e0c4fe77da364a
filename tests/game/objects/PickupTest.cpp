// Pickups with the in-game view: a life waits for a crash to undo, a coin is paid once and
// plays its catch, a star is taken and gone.
#include <filesystem>
#include <fstream>

#include "game/objects/Animator.h"
#include "game/objects/ItemObject.h"
#include "game/objects/ObjectTestSupport.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameTypes.h"
#include "game/stage/GameView.h"
#include "game/ui/UIManager.h"

namespace dm::game::testing {
namespace {

class PickupTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    ComponentRegistry::Register<GameView>();
    // A bare in-game view, used when the game's own template is not there.
    const std::filesystem::path file = dataDir_ / "assets" / "UI/View/GameView.prefab";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"name":"GameView","components":[{"type":"GameView"}]})";
    Resources::AddRoot((dataDir_ / "assets").string());
    Resources::Refresh();
    Options options;
    options.Set("gameMode", GameMode::GM_STAGE).Set("stageNumber", 5);
    view_ = dynamic_cast<GameView*>(UIManager::Instance()->Show("GameView", options));
    ASSERT_NE(view_, nullptr);
    ASSERT_EQ(view_->gameObject()->name(), "GameView");
  }

  ItemObject* PlaceItem(const char* name, const glm::vec3& at) {
    GameObject* item = Place(std::string("Prefabs/InGame/Object/") + name, at);
    return item != nullptr ? item->GetComponent<ItemObject>() : nullptr;
  }

  GameView* view_ = nullptr;
};

TEST_F(PickupTest, LifeIsRefusedWithoutCrashesAndTakenOnceTheBusOnItHasCrashed) {
  ItemObject* life = PlaceItem("Item_Life", {0.0f, 0.0f, 0.0f});
  ASSERT_NE(life, nullptr);
  EXPECT_EQ(life->type, ItemObject::ItemType::life);
  Ref<GameObject> lifeObject(life->gameObject());
  MakeBus({0.0f, 0.0f, 0.0f});
  Run(0.5f);
  EXPECT_TRUE(lifeObject);
  EXPECT_FALSE(life->isDestroy);
  EXPECT_EQ(view_->GetCrashCount(), 0);

  view_->AddCrashCount(glm::vec3(0.0f));
  ASSERT_EQ(view_->GetCrashCount(), 1);
  rt_.Tick(kStep);  // the next physics step takes it, with its effects
  EXPECT_FALSE(lifeObject);
  EXPECT_EQ(view_->GetCrashCount(), 0);
  EXPECT_NE(GameObject::Find("Particle_Item_Life_Add"), nullptr);
  EXPECT_NE(GameObject::Find("Particle_Item_Star_Add2"), nullptr);
}

TEST_F(PickupTest, CoinIsPaidOncePlaysItsCatchAndLeavesItsObjectInert) {
  ItemObject* coin = PlaceItem("Item_Coin", {0.0f, 0.0f, 0.0f});
  ASSERT_NE(coin, nullptr);
  coin->itemIndex = 3;
  Ref<GameObject> model(coin->transform()->GetChild(0)->gameObject());
  const int gold = MainManager::Instance()->GetUserGold();
  GameObject* bus = MakeBus({0.0f, 0.0f, 0.0f});
  rt_.Tick(kStep);
  rt_.Tick(kStep);
  EXPECT_TRUE(coin->isDestroy);
  EXPECT_EQ(model->GetComponent<Animator>()->currentState(), "Catch");
  EXPECT_EQ(MainManager::Instance()->GetUserGold(), gold + MetaInfo::stageCoin);
  EXPECT_FALSE(MainManager::Instance()->GetStageCoinIsRemain(5, 3));

  Run(1.0f);  // the catch has played out and removed the model
  EXPECT_FALSE(model);
  EXPECT_FALSE(coin->IsDestroyed());
  // Driving over the remains again pays nothing.
  Teleport(bus, {0.0f, 0.0f, 40.0f});
  Run(0.2f);
  Teleport(bus, {0.0f, 0.0f, 0.0f});
  Run(0.2f);
  EXPECT_EQ(MainManager::Instance()->GetUserGold(), gold + MetaInfo::stageCoin);
}

TEST_F(PickupTest, StarIsTakenAtOnceWithItsEffect) {
  ItemObject* star = PlaceItem("Item_Star", {0.0f, 0.0f, 0.0f});
  ASSERT_NE(star, nullptr);
  Ref<GameObject> starObject(star->gameObject());
  MakeBus({0.0f, 0.0f, 0.0f});
  rt_.Tick(kStep);
  rt_.Tick(kStep);
  EXPECT_FALSE(starObject);
  EXPECT_NE(GameObject::Find("Particle_Item_Star_Add"), nullptr);
}

TEST_F(PickupTest, TrafficBusesDoNotTakePickups) {
  // A sensor bus wears one of the player's bus models; it still is traffic.
  ItemObject* star = PlaceItem("Item_Star", {0.0f, 0.0f, 0.0f});
  GameObject* car = Place("Prefabs/InGame/Object/PatrolCar2Bus", {0.0f, 0.0f, -1.0f});
  Run(0.5f);
  EXPECT_FALSE(star->isDestroy);
  ASSERT_EQ(car->transform()->childCount(), 3);
  EXPECT_EQ(car->transform()->GetChild(2)->gameObject()->layer(), Layers::NameToLayer("Traffic"));
}

}  // namespace
}  // namespace dm::game::testing
