#pragma once
// A game scene with only what the stage builder needs: "GameRoot", "UIRoot" carrying the
// builder, and plain templates in a scratch asset folder. Each bus model template carries a
// marker child named "Model_<bus>" so tests can tell which model a parked bus got.
#include <string>

#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "game/stage/GameScene.h"
#include "game/stage/MetaInfo.h"
#include "game/stage/StageMap.h"
#include "game/support/GameTestFixture.h"

namespace dm::game::testing {

inline GSE_SubClass MapEntry(const std::string& name, float x = 0.0f, float z = 0.0f) {
  GSE_SubClass entry;
  entry.Name = name;
  entry.Transform = {ToMapInt(x), 0, ToMapInt(z), 0, 0, 0, 10, 10, 10};
  return entry;
}

class GameSceneTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    app::SetUp(rt_, {});
    // Only the scratch templates: the builder's behaviour must not depend on content.
    Resources::ClearRoots();
    for (const char* name : {"Ground", "Wall"}) WriteTemplate("Plane", name);
    WriteTemplate("Player", "PlayerCar");
    for (const char* name : {"ArrowMObject", "ParkingArea", "Crossing"}) WriteTemplate("MissionObject", name);
    for (const char* name : {"deco_2", "deco_3", "deco_a", "deco_b", "deco_c", "deco_gate", "deco_highway",
                             "deco_side2", "deco_corner", "Terrain"}) {
      WriteTemplate("Deco", name);
    }
    WriteTemplate("Object", "Cone");
    WriteAsset("Prefabs/InGame/Object/Item_Coin.prefab",
               R"({"name":"Item_Coin","components":[{"type":"ItemObject","itemType":0,"itemIndex":7}]})");
    WriteAsset("Prefabs/InGame/Object/Item_Life.prefab",
               R"({"name":"Item_Life","components":[{"type":"ItemObject","itemType":1}]})");
    for (const std::string& bus : MetaInfo::playerCarList) {
      WriteAsset("Prefabs/InGame/Object/" + bus + ".prefab",
                 R"({"name":")" + bus + R"(","children":[{"name":"Model_)" + bus + R"("}]})");
    }
    Resources::AddRoot(AssetRoot());
    Resources::Refresh();

    root_ = GameObject::Create("GameRoot");
    scene_ = GameObject::Create("UIRoot")->AddComponent<GameScene>();
  }

  std::string AssetRoot() const { return (dataDir_ / "assets").string(); }
  void WriteAsset(const std::string& rel, const std::string& text) const {
    const std::filesystem::path file = dataDir_ / "assets" / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  void WriteTemplate(const std::string& folder, const std::string& name) const {
    WriteAsset("Prefabs/InGame/" + folder + "/" + name + ".prefab", R"({"name":")" + name + R"("})");
  }
  void WriteMap(GameMode gm, int number, const GSE_MainClass& map) {
    WriteAsset(StageMapPath(gm, number) + ".json", StageMapToJson(map));
    Resources::Refresh();
  }

  // Starts the build; it runs at once up to its first pause.
  void StartBuild(GameMode gm, int number) { scene_->StartCoroutine(scene_->SetStage(gm, number)); }
  // Builds the map to the end; returns the frames it took.
  int Build(GameMode gm, int number, float frameSeconds = 1.0f / 60.0f) {
    StartBuild(gm, number);
    int frames = 0;
    while (!scene_->buildStats().finished && frames < 1000) {
      rt_.Tick(frameSeconds);
      ++frames;
    }
    return frames;
  }

  Transform* Group(const char* name) const { return root_->transform()->Find(name); }
  int CountNamed(const char* group, const std::string& name) const {
    int n = 0;
    for (Transform* child : Group(group)->children()) n += child->gameObject()->name() == name ? 1 : 0;
    return n;
  }

  GameObject* root_ = nullptr;
  GameScene* scene_ = nullptr;
};

}  // namespace dm::game::testing
