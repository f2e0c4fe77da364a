// The renderer against different contexts: the GLES 3.0 shader dialect, and a context that
// is lost and made again (GPU copies must be remade, never reused).
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "RenderTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace dm {
namespace {

using test::CenterPixel;
using test::IsReddish;

// Every shader path in one frame: lit with shadow, unlit, transparent, sky, particles.
void BuildEverythingScene() {
  Camera* camera = test::AddCamera("MainCamera", {0, 3, -6}, Colors::Black);
  camera->transform()->LookAt({0, 0, 0});
  camera->clearFlags = CameraClearFlags::Skybox;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({60, 20, 0});
  sun->AddComponent<Light>();
  test::AddMeshObject("Ground", "plane", {0, 0, 0}, Material::Create(ShaderKind::Lit), glm::vec3(20, 1, 20))->SetStatic(true);
  test::AddBox("Box", {0, 1, 0}, Colors::Red, glm::vec3(1.5f));
  test::AddBox("Unlit", {2, 1, 0}, Colors::Green, glm::vec3(1.0f), ShaderKind::Unlit);
  test::AddBox("Ghost", {-2, 1, 0}, Color(0, 0, 1, 0.5f), glm::vec3(1.0f), ShaderKind::Transparent);
  ParticleSystem* ps = GameObject::Create("Puff")->AddComponent<ParticleSystem>();
  ps->burstCount = 5;
  Camera* mirror = test::AddCamera("BackCamera", {0, 1, 6}, Colors::Green);
  mirror->transform()->SetEulerAngles({0, 180, 0});
  mirror->SetTargetTexture(RenderTexture::Create(32, 16));
}

TEST(ContextTest, ShadersBuildAndDrawInAGles30Context) {
  auto gl = test::GlTestContext::Create(160, 90, test::GlTestContext::Api::Gles30);
  DM_SKIP_WITHOUT_GL(gl);
  ASSERT_TRUE(GraphicsDevice::IsGles());
  EXPECT_EQ(GraphicsDevice::ShaderHeader().rfind("#version 300 es", 0), 0u);
  LogCapture log;
  {
    Runtime rt;
    RenderSettings::Reset();
    RenderSystem::Get();
    BuildEverythingScene();
    rt.RunFrames(2);
    EXPECT_TRUE(IsReddish(CenterPixel(RenderSystem::Get()->ReadScreenPixels())));
    EXPECT_EQ(RenderSystem::Get()->stats().cameras, 2);
  }
  EXPECT_EQ(log.Count("Shader"), 0u);
  EXPECT_EQ(log.Count("GL error"), 0u);
}

TEST(ContextTest, AssetsSurviveALostContext) {
  // Assets outlive contexts: a texture, a mesh and a render target drawn in one context
  // and then in the next.
  auto target = RenderTexture::Create(32, 32);
  auto mesh = std::make_shared<Mesh>(Mesh::Box(glm::vec3(2.0f)));
  LogCapture log;
  for (int round = 0; round < 2; ++round) {
    auto gl = test::GlTestContext::Create(160, 90);
    DM_SKIP_WITHOUT_GL(gl);
    const std::uint64_t generation = GraphicsDevice::generation();
    Runtime rt;
    RenderSystem::Get();
    Camera* screen = test::AddCamera("MainCamera", {0, 0, -5}, Colors::Black);
    Camera* mirror = test::AddCamera("Mirror", {0, 0, -5}, Colors::Black);
    mirror->SetTargetTexture(target);
    MeshRenderer* box = test::AddBox("Box", {0, 0, 0}, Colors::Red);
    box->GetComponent<MeshFilter>()->mesh = mesh;
    rt.RunFrames(1);
    EXPECT_TRUE(IsReddish(CenterPixel(RenderSystem::Get()->ReadScreenPixels()))) << round;
    EXPECT_TRUE(IsReddish(CenterPixel(target->ReadPixels()))) << round;
    EXPECT_EQ(GraphicsDevice::generation(), generation);
    (void)screen;
  }
  EXPECT_EQ(log.Count("GL error"), 0u);
  // Released after the context went: nothing to delete, nothing crashes.
  target.reset();
  mesh.reset();
}

}  // namespace
}  // namespace dm
