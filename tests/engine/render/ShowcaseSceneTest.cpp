// A small stage-like scene drawn at the game's resolution: ground, road, a bus-sized box
// on wheels with its shadow, scenery in fog, a sparkle and three mirror cameras. The
// picture is written to the test temp folder for a look; the test checks it is sane.
#include <cstdio>

#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "RenderTestScene.h"
#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace dm {
namespace {

using test::AddMeshObject;

std::shared_ptr<Material> Lit(float r, float g, float b) { return Material::Create(ShaderKind::Lit, Color(r, g, b, 1)); }

// Fills the current scene, so the test calls it after its Runtime exists. Nothing is returned: the
// test gets the cameras back by name or through Camera::main(), which ties the names used here to
// the lookups there.
void BuildShowcase() {
  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform()->SetEulerAngles({50, -35, 0});
  sun->AddComponent<Light>();

  // These five materials are each made once and shared by every piece that uses them. Static
  // batches are split by material, so a new material for each trunk or dash would raise the batch
  // count the test limits.
  auto grass = Lit(0.56f, 0.78f, 0.42f);
  auto road = Lit(0.42f, 0.44f, 0.48f);
  auto line = Lit(0.98f, 0.86f, 0.25f);
  auto trunk = Lit(0.55f, 0.38f, 0.25f);
  auto leaves = Lit(0.30f, 0.66f, 0.36f);
  AddMeshObject("Ground", "plane", {0, 0, 0}, grass, {400, 1, 400})->SetStatic(true);
  AddMeshObject("Road", "box", {0, 0.01f, 0}, road, {10, 0.02f, 400})->SetStatic(true);
  // The dashes sit at z = -200 to 190, one every 10 units and 4 long, which leaves gaps of 6. With
  // a unit box the road's top is at 0.02 and a dash spans 0.02 to 0.04, so it rests on the road
  // instead of sharing its surface.
  for (int i = -20; i < 20; ++i) {
    AddMeshObject("Line", "box", {0, 0.03f, i * 10.0f}, line, {0.3f, 0.02f, 4})->SetStatic(true);
  }
  const Color boxColors[] = {{0.95f, 0.55f, 0.35f, 1}, {0.40f, 0.62f, 0.95f, 1}, {0.95f, 0.85f, 0.45f, 1}};
  for (int i = 0; i < 12; ++i) {
    // Even i goes to the left and odd i to the right. For i = 4 the crate stands at x = -(8 + 1) =
    // -9 and z = -20 + 36 = 16, with its tree at x = -14 and z = 20.
    const float side = (i % 2 == 0) ? -1.0f : 1.0f;
    const float z = -20.0f + i * 9.0f;
    // Each crate gets a material object of its own, although the colours repeat after three.
    AddMeshObject("Crate", "box", {side * (8.0f + (i % 3)), 1.0f, z}, Material::Create(ShaderKind::Lit, boxColors[i % 3]),
                  glm::vec3(2.0f))
        ->SetStatic(true);
    AddMeshObject("Trunk", "cylinder", {side * 14.0f, 1.5f, z + 4}, trunk, {0.6f, 3.0f, 0.6f})->SetStatic(true);
    AddMeshObject("Crown", "sphere", {side * 14.0f, 4.0f, z + 4}, leaves, {3.2f, 3.2f, 3.2f})->SetStatic(true);
  }

  // The bus: a long box on six wheels, moving (casts the shadow).
  GameObject* bus = GameObject::Create("PlayerCar");
  bus->transform()->SetPosition({0, 0, 0});
  bus->transform()->SetEulerAngles({0, 12, 0});
  // The parts are made at the origin and placed by local position under the bus, so its 12 degree
  // turn carries them along. None is marked static, which keeps them out of the batches.
  MeshRenderer* body = AddMeshObject("Body", "box", {0, 0, 0}, Lit(0.98f, 0.80f, 0.20f), {2.6f, 2.6f, 10});
  body->transform()->SetParent(bus->transform(), false);
  body->transform()->SetLocalPosition({0, 2.0f, 0});
  // At 2.66 wide against the body's 2.6 the glass stands out 0.03 on each side. Equal widths would
  // put both surfaces in one plane and make them flicker.
  MeshRenderer* glass = AddMeshObject("Windows", "box", {0, 0, 0}, Lit(0.25f, 0.35f, 0.45f), {2.66f, 0.9f, 9.0f});
  glass->transform()->SetParent(bus->transform(), false);
  glass->transform()->SetLocalPosition({0, 2.6f, 0.2f});
  for (float z : {-3.2f, 0.0f, 3.4f}) {
    for (float x : {-1.3f, 1.3f}) {
      MeshRenderer* wheel = AddMeshObject("Wheel", "cylinder", {0, 0, 0}, Lit(0.15f, 0.15f, 0.17f), {1.1f, 0.5f, 1.1f});
      wheel->transform()->SetParent(bus->transform(), false);
      wheel->transform()->SetLocalPosition({x, 0.55f, z});
      // The cylinder's axis is its y, as the trunks show. A quarter turn about z lays it across
      // the bus, so the 0.5 scale becomes the tyre width, and the centre height of 0.55 is half
      // the 1.1 diameter, which puts the wheel on the ground.
      wheel->transform()->SetLocalEulerAngles({0, 0, 90});
    }
  }
  MeshRenderer* ghost = AddMeshObject("Ghost", "box", {-3.5f, 2.0f, 14}, Material::Create(ShaderKind::Transparent, Color(0.55f, 0.8f, 1.0f, 0.45f)), {2.6f, 2.6f, 10});
  ghost->castShadows = false;

  GameObject* sparkle = GameObject::Create("Sparkle");
  sparkle->transform()->SetPosition({3.5f, 0.5f, 12});
  ParticleSystem* ps = sparkle->AddComponent<ParticleSystem>();
  ps->startColor = Color(1.0f, 0.9f, 0.3f, 1);
  ps->endColor = Color(1.0f, 0.5f, 0.1f, 0);
  ps->startSpeed = 2.5f;
  ps->startSize = 0.6f;
  ps->endSize = 0.1f;
  ps->gravityModifier = 0.15f;
  ps->emissionRate = 40;
  ps->blend = ParticleBlend::Additive;

  // Main camera behind and above the bus, as the orbit camera places it.
  GameObject* camera = GameObject::Create("MainCamera");
  camera->transform()->SetPosition({-5.46f, 21.65f - 8.0f, -12.5f});
  camera->transform()->LookAt({0, 1.5f, 4});
  Camera* main = camera->AddComponent<Camera>();
  main->fieldOfView = 60;
  main->clearFlags = CameraClearFlags::Skybox;

  // Mirror cameras on the bus, rendering into small targets.
  const glm::vec3 places[3] = {{-1.5f, 2.5f, 4.5f}, {1.5f, 2.5f, 4.5f}, {0, 2.5f, -5.0f}};
  const glm::vec3 angles[3] = {{10, 182, 0}, {10, 178, 0}, {20, 180, 0}};
  const char* names[3] = {"LeftCamera", "RightCamera", "BackCamera"};
  // The yaws 182 and 178 lie two degrees either side of straight back, so the side views differ
  // slightly. Each camera has its own target, so none of them draws over the main picture.
  for (int i = 0; i < 3; ++i) {
    GameObject* m = GameObject::Create(names[i]);
    m->transform()->SetParent(bus->transform(), false);
    m->transform()->SetLocalPosition(places[i]);
    m->transform()->SetLocalEulerAngles(angles[i]);
    Camera* c = m->AddComponent<Camera>();
    c->SetTargetTexture(RenderTexture::Create(256, 128));
    c->fieldOfView = 40;
  }
}

TEST(ShowcaseSceneTest, StageLikeSceneRendersWithShadowFogAndMirrors) {
  auto gl = test::GlTestContext::Create(1280, 720);
  DM_SKIP_WITHOUT_GL(gl);
  {
    // The inner block destroys the runtime and its scene while the GL context is still alive, so
    // anything they release on the GPU still has a context.
    Runtime rt;
    RenderSettings::Reset();
    RenderSystem* system = RenderSystem::Get();
    BuildShowcase();
    rt.RunFrames(30);
    // This is a reference into the render system, so the counts are checked before more frames
    // run.
    const RenderStats& stats = system->stats();
    // The main camera and the three mirrors.
    EXPECT_EQ(stats.cameras, 4);
    EXPECT_TRUE(stats.shadowsCast);
    EXPECT_GT(stats.particles, 10);
    // The scene has 78 static pieces: ground, road, 40 dashes and 12 each of crates, trunks and
    // crowns. A limit of 40 can therefore be met only if pieces are merged.
    EXPECT_LE(stats.staticBatches, 40);
    const std::string path = ::testing::TempDir() + "render_showcase.png";
    ASSERT_TRUE(system->SaveScreenshot(path));
    std::printf("showcase picture: %s\n", path.c_str());
    for (const char* name : {"LeftCamera", "BackCamera"}) {
      Camera* c = rt.Find(name)->GetComponent<Camera>();
      const ImageData mirror = c->targetTexture()->ReadPixels();
      WritePng(::testing::TempDir() + "render_showcase_" + name + ".png", mirror);
      // A mirror sees the world, not a blank target.
      EXPECT_GT(test::CenterPixel(mirror).a, 0);
    }
    // A low view toward the horizon: sky gradient and fog.
    Camera* main = Camera::main();
    main->transform()->SetPosition({-6, 3, -16});
    main->transform()->LookAt({0, 2, 20});
    // The camera has moved since the last draw, so a frame must run before the screenshot can show
    // the new view.
    rt.RunFrames(1);
    ASSERT_TRUE(system->SaveScreenshot(::testing::TempDir() + "render_showcase_low.png"));
  }
  // The settings are shared by the whole process, so they are put back for the tests that follow.
  RenderSettings::Reset();
}

}  // namespace
}  // namespace dm
