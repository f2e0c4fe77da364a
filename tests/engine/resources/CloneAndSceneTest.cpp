/*
 * Checks that copying an object tree and loading a scene file both give complete objects, with the
 * right names, layers, active flags and component fields. Component types are registered first,
 * because saved components are built from their type names. A small test component carries fields
 * that are saved and flags that are not; the flags record what it could see when it woke and when
 * it started. The scene test writes its files to temporary assets before it loads them, then
 * replaces the scene through a background load and at last through a path that does not exist.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/json/FieldVisitor.h"
#include "engine/resources/MeshFilter.h"
#include "engine/resources/ResourceComponents.h"
#include "engine/resources/SceneFile.h"
#include "TempAssets.h"

namespace dm {
namespace {

class Cargo : public Component {
  DM_COMPONENT(Cargo)

 public:
  // The names are the keys used in the scene text, such as "weight". What is not listed here is
  // not saved, which is why the partner has to be set by other means.
  void Fields(FieldVisitor& v) override {
    v.Field("weight", weight);
    v.Field("tags", tags);
    v.Field("tint", tint);
  }
  void Awake() override {
    if (partner.empty()) return;
    // Looks through the root names of its own scene and keeps a match once it is found. If this
    // component woke while the roots were still being built, a later root would be missing and the
    // flag would stay false.
    for (GameObject* root : gameObject()->scene()->roots()) partnerBuiltAtAwake |= root->name() == partner;
  }
  void Start() override { partnerFoundAtStart = !partner.empty() && GameObject::Find(partner) != nullptr; }

  float weight = 0.0f;
  std::vector<std::string> tags;
  glm::vec4 tint{1.0f};
  std::string partner;  // not saved
  bool partnerBuiltAtAwake = false;
  bool partnerFoundAtStart = false;
};

// Saved nowhere: no type name, so copies leave it out.
class Scratch : public Component {};

TEST(Clone, CopiesTheTreeWithSavedFields) {
  ComponentRegistry::Register<Cargo>();
  RegisterResourceComponents();
  Runtime rt;
  GameObject* original = GameObject::Create("Crate");
  original->transform()->SetLocalPosition({1, 2, 3});
  original->SetLayer(11);
  auto* cargo = original->AddComponent<Cargo>();
  cargo->weight = 2.5f;
  cargo->tags = {"a", "b"};
  cargo->tint = {0.1f, 0.2f, 0.3f, 0.4f};
  // The disabled component here and the inactive child below check that both switches survive the
  // copy.
  cargo->SetEnabled(false);
  original->AddComponent<Scratch>();
  GameObject* lid = GameObject::Create("Lid", original->transform());
  lid->SetActive(false);
  auto* filter = lid->AddComponent<MeshFilter>();
  filter->mesh = std::make_shared<Mesh>(Mesh::Box());  // made in code, no path

  GameObject* holder = GameObject::Create("Holder");
  holder->transform()->SetPosition({0, 10, 0});
  // Starts just before the copy, so the message about the unnamed component has to come from
  // copying.
  LogCapture log;
  GameObject* copy = Instantiate(original, holder->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->name(), "Crate");
  EXPECT_EQ(copy->layer(), 11);
  // The copy keeps its local position under the new parent: (1, 2, 3) plus the holder's (0, 10, 0)
  // gives (1, 12, 3).
  EXPECT_EQ(copy->transform()->position(), glm::vec3(1, 12, 3));
  auto* copied = copy->GetComponent<Cargo>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->weight, 2.5f);
  EXPECT_EQ(copied->tags, cargo->tags);
  EXPECT_EQ(copied->tint, cargo->tint);
  EXPECT_FALSE(copied->enabled());
  EXPECT_EQ(copy->GetComponent<Scratch>(), nullptr);
  EXPECT_TRUE(log.Contains("has no registered type name"));

  ASSERT_EQ(copy->transform()->childCount(), 1);
  GameObject* lidCopy = copy->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(lidCopy->name(), "Lid");
  EXPECT_FALSE(lidCopy->activeSelf());
  // Compares pointers: the copy shares the mesh. As it has no path, it could not be loaded again
  // from a file.
  EXPECT_EQ(lidCopy->GetComponent<MeshFilter>()->mesh, filter->mesh);

  // Without a parent the copy lands where the original is in the world.
  GameObject* loose = Instantiate(lid, nullptr);
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  // The lid was not moved from its parent's origin, so its place in the world is the crate's (1,
  // 2, 3).
  EXPECT_EQ(loose->transform()->position(), glm::vec3(1, 2, 3));
}

TEST(SceneFile, LoadSceneBuildsEveryRootBeforeAnyWakes) {
  ComponentRegistry::Register<Cargo>();
  test::TempAssets assets;
  assets.Write("Prefabs/UI/Popup.prefab", R"({"name": "Popup", "components": [{"type": "Cargo", "weight": 3}]})");
  assets.Write("Scene/Main.scene", R"({"roots": [
      {"name": "UIRoot", "components": [{"type": "Cargo", "weight": 1}],
       "children": [{"prefab": "Prefabs/UI/Popup", "active": false}]},
      {"name": "GameRoot", "children": [{"name": "Plane"}, {"name": "Object"}]},
      {"name": "Hidden", "active": false}]})");
  Runtime rt;
  InstallSceneBuilder(rt);
  // UIRoot's component looks for GameRoot, which comes after it in the file.
  ComponentRegistry::Register("Cargo", [] {
    auto c = std::make_shared<Cargo>();
    // The new factory under the same name sets the partner as it creates the component, so the
    // value is there before Awake reads it.
    c->partner = "GameRoot";
    return c;
  });

  Scene* scene = rt.LoadScene("Scene/Main");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->name(), "Main");
  // The inactive root counts as well.
  ASSERT_EQ(scene->roots().size(), 3u);
  EXPECT_EQ(scene->roots()[0]->name(), "UIRoot");
  EXPECT_EQ(scene->roots()[1]->name(), "GameRoot");
  EXPECT_FALSE(scene->roots()[2]->activeSelf());
  auto* cargo = scene->roots()[0]->GetComponent<Cargo>();
  EXPECT_EQ(cargo->weight, 1.0f);
  EXPECT_TRUE(cargo->partnerBuiltAtAwake);
  // Start has to wait for a frame, unlike Awake, whose flag can be checked straight after loading.
  rt.RunFrames(1);
  EXPECT_TRUE(cargo->partnerFoundAtStart);
  EXPECT_NE(GameObject::Find("GameRoot/Object"), nullptr);
  // The name and the weight of 3 come from the prefab, while the inactive state comes from the
  // scene's entry for it.
  GameObject* popup = scene->roots()[0]->transform()->Find("Popup")->gameObject();
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(popup->GetComponent<Cargo>()->weight, 3.0f);

  // Through the background load too; the old scene goes.
  assets.Write("Scene/Game.scene", R"({"roots": [{"name": "GameRoot"}, {"name": "UIRoot"}]})");
  auto op = rt.LoadSceneAsync("Scene/Game");
  // Runs frames until the load reports that it is done, with a limit of 1. The pointers taken from
  // the first scene are not used after this.
  EXPECT_TRUE(rt.RunUntil([&] { return op->isDone; }, 1.0f));
  EXPECT_EQ(rt.activeScene()->path(), "Scene/Game");
  ASSERT_EQ(rt.activeScene()->roots().size(), 2u);
  EXPECT_EQ(rt.activeScene()->roots()[1]->name(), "UIRoot");

  LogCapture log;
  rt.LoadScene("Scene/Nowhere");
  EXPECT_TRUE(log.Contains("Resource not found: Scene/Nowhere"));
  // A failed load leaves an active scene without roots, not the previous one.
  EXPECT_TRUE(rt.activeScene()->roots().empty());
}

}  // namespace
}  // namespace dm
