// Material files, per-renderer copies and how renderers save the materials they use.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"
#include "engine/render/AssetReference.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace dm {
namespace {

namespace fs = std::filesystem;

// A throwaway asset folder registered as the only resource root.
class AssetFolder {
 public:
  // Named after the test: ctest runs tests in parallel processes.
  AssetFolder()
      : root_(fs::path(::testing::TempDir()) /
              (std::string("render_assets_") + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(root_);
    fs::create_directories(root_);
    // Loaded resources and roots belong to the whole process, not to this object. Both are emptied
    // before the new root goes in, so a material that an earlier test loaded under the same path
    // cannot answer for the file written here.
    Resources::UnloadAll();
    Resources::ClearRoots();
    Resources::AddRoot(root_.string());
  }
  // The order mirrors the constructor: resources are dropped and the root is withdrawn while the
  // folder still exists, and only then are the files deleted. The next test in the process starts
  // with no root at all.
  ~AssetFolder() {
    Resources::UnloadAll();
    Resources::ClearRoots();
    fs::remove_all(root_);
  }
  // Takes a path relative to the root, with its extension, and makes missing parent folders, since
  // std::ofstream does not create them.
  void Write(const std::string& relative, const std::string& text) {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    // Binary mode keeps the text byte for byte. The stream is a temporary that closes at the end
    // of this statement, so the file is complete on disk before Refresh runs.
    std::ofstream(file, std::ios::binary) << text;
    Resources::Refresh();
  }
  void WriteBytes(const std::string& relative, const ImageData& image) {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    WritePng(file.string(), image);
    Resources::Refresh();
  }

 private:
  fs::path root_;
};

TEST(MaterialFileTest, ReadsEveryMember) {
  AssetFolder assets;
  // Four bytes per pixel: 2 x 2 x 4 = 16.
  assets.WriteBytes("Textures/Atlas.png", ImageData{2, 2, std::vector<std::uint8_t>(16, 200)});
  assets.Write("Materials/Bus_Ghost.mat",
               R"({"shader": "Transparent", "color": [0.5, 0.8, 1.0, 0.4], "texture": "Textures/Atlas",
                   "textureOffset": [0.33333334, 0.6], "textureScale": [0.5, 0.5], "textureWrap": "repeat",
                   "renderQueue": 3100, "doubleSided": true})");
  // Asked for in lower case although the file is Bus_Ghost.mat, so the lookup must ignore case.
  // The load at the end of the test uses the file's own spelling and must reach the same object.
  auto m = Resources::Load<Material>("materials/bus_ghost");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shader(), ShaderKind::Transparent);
  EXPECT_TRUE(m->isTransparent());
  EXPECT_EQ(m->color(), Color(0.5f, 0.8f, 1.0f, 0.4f));
  ASSERT_NE(m->mainTexture(), nullptr);
  EXPECT_EQ(m->mainTexture()->width(), 2);
  EXPECT_EQ(m->mainTexture()->wrapMode(), TextureWrapMode::Repeat);
  // Exact comparison works because the decimal in the file and the literal here round to the same
  // float.
  EXPECT_EQ(m->mainTextureOffset(), glm::vec2(0.33333334f, 0.6f));
  EXPECT_EQ(m->mainTextureScale(), glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(m->renderQueue(), 3100);
  EXPECT_TRUE(m->doubleSided());
  EXPECT_EQ(m->resourcePath(), "materials/bus_ghost");
  // Loaded once and shared.
  EXPECT_EQ(Resources::Load<Material>("Materials/Bus_Ghost"), m);
}

TEST(MaterialFileTest, WorldGrainMembers) {
  AssetFolder assets;
  // Three 2 x 2 layers stacked top to bottom.
  assets.WriteBytes("Textures/Grains.png", ImageData{2, 6, std::vector<std::uint8_t>(48, 128)});
  // The file has 6 rows, so 3 layers of 2 rows each. The stroke members are left out on purpose,
  // to check their default below.
  assets.Write("Materials/Scenery.mat",
               R"({"shader": "lit", "texture": "Textures/Grains", "textureScale": [0.3, 0.3], "textureWrap": "repeat",
                   "textureFilter": "mipmapped", "textureSpace": "world", "textureLayers": 3})");
  auto m = Resources::Load<Material>("Materials/Scenery");
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->mainTexture(), nullptr);
  EXPECT_EQ(m->textureSpace(), TextureSpace::World);
  EXPECT_EQ(m->mainTexture()->layers(), 3);
  EXPECT_EQ(m->mainTexture()->filterMode(), FilterMode::Mipmapped);
  // Zero is the value when the file has no strokeWidth.
  EXPECT_EQ(m->strokeWidth(), 0.0f);

  // A painted line: its width and the ground colour it thins out to.
  auto line = Material::FromJsonText(R"({"strokeWidth": 0.15, "strokeFade": [0.25, 0.5, 0.75]})", "Materials/Line");
  EXPECT_FLOAT_EQ(line->strokeWidth(), 0.15f);
  // The file gives three numbers; the missing alpha becomes 1.
  EXPECT_EQ(line->strokeFade(), Color(0.25f, 0.5f, 0.75f, 1.0f));

  // A stack that does not split evenly stays one picture, with a log line.
  LogCapture log;
  assets.Write("Materials/Odd.mat", R"({"texture": "Textures/Grains", "textureLayers": 4})");
  auto odd = Resources::Load<Material>("Materials/Odd");
  ASSERT_NE(odd, nullptr);
  // Six rows do not divide by 4, so the request is refused. Both materials name the same texture,
  // which is loaded once, and the refusal leaves the 3 layers that Scenery gave it. That is why 3
  // is expected here and not 1.
  EXPECT_EQ(odd->mainTexture()->layers(), 3);
  EXPECT_EQ(log.Count("do not split into 4 layers"), 1u);
}

// Each row breaks one thing: an unknown word, a wrong type, too few numbers or a value out of
// range. The last two are no JSON object at all, one a plain array and one cut off. In every case
// a usable material must come back, with a log line that contains the row's complaint.
TEST(MaterialFileTest, BadMembersAreReportedAndKeepTheirDefaults) {
  struct Case {
    const char* text;
    const char* complaint;
  };
  const Case cases[] = {
      {R"({"shader": "glossy"})", "\"shader\""},
      {R"({"color": [1, 0]})", "\"color\""},
      {R"({"color": "red"})", "\"color\""},
      {R"({"textureOffset": "left"})", "\"textureOffset\""},
      {R"({"renderQueue": 2.5})", "\"renderQueue\""},
      {R"({"renderQueue": 99999})", "\"renderQueue\""},
      {R"({"doubleSided": 1})", "\"doubleSided\""},
      {R"({"texture": 7})", "\"texture\""},
      {R"({"textureSpace": "screen"})", "\"textureSpace\""},
      {R"({"textureFilter": "cubic"})", "\"textureFilter\""},
      {R"({"textureLayers": 0})", "\"textureLayers\""},
      {R"({"strokeWidth": -0.1})", "\"strokeWidth\""},
      {R"({"strokeWidth": "thin"})", "\"strokeWidth\""},
      {R"({"strokeFade": [0.5]})", "\"strokeFade\""},
      {R"([1, 2, 3])", "not a JSON object"},
      {R"({"shader": )", "not a JSON object"},
  };
  for (const Case& c : cases) {
    // A new capture for each row, so a message from an earlier row cannot satisfy this one.
    LogCapture log;
    auto m = Material::FromJsonText(c.text, "Materials/Broken");
    ASSERT_NE(m, nullptr) << c.text;
    EXPECT_TRUE(log.Contains(c.complaint)) << c.text;
    // The same defaults are checked for all rows, which also shows that a bad member does not
    // disturb the others.
    EXPECT_EQ(m->shader(), ShaderKind::Lit) << c.text;
    EXPECT_EQ(m->color(), Colors::White) << c.text;
    EXPECT_EQ(m->renderQueue(), Material::kOpaqueQueue) << c.text;
    EXPECT_EQ(m->strokeWidth(), 0.0f) << c.text;
  }
}

TEST(MaterialFileTest, HtmlColourAndMissingTextureFallBackSafely) {
  AssetFolder assets;
  assets.Write("Materials/Line_Y.mat", R"({"shader": "unlit", "color": "#FFCC00", "texture": "Textures/Missing"})");
  LogCapture log;
  auto m = Resources::Load<Material>("Materials/Line_Y");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shader(), ShaderKind::Unlit);
  // CC is 204, and 204 / 255 = 0.8.
  EXPECT_NEAR(m->color().g, 0.8f, 1e-3f);
  // The missing picture costs the material only its texture; shader and colour are still read.
  EXPECT_EQ(m->mainTexture(), nullptr);
  EXPECT_FALSE(log.Lines().empty());
}

// SetTransparent swaps the shader kind and keeps the old one to restore. The material starts as
// Unlit rather than the default Lit, so a switch back that merely fell to the default would be
// caught. The render queue follows the shader as long as nothing else set it.
TEST(MaterialTest, TransparencyCanBeSwitchedAtRunTime) {
  auto m = Material::Create(ShaderKind::Unlit, Colors::Red);
  EXPECT_EQ(m->renderQueue(), Material::kOpaqueQueue);
  m->SetTransparent(true);
  EXPECT_EQ(m->shader(), ShaderKind::Transparent);
  EXPECT_EQ(m->renderQueue(), Material::kTransparentQueue);
  m->SetTransparent(false);
  EXPECT_EQ(m->shader(), ShaderKind::Unlit);  // back to what it was
}

TEST(MaterialTest, RendererMaterialIsAPrivateCopyOfTheSharedOne) {
  Runtime rt;
  auto shared = Material::Create(ShaderKind::Lit, Colors::White);
  MeshRenderer* a = test::AddMeshObject("A", "box", {0, 0, 0}, shared);
  MeshRenderer* b = test::AddMeshObject("B", "box", {0, 0, 0}, shared);
  // The first call to material() makes the copy and later calls return the same pointer, so
  // changes made through it add up on one object.
  Material* own = a->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(a->material(), own);  // made once
  own->SetColor(Color(0, 0.3372549f, 0.972549f, 1));
  own->SetMainTextureOffset({0.5f, 0.1f});
  EXPECT_EQ(shared->color(), Colors::White);
  // B never asked for its own material, so it still refers to the shared one and sees none of the
  // changes made for A.
  EXPECT_EQ(b->sharedMaterial(), shared);
  // The copy no longer matches the file it may have come from, so it carries no resource path.
  EXPECT_TRUE(own->resourcePath().empty());
  // Assigning a shared material again drops the copy; the next material() copies anew.
  a->SetSharedMaterial(shared);
  // The pointer in own is not used from here on, because the copy it named belonged to the
  // renderer and has been dropped.
  EXPECT_EQ(a->sharedMaterial(), shared);
  // White shows that the new copy was taken from the shared material and not from the recoloured
  // copy.
  EXPECT_EQ(a->material()->color(), Colors::White);
}

TEST(MaterialTest, MaterialsBeyondTheFirstAreCopiedToo) {
  Runtime rt;
  auto first = Material::Create();
  auto second = Material::Create();
  MeshRenderer* r = test::AddMeshObject("A", "box", {0, 0, 0}, first);
  r->SetSharedMaterials({first, second, nullptr});
  const std::vector<Material*> own = r->materials();
  ASSERT_EQ(own.size(), 3u);
  EXPECT_NE(own[0], first.get());
  EXPECT_NE(own[1], second.get());
  // An empty slot stays in the list as null, so the positions of the other materials do not shift.
  EXPECT_EQ(own[2], nullptr);
}

// Saved fields of a component written out and read into another.
template <class T>
void CopyFields(T& from, T& to) {
  // One Fields method serves both directions: given a writer it fills the JSON, given a reader it
  // takes its values from there. A field that Fields does not mention is therefore lost on the
  // way.
  Json json = Json::object();
  JsonWriter writer(json);
  from.Fields(writer);
  JsonReader reader(json);
  to.Fields(reader);
  // A failed ASSERT leaves only this helper, which must return void for it to compile; the calling
  // test goes on.
  ASSERT_TRUE(reader.Ok()) << reader.Error();
}

TEST(MaterialTest, SavedRendererFieldsKeepResourceAndRunTimeMaterials) {
  AssetFolder assets;
  assets.Write("Materials/Bus.mat", R"({"color": [1, 1, 0, 1]})");
  Runtime rt;
  auto fromFile = Resources::Load<Material>("Materials/Bus");
  auto madeInCode = Material::Create(ShaderKind::Transparent, Color(1, 1, 1, 0.5f));
  MeshRenderer* original = test::AddMeshObject("Bus", "box", {0, 0, 0}, fromFile);
  original->SetSharedMaterials({fromFile, madeInCode});
  original->castShadows = false;
  original->SetStatic(true);
  // Starts without a material, so whatever it has afterwards came through the JSON.
  MeshRenderer* copy = test::AddMeshObject("Copy", "box", {0, 0, 0}, nullptr);
  CopyFields(*original, *copy);
  ASSERT_EQ(copy->sharedMaterials().size(), 2u);
  EXPECT_EQ(copy->sharedMaterials()[0], fromFile);
  // The very same object is expected, not an equal one: the JSON holds a reference by name and
  // resolving it finds the material that is still alive.
  EXPECT_EQ(copy->sharedMaterials()[1], madeInCode);
  EXPECT_FALSE(copy->castShadows);
  EXPECT_TRUE(copy->isStatic());
  EXPECT_EQ(AssetReference(fromFile), "Materials/Bus");
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix.
  EXPECT_EQ(AssetReference(madeInCode).rfind("#material:", 0), 0u);
  EXPECT_EQ(AssetReference(madeInCode), AssetReference(madeInCode));
}

TEST(MaterialTest, ReferenceToAGoneRunTimeMaterialResolvesToNull) {
  std::string name;
  {
    // The name outlives this block, but the material does not. The pointer that ResolveMaterial
    // returns is gone by the end of its line, so nothing here keeps the material alive.
    auto temporary = Material::Create();
    name = AssetReference(temporary);
    EXPECT_EQ(ResolveMaterial(name), temporary);
  }
  LogCapture log;
  // Holding a reference by name must not own the material; otherwise this lookup would still find
  // it.
  EXPECT_EQ(ResolveMaterial(name), nullptr);
  EXPECT_TRUE(log.Contains("no longer exists"));
  EXPECT_EQ(ResolveMaterial(""), nullptr);
}

TEST(RenderComponentsTest, PrefabsCanNameEveryRenderComponent) {
  // Creating a component from its name needs this registration first.
  RegisterRenderComponents();
  RegisterRenderComponents();  // twice is harmless
  Runtime rt;
  GameObject* go = GameObject::Create("Effect");
  for (const char* type : {"Camera", "Light", "MeshRenderer", "ParticleSystem", "EnvironmentSettings"}) {
    Component* c = go->AddComponent(type);
    ASSERT_NE(c, nullptr) << type;
    // Compares the characters, since the two names need not share an address.
    EXPECT_STREQ(c->TypeName(), type);
  }
}

TEST(RenderComponentsTest, CameraFieldsReadLayerNamesAndClearFlags) {
  AssetFolder assets;
  assets.Write("Textures/BackMirror.rendertexture", R"({"width": 512, "height": 256})");
  Runtime rt;
  Camera* camera = GameObject::Create("BackCamera")->AddComponent<Camera>();
  Json json;
  // Layers are given by name, and the target texture by resource path without its extension.
  ASSERT_TRUE(ParseJson(R"({"clearFlags": "SolidColor", "cullingLayers": ["Default", "Player"],
      "fieldOfView": 39.6, "farClipPlane": 1200, "depth": -1, "rect": [0, 0, 0.5, 1],
      "targetTexture": "Textures/BackMirror"})", json));
  JsonReader reader(json);
  camera->Fields(reader);
  EXPECT_TRUE(reader.Ok()) << reader.Error();
  EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
  EXPECT_EQ(camera->cullingMask, Layers::GetMask({"Default", "Player"}));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 39.6f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 1200.0f);
  // The array is x, y, width, height, so the third number is checked.
  EXPECT_FLOAT_EQ(camera->rect.width, 0.5f);
  ASSERT_NE(camera->targetTexture(), nullptr);
  EXPECT_EQ(camera->targetTexture()->width(), 512);
  // The same path gives the UI the same target.
  EXPECT_EQ(Resources::Load<RenderTexture>("Textures/BackMirror"), camera->targetTexture());

  Camera* copy = GameObject::Create("Copy")->AddComponent<Camera>();
  // The target survives as a path, and loading that path again yields the same texture object.
  CopyFields(*camera, *copy);
  EXPECT_EQ(copy->cullingMask, camera->cullingMask);
  EXPECT_EQ(copy->targetTexture(), camera->targetTexture());

  LogCapture log;
  Json bad;
  // The text is valid JSON and parses; only the names in it are unknown.
  ASSERT_TRUE(ParseJson(R"({"clearFlags": "Rainbow", "cullingLayers": ["NoSuchLayer"]})", bad));
  JsonReader badReader(bad);
  copy->Fields(badReader);
  // The copy got SolidColor from the first camera. An unknown word leaves the value that was
  // there.
  EXPECT_EQ(copy->clearFlags, CameraClearFlags::SolidColor);
  EXPECT_TRUE(log.Contains("Rainbow"));
  EXPECT_TRUE(log.Contains("NoSuchLayer"));
}

}  // namespace
}  // namespace dm
